// Running other programs and waiting for them, with a deadline.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vigil::desktop {

// Runs a program (arguments[0] is its name for itself) with input on its
// standard input, and waits for it to end. The program is killed when it has
// not ended by the time-out. Answers its exit status when it ended by itself,
// nothing when it could not be started, was killed or was out of time.
std::optional<int> RunWithInput(const std::string &program,
                                const std::vector<std::string> &arguments,
                                std::string_view input, std::chrono::milliseconds timeout);

}  // namespace vigil::desktop
