#include "platform/events/desktop_requests.hpp"

#include "platform/core/result_codes.h"
#include "platform/events/file_manager_service.hpp"
#include "platform/events/session_bus.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char **environ;

namespace vigil::events {
namespace {

Message MethodCall(const char *name, const char *path, const char *interface, const char *method) {
  return Message(dbus_message_new_method_call(name, path, interface, method));
}

OSErr Send(MessageBus bus, const Message &call, int timeoutMilliseconds) {
  Message reply;
  return CallOnBus(bus, call.get(), timeoutMilliseconds, &reply);
}

OSErr AppendBoolean(const Message &call, bool value) {
  const dbus_bool_t flag = value ? TRUE : FALSE;
  return dbus_message_append_args(call.get(), DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID)
             ? noErr
             : memFullErr;
}

// xdg-open, for desktops without the portal: noErr when it exits with 0 (a
// handler took the file) within the time-out, errAEEventNotHandled when it
// exits otherwise or is not there, errAETimeout when it takes longer.
OSErr OpenWithXdgOpen(const std::string &uri, int timeoutMilliseconds) {
  std::vector<char *> argv{const_cast<char *>("xdg-open"), const_cast<char *>(uri.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
    return errAEEventNotHandled;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? noErr : errAEEventNotHandled;
    }
    if (ended < 0) return errAEEventNotHandled;
    if (std::chrono::steady_clock::now() >= deadline) {
      // Left to finish on its own; a thread collects it so it leaves no zombie.
      std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
      return errAETimeout;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

OSErr OpenThroughPortal(const std::string &uri, int timeoutMilliseconds) {
  Message call = MethodCall("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                            "org.freedesktop.portal.OpenURI", "OpenURI");
  if (!call) return memFullErr;
  // No parent window; no options (the portal then asks only when it must).
  const char *parent = "";
  const char *text = uri.c_str();
  DBusMessageIter arguments;
  DBusMessageIter options;
  dbus_message_iter_init_append(call.get(), &arguments);
  if (!dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &parent) ||
      !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &text) ||
      !dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &options) ||
      !dbus_message_iter_close_container(&arguments, &options)) {
    return memFullErr;
  }
  return Send(MessageBus::kSession, call, timeoutMilliseconds);
}

}  // namespace

OSErr ShowFoldersInFileManager(const std::vector<std::string> &uris, int timeoutMilliseconds) {
  return CallFileManager("ShowFolders", uris, timeoutMilliseconds);
}

OSErr OpenWithDefaultApplication(const std::string &uri, int timeoutMilliseconds) {
  const OSErr error = OpenThroughPortal(uri, timeoutMilliseconds);
  if (error == procNotFound || error == connectionInvalid) {
    return OpenWithXdgOpen(uri, timeoutMilliseconds);
  }
  return error;
}

OSErr RequestPower(PowerRequest request, int timeoutMilliseconds) {
  const char *method = request == PowerRequest::kPowerOff ? "PowerOff"
                       : request == PowerRequest::kReboot ? "Reboot"
                                                          : "Suspend";
  Message call = MethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                            "org.freedesktop.login1.Manager", method);
  if (!call) return memFullErr;
  if (const OSErr error = AppendBoolean(call, true); error != noErr) return error;
  return Send(MessageBus::kSystem, call, timeoutMilliseconds);
}

OSErr RequestLogOut(int timeoutMilliseconds) {
  // The session managers of the common desktops, each with its way of asking.
  if (SessionBusNameOwnerProcess("org.gnome.SessionManager")) {
    Message call = MethodCall("org.gnome.SessionManager", "/org/gnome/SessionManager",
                              "org.gnome.SessionManager", "Logout");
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
  return procNotFound;
}

}  // namespace vigil::events
