// What the platform asks of the X server named by DISPLAY: the active window's
// process, raising and iconifying a process's windows, the keyboard's state and
// layout. Without DISPLAY, or when the server cannot be reached, every query
// answers nothing. Each query opens a connection of its own.
#pragma once

#include <sys/types.h>

#include <array>
#include <optional>
#include <string>

namespace vigil::events {

// The process that owns the active window (the window manager's
// _NET_ACTIVE_WINDOW, else the input focus), by the window's _NET_WM_PID: 0
// for a window that names no process, nothing when no window is active.
std::optional<pid_t> ActiveWindowProcess();

// Activates the first top-level window of a process (through the window
// manager when one runs, else by focusing and raising it). False when the
// process has no window or there is no display.
bool ActivateProcessWindow(pid_t pid);

// Iconifies every top-level window of a process; false when there is no display.
bool IconifyProcessWindows(pid_t pid);

// The 256 key bits of the server (bit k is the key with X key code k, which is
// the Linux key code + 8) and the modifier and button mask of the pointer.
struct KeyboardState {
  std::array<unsigned char, 32> keys{};
  unsigned int mask = 0;
};
std::optional<KeyboardState> QueryKeyboardState();

// The server's keyboard layout as rules, model, layout, variant and options
// (the _XKB_RULES_NAMES property of the root window).
struct LayoutNames {
  std::string rules, model, layout, variant, options;
};
std::optional<LayoutNames> KeyboardLayoutNames();

}  // namespace vigil::events
