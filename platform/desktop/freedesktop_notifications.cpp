/*
 * Shows desktop notifications through the freedesktop notification service on the D-Bus session
 * bus. show builds a Notify call with one action, blocks for the number the server answers, keeps
 * the callback under that number in actions_ and starts a timer on the run loop. Each firing,
 * readSignals drains the connection: ActionInvoked for a known number queues its callback,
 * NotificationClosed forgets the number. Once no callbacks remain or the bus is gone, the timer
 * stops until the next show starts it again.
 */
#include "platform/desktop/desktop_notifications.hpp"

#include "platform/desktop/localized_strings.hpp"
#include "platform/events/session_bus.hpp"

#include <dbus/dbus.h>

#include <cstring>

namespace vigil::desktop {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
// A notification service answers at once; a longer wait means it is stuck.
constexpr int kCallTimeoutMilliseconds = 3000;
// Four reads a second while any notification with a callback may still be shown.
constexpr double kSignalReadSeconds = 0.25;
// The key sent with the labelled action; readSignals accepts it, or the default key of a click,
// for a known number.
constexpr char kActionKey[] = "reveal";

// Deleter for a private connection, which is closed before its reference is dropped.
struct ConnectionClose {
  void operator()(DBusConnection *connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
};

using events::BusError;

// Servers that show markup in bodies would take "<" or "&" in a file name as markup.
std::string EscapeMarkup(const std::string &text) {
  // Only the three markup characters are replaced: "a<b & c" becomes "a&lt;b &amp; c".
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

bool AppendString(DBusMessageIter *to, const std::string &text) {
  // dbus_message_iter_append_basic takes the address of the char pointer for a string, not the
  // pointer itself.
  const char *value = text.c_str();
  return dbus_message_iter_append_basic(to, DBUS_TYPE_STRING, &value) != 0;
}

// The arguments of Notify: application name, replaced number, icon, summary,
// body, actions (key, label pairs), hints, expiry (-1: the server's choice).
bool AppendNotifyArguments(DBusMessage *call, UInt32 replacing, const std::string &title,
                           const std::string &body, const std::string &actionLabel) {
  DBusMessageIter arguments;
  dbus_message_iter_init_append(call, &arguments);
  const dbus_uint32_t replaces = replacing;
  // Only the body is escaped before it is appended.
  if (!AppendString(&arguments, "Vigil") ||
      !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &replaces) ||
      !AppendString(&arguments, "vigil") || !AppendString(&arguments, title) ||
      !AppendString(&arguments, EscapeMarkup(body))) {
    return false;
  }
  DBusMessageIter actions;
  if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "s", &actions)) return false;
  // "default" is what a click on the notification itself picks.
  const bool listed = AppendString(&actions, "default") && AppendString(&actions, actionLabel) &&
                      AppendString(&actions, kActionKey) && AppendString(&actions, actionLabel);
  // A half-filled container is abandoned before returning so the message is not left with it open.
  if (!listed) {
    dbus_message_iter_abandon_container(&arguments, &actions);
    return false;
  }
  if (!dbus_message_iter_close_container(&arguments, &actions)) return false;
  DBusMessageIter hints;
  DBusMessageIter entry;
  DBusMessageIter variant;
  if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &hints)) return false;
  bool hinted = dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
                AppendString(&entry, "desktop-entry") &&
                dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant) &&
                AppendString(&variant, "vigil") && dbus_message_iter_close_container(&entry, &variant) &&
                dbus_message_iter_close_container(&hints, &entry);
  if (!hinted) {
    dbus_message_iter_abandon_container(&arguments, &hints);
    return false;
  }
  const dbus_int32_t expiry = -1;
  return dbus_message_iter_close_container(&arguments, &hints) &&
         dbus_message_iter_append_basic(&arguments, DBUS_TYPE_INT32, &expiry);
}

// A missing service and no answer get their own sentences; any other error passes on the server's
// message.
std::string ReasonOf(const BusError &error) {
  if (error.is(DBUS_ERROR_SERVICE_UNKNOWN) || error.is(DBUS_ERROR_NAME_HAS_NO_OWNER)) {
    return LocalizedString("No notification service is running on the session bus.");
  }
  if (error.is(DBUS_ERROR_NO_REPLY) || error.is(DBUS_ERROR_TIMEOUT) || error.is(DBUS_ERROR_TIMED_OUT)) {
    return LocalizedString("The notification service did not answer in time.");
  }
  return FormatWithString(LocalizedString("The notification service answered: %s"), error.message());
}

}  // namespace

// The connection to the session bus, with the address it was opened for; opened
// again when the address changes or the bus went away.
struct FreedesktopNotifications::Bus {
  std::string address;
  std::unique_ptr<DBusConnection, ConnectionClose> connection;

