// The process's connections to the desktop session's message bus (D-Bus), for
// the platform's events and process queries, and to the system bus, for the
// power requests. The session bus is found from DBUS_SESSION_BUS_ADDRESS, else
// the per-user socket $XDG_RUNTIME_DIR/bus; the system bus from
// DBUS_SYSTEM_BUS_ADDRESS, else its well-known socket. A bus is never started
// for us. The connection is opened on first use and opened
// again when the address changes or the bus went away.
#pragma once

#include "platform/core/base_types.h"

#include <sys/types.h>

#include <dbus/dbus.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vigil::events {

struct MessageRelease {
  void operator()(DBusMessage *message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageRelease>;

// A D-Bus error, freed with its holder.
class BusError {
 public:
  BusError() { dbus_error_init(&error_); }
  ~BusError() { dbus_error_free(&error_); }
  BusError(const BusError &) = delete;
  BusError &operator=(const BusError &) = delete;
  DBusError *get() { return &error_; }
  bool isSet() const { return dbus_error_is_set(&error_); }
  bool is(const char *name) const { return dbus_error_has_name(&error_, name); }
  std::string_view name() const { return error_.name != nullptr ? error_.name : ""; }
  std::string message() const { return error_.message != nullptr ? error_.message : ""; }

 private:
  DBusError error_;
};

enum class MessageBus { kSession, kSystem };

// The address of the session bus, as above; empty when there is none.
std::string SessionBusAddress();

// Sends a method call and waits at most timeoutMilliseconds for its answer.
// Answers noErr with the reply, or: connectionInvalid when there is no bus or
// it went away, procNotFound when no process owns (or can be started for) the
// destination, errAETimeout when no answer came in time, errAEEventNotHandled
// for any other error the receiver answered.
OSErr CallOnBus(MessageBus bus, DBusMessage *call, int timeoutMilliseconds, Message *reply);
OSErr CallOnSessionBus(DBusMessage *call, int timeoutMilliseconds, Message *reply);

// The process ID of the owner of a bus name; nothing when the name has no owner
// or there is no bus.
std::optional<pid_t> SessionBusNameOwnerProcess(const char *name);

}  // namespace vigil::events
