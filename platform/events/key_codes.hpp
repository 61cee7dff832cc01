// The platform's virtual key codes (the positions of the keys of its ANSI
// keyboard) for the Linux input key codes of the same positions.
#pragma once

#include <optional>

namespace vigil::events {

// The virtual key code of a Linux key code; nothing for a key without one.
std::optional<int> VirtualKeyOfLinuxKey(int linuxKey);

// The Linux key code of a virtual key code; nothing for a code without one.
std::optional<int> LinuxKeyOfVirtualKey(int virtualKey);

}  // namespace vigil::events
