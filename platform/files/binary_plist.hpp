// The one kind of binary property list ("bplist00") the file layer meets: one
// holding a single string, as the platform stores a Finder comment attribute.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vigil::files {

// The UTF-8 text of a binary property list whose top object is a string; nothing
// for any other or damaged list.
std::optional<std::string> StringFromBinaryPlist(std::span<const uint8_t> bytes);

}  // namespace vigil::files
