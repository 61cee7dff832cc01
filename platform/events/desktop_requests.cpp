/*
 * Builds D-Bus method calls to desktop services and sends them, waiting up to the given timeout
 * for a reply that is then discarded. Each request returns only the OSErr of CallOnBus, or
 * memFullErr when a message or its arguments cannot be built. Showing folders is delegated to the
 * file manager service, and power requests go to login1 on the system bus. Log-out uses the first
 * session manager found on the session bus, trying GNOME, then KDE, then Xfce, each with the
 * arguments its own interface takes.
 */
#include "platform/events/desktop_requests.hpp"

#include "platform/core/result_codes.h"
#include "platform/events/file_manager_service.hpp"
#include "platform/events/session_bus.hpp"

namespace vigil::events {
namespace {

Message MethodCall(const char *name, const char *path, const char *interface, const char *method) {
  return Message(dbus_message_new_method_call(name, path, interface, method));
}

// The reply is kept only long enough for CallOnBus to fill it; callers learn nothing but the error
// code.
OSErr Send(MessageBus bus, const Message &call, int timeoutMilliseconds) {
  Message reply;
  return CallOnBus(bus, call.get(), timeoutMilliseconds, &reply);
}

OSErr AppendBoolean(const Message &call, bool value) {
  const dbus_bool_t flag = value ? TRUE : FALSE;
  // A false return from dbus_message_append_args is reported as memFullErr.
  return dbus_message_append_args(call.get(), DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID)
             ? noErr
             : memFullErr;
}

}  // namespace

OSErr ShowFoldersInFileManager(const std::vector<std::string> &uris, int timeoutMilliseconds) {
  return CallFileManager("ShowFolders", uris, timeoutMilliseconds);
}

OSErr RequestPower(PowerRequest request, int timeoutMilliseconds) {
  // Any request other than kPowerOff or kReboot becomes Suspend.
  const char *method = request == PowerRequest::kPowerOff ? "PowerOff"
                       : request == PowerRequest::kReboot ? "Reboot"
                                                          : "Suspend";
  Message call = MethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                            "org.freedesktop.login1.Manager", method);
  if (!call) return memFullErr;
  // login1 takes one boolean, passed as true so that the user may be asked to authenticate.
  if (const OSErr error = AppendBoolean(call, true); error != noErr) return error;
  return Send(MessageBus::kSystem, call, timeoutMilliseconds);
}

OSErr RequestLogOut(int timeoutMilliseconds) {
  // The session managers of the common desktops, each with its way of asking.
  if (SessionBusNameOwnerProcess("org.gnome.SessionManager")) {
    Message call = MethodCall("org.gnome.SessionManager", "/org/gnome/SessionManager",
                              "org.gnome.SessionManager", "Logout");
    // GNOME's Logout takes a single uint32 mode; 0 is passed here.
    const dbus_uint32_t withConfirmation = 0;
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_UINT32, &withConfirmation,
                                           DBUS_TYPE_INVALID)) {
      return memFullErr;
    }
    return Send(MessageBus::kSession, call, timeoutMilliseconds);
  }
  if (SessionBusNameOwnerProcess("org.kde.LogoutPrompt")) {
    Message call =
        MethodCall("org.kde.LogoutPrompt", "/LogoutPrompt", "org.kde.LogoutPrompt", "promptLogout");
    if (!call) return memFullErr;
    return Send(MessageBus::kSession, call, timeoutMilliseconds);
  }
  if (SessionBusNameOwnerProcess("org.xfce.SessionManager")) {
    Message call = MethodCall("org.xfce.SessionManager", "/org/xfce/SessionManager",
                              "org.xfce.Session.Manager", "Logout");
    if (!call) return memFullErr;
    const dbus_bool_t showDialog = TRUE;
    const dbus_bool_t allowSave = TRUE;
    if (!dbus_message_append_args(call.get(), DBUS_TYPE_BOOLEAN, &showDialog, DBUS_TYPE_BOOLEAN,
                                  &allowSave, DBUS_TYPE_INVALID)) {
      return memFullErr;
    }
    return Send(MessageBus::kSession, call, timeoutMilliseconds);
  }
  // Reached only when none of the three names has an owner on the session bus.
  return procNotFound;
}

}  // namespace vigil::events
