// POSIX paths taken apart, joined, made absolute and tidied by their text alone,
// without asking the file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vigil {

// Joins a relative path to the current folder, folds repeated '/', drops "."
// components and a trailing '/'. ".." is kept, since only the file system knows
// what it leads to through symbolic links. Nothing when the path is empty, holds a
// NUL byte, or the current folder cannot be read.
std::optional<std::string> AbsoluteLexicalPath(std::string_view path);

// The folder part of a path: everything before its last component, with the
// trailing '/' of the path ignored. "/" for "/" and for an item at the top, ""
// for a bare name.
std::string FolderOfPath(std::string_view path);

// The last component of a path, trailing '/' ignored; "/" for "/" itself and ""
// for an empty path.
std::string LastPathComponent(std::string_view path);

// A name inside a folder: folder + '/' + name, without a second '/' after a
// folder that already ends in one (such as "/"). An empty folder gives the name.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace vigil
