// Requests to the desktop's services over the message buses, for the events
// the file manager takes. Each answers as CallOnBus.
#pragma once

#include "platform/core/base_types.h"

#include <string>
#include <vector>

namespace vigil::events {

// The file manager shows each folder (by file URI) in a window of its own.
OSErr ShowFoldersInFileManager(const std::vector<std::string> &uris, int timeoutMilliseconds);

enum class PowerRequest { kPowerOff, kReboot, kSuspend };

// The login manager (org.freedesktop.login1 on the system bus) powers off,
// reboots or suspends, interactively: it may ask the user to authenticate.
OSErr RequestPower(PowerRequest request, int timeoutMilliseconds);

// The session manager logs out after its confirmation dialog, which lets the
// user's applications save their work. procNotFound when no known session
// manager is on the session bus.
OSErr RequestLogOut(int timeoutMilliseconds);

}  // namespace vigil::events
