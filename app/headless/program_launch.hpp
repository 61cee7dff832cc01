// What the vigil program does before any window system is touched: the modes
// without a display run here, and only a window needs the desktop program,
// which is a separate executable so that running without a display never maps
// the toolkit's libraries.
#pragma once

#include <string>
#include <vector>

namespace vigil::app {

// Whether there is a display to open windows on: an X or Wayland display, or a
// Qt platform named outright (such as offscreen).
bool HasDisplay();

// The command line of the desktop application, and how to run without a display.
std::string DesktopUsage();

// The desktop program installed with this one: `relativePath` taken from the
// folder of `programPath` (the running program, /proc/self/exe), so that a
// moved or relocated install still finds its own.
std::string DesktopProgramPath(const std::string &programPath, const std::string &relativePath);

// Runs `vigil ARGUMENTS...` (argv as main has it): answers the exit status of a
// mode without a display, or replaces the process with the desktop program at
// `relativePath` from this one; answers 127 when that cannot start.
int RunProgram(int argc, char **argv, const std::string &relativePath, const char *version);

}  // namespace vigil::app
