/*
 * Shows notification requests as desktop notifications by calling Notify on the freedesktop
 * notification service over the session bus, and closes them again. NMInstall and
 * AEInteractWithUser both go through Show, which checks the record and converts its Mac OS Roman
 * message, and then through Notify, which builds the call and hands back the desktop's ID. Only
 * NMInstall keeps that ID, in a process-wide map keyed by the record's address and guarded by a
 * mutex. NMRemove takes the ID out of that map and sends CloseNotification, so it works only on
 * records that were installed and not yet removed.
 */
#include "platform/events/user_notification.h"

#include "platform/core/result_codes.h"
#include "platform/events/session_bus.hpp"
#include "platform/text/mac_roman.hpp"

#include <map>
#include <mutex>
#include <string>

namespace {

constexpr char kNotifications[] = "org.freedesktop.Notifications";
constexpr char kNotificationsPath[] = "/org/freedesktop/Notifications";
// Bounds each bus call, not how long the notification stays on screen.
constexpr int kNotificationTimeoutMilliseconds = 5'000;

// The desktop's IDs of the requests shown, to close them again.
struct Shown {
  std::mutex mutex;
  std::map<NMRecPtr, dbus_uint32_t> ids;
};

Shown &ShownRequests() {
  // A function-local static, built on first use, so the map exists before any NMInstall needs it.
  static Shown shown;
  return shown;
}

OSErr Notify(const std::string &message, bool sound, dbus_uint32_t *id) {
  using vigil::events::Message;
  Message call(dbus_message_new_method_call(kNotifications, kNotificationsPath, kNotifications,
                                            "Notify"));
  if (!call) return memFullErr;
  const char *application = "vigil";
  // Zero asks the server for a new notification rather than replacing an earlier one.
  const dbus_uint32_t replaces = 0;
  const char *icon = "vigil";
  const char *summary = message.c_str();
  const char *body = "";
  // Minus one lets the notification server choose how long the message stays up.
  const dbus_int32_t expires = -1;
  const char *suppressSound = "suppress-sound";
  // Any non-null nmSound, the system sound's handle included, leaves suppress-sound false.
  const dbus_bool_t suppress = sound ? FALSE : TRUE;
  DBusMessageIter arguments, actions, hints, entry, variant;
  dbus_message_iter_init_append(call.get(), &arguments);
  bool built =
      dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &application) &&
      dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &replaces) &&
      dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &icon) &&
      dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &summary) &&
      dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &body) &&
      dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "s", &actions) &&
      dbus_message_iter_close_container(&arguments, &actions) &&
      dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &hints);
  if (!built) return memFullErr;
  built = dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
          dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &suppressSound) &&
          dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "b", &variant) &&
          dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &suppress) &&
          dbus_message_iter_close_container(&entry, &variant) &&
          dbus_message_iter_close_container(&hints, &entry) &&
          dbus_message_iter_close_container(&arguments, &hints) &&
          dbus_message_iter_append_basic(&arguments, DBUS_TYPE_INT32, &expires);
  if (!built) {
    // A failure partway through the hints may leave that array open; abandoning it lets the
    // message still be released.
    dbus_message_iter_abandon_container_if_open(&arguments, &hints);
    return memFullErr;
  }
  Message reply;
  const OSErr error = vigil::events::CallOnSessionBus(call.get(), kNotificationTimeoutMilliseconds,
                                                      &reply);
  if (error != noErr) return error;
  *id = 0;
  // When the reply carries no UINT32, the ID stays 0.
  dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_UINT32, id, DBUS_TYPE_INVALID);
  return noErr;
}

OSErr Show(const NMRec &request, dbus_uint32_t *id) {
  if (request.qType != nmType) return paramErr;
  std::string message;
  if (request.nmStr != nullptr) {
    // nmStr is a Pascal string with its length in the first byte, so a length byte of 3 followed
    // by abc gives abc.
    message = vigil::text::MacRomanToUtf8({request.nmStr + 1, request.nmStr[0]});
  }
  return Notify(message, request.nmSound != nullptr, id);
}

}  // namespace

extern "C" OSErr NMInstall(NMRecPtr nmReqPtr) {
  if (nmReqPtr == nullptr) return paramErr;
  dbus_uint32_t id = 0;
  const OSErr error = Show(*nmReqPtr, &id);
  if (error != noErr) return error;
  Shown &shown = ShownRequests();
  std::lock_guard lock(shown.mutex);
  // Installing the same record again overwrites its earlier ID.
  shown.ids[nmReqPtr] = id;
  return noErr;
}

extern "C" OSErr NMRemove(NMRecPtr nmReqPtr) {
  dbus_uint32_t id = 0;
  {
    Shown &shown = ShownRequests();
    // The lock covers only the lookup and erase, so it is not held during the bus call.
    std::lock_guard lock(shown.mutex);
    const auto found = shown.ids.find(nmReqPtr);
    if (found == shown.ids.end()) return paramErr;
    id = found->second;
    // The record is erased before the close is sent, so it is forgotten even if the close fails.
    shown.ids.erase(found);
  }
  vigil::events::Message call(dbus_message_new_method_call(kNotifications, kNotificationsPath,
                                                           kNotifications, "CloseNotification"));
  if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
    return memFullErr;
  }
  vigil::events::Message reply;
  return vigil::events::CallOnSessionBus(call.get(), kNotificationTimeoutMilliseconds, &reply);
}

extern "C" OSErr AEInteractWithUser(SInt32, NMRecPtr nmReqPtr, AEIdleUPP) {
  // A null request shows nothing and still answers noErr.
  if (nmReqPtr == nullptr) return noErr;
  dbus_uint32_t id = 0;
  // The ID is dropped, so NMRemove cannot close this notification.
  return Show(*nmReqPtr, &id);
}