  // Reopens when the session bus address differs from the one opened for or the connection
  // dropped; with no address it answers null, and after a failed open or register the connection
  // stays empty so the next call tries again.
  DBusConnection *current() {
    const std::string now = events::SessionBusAddress();
    if (connection && (now != address || !dbus_connection_get_is_connected(connection.get()))) {
      connection.reset();
    }
    if (connection || now.empty()) return connection.get();
    BusError error;
    connection.reset(dbus_connection_open_private(now.c_str(), error.get()));
    if (!connection) return nullptr;
    dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
    if (!dbus_bus_register(connection.get(), error.get())) {
      connection.reset();
      return nullptr;
    }
    // Without this match the bus would not route the service's ActionInvoked and
    // NotificationClosed signals to this connection.
    dbus_bus_add_match(connection.get(),
                       "type='signal',interface='org.freedesktop.Notifications',path='/org/freedesktop/Notifications'",
                       nullptr);
    address = now;
    return connection.get();
  }
};

FreedesktopNotifications::FreedesktopNotifications(RunLoop &loop) : loop_(loop), bus_(std::make_unique<Bus>()) {}

FreedesktopNotifications::~FreedesktopNotifications() {
  // The timer's callback captures this, so it must not fire after destruction.
  if (reader_) reader_->invalidate();
}

std::optional<UInt32> FreedesktopNotifications::show(const std::string &title, const std::string &body,
                                                      UInt32 replacing, const std::string &actionLabel,
                                                      std::function<void()> onAction, std::string *why) {
  DBusConnection *connection = bus_->current();
  if (connection == nullptr) {
    *why = LocalizedString("There is no session message bus (D-Bus) to show notifications on.");
    return std::nullopt;
  }
  std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)> call(
      dbus_message_new_method_call(kService, kPath, kService, "Notify"), &dbus_message_unref);
  if (!call || !AppendNotifyArguments(call.get(), replacing, title, body, actionLabel)) {
    *why = LocalizedString("Out of memory.");
    return std::nullopt;
  }
  BusError error;
  // Blocks the caller up to three seconds; the reply carries the number the server gave the
  // notification.
  std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)> reply(
      dbus_connection_send_with_reply_and_block(connection, call.get(), kCallTimeoutMilliseconds, error.get()),
      &dbus_message_unref);
  dbus_uint32_t number = 0;
  // A missing reply or one without a single uint32 both land here, and error says which.
  if (!reply || !dbus_message_get_args(reply.get(), error.get(), DBUS_TYPE_UINT32, &number, DBUS_TYPE_INVALID)) {
    *why = ReasonOf(error);
    return std::nullopt;
  }
  // When a replacement got a new number the old callback is dropped; when the number was reused,
  // the new callback overwrites the old.
  if (replacing != 0 && replacing != number) actions_.erase(replacing);
  actions_[number] = std::move(onAction);
  // One timer serves every notification; it is made again only after readSignals has stopped it.
  if (!reader_ || !reader_->isValid()) {
    reader_ = loop_.scheduledTimer(kSignalReadSeconds, [this](Timer &) { readSignals(); });
  }
  return number;
}

void FreedesktopNotifications::readSignals() {
  // Takes the connection as it is, without current(), so no new bus is opened here.
  DBusConnection *connection = bus_->connection.get();
  // Reads what arrived without waiting, so the queue below holds every signal received so far.
  if (connection != nullptr) dbus_connection_read_write(connection, 0);
  std::vector<std::function<void()>> picked;
  while (connection != nullptr) {
    std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)> message(dbus_connection_pop_message(connection),
                                                                        &dbus_message_unref);
    if (!message) break;
    dbus_uint32_t number = 0;
    const char *key = nullptr;
    if (dbus_message_is_signal(message.get(), kService, "ActionInvoked") &&
        dbus_message_get_args(message.get(), nullptr, DBUS_TYPE_UINT32, &number, DBUS_TYPE_STRING, &key,
                              DBUS_TYPE_INVALID)) {
      const auto found = actions_.find(number);
      // Any other key for the number is ignored; the callback stays until the notification is
      // closed.
      if (found != actions_.end() && (std::strcmp(key, kActionKey) == 0 || std::strcmp(key, "default") == 0)) {
        picked.push_back(found->second);
      }
    } else if (dbus_message_is_signal(message.get(), kService, "NotificationClosed") &&
               dbus_message_get_args(message.get(), nullptr, DBUS_TYPE_UINT32, &number, DBUS_TYPE_INVALID)) {
      actions_.erase(number);
    }
  }
  // Nothing more can be picked once every notification is closed, or the bus is gone.
  if (actions_.empty() || connection == nullptr || !dbus_connection_get_is_connected(connection)) {
    actions_.clear();
    reader_->invalidate();  // from inside its own firing: the timer stays ours until the next show
  }
  // Run last: an action may show another notification.
  for (const auto &action : picked) action();
}

}  // namespace vigil::desktop
