// Finding a program's executable file the way desktop entries' Exec and TryExec
// keys (and the shell) do: through the folders of PATH.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vigil::desktop::xdg {

// The executable file of a program: a name holding '/' is taken as it is,
// others are looked for in the folders of PATH, then in extraFolders.
std::optional<std::string> FindProgram(std::string_view name,
                                       std::span<const std::string> extraFolders = {});

}  // namespace vigil::desktop::xdg
