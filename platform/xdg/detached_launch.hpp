// Starting programs that run on their own, as a desktop starts applications.
#pragma once

#include <string>
#include <vector>

namespace vigil::desktop::xdg {

// argv for exec: pointers into the strings, ending with null.
std::vector<char *> ArgumentVector(const std::vector<std::string> &arguments);

// Starts a program detached: in a session of its own, not our child (we never
// wait for it), standard input from /dev/null, in workingDirectory when not
// empty. True when the program was executed; false when it could not be.
bool LaunchDetached(const std::string &program, const std::vector<std::string> &arguments,
                    const std::string &workingDirectory);

}  // namespace vigil::desktop::xdg
