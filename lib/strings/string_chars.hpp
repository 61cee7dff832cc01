// The characters of a Pascal string or a C string as one view, for the string
// routines that exist in both forms with the same meaning.
#ifndef VIGIL_LIB_STRINGS_STRING_CHARS_HPP
#define VIGIL_LIB_STRINGS_STRING_CHARS_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/base_types.h"

namespace vigil::strings {

struct Chars {
  const char *data;
  std::size_t size;
  const std::uint8_t *bytes() const { return reinterpret_cast<const std::uint8_t *>(data); }
};

// A null string has no characters (and an address the C library accepts).
inline Chars OfC(const char *str) { return str ? Chars{str, std::strlen(str)} : Chars{"", 0}; }
inline Chars OfPascal(ConstStr255Param str) {
  return str ? Chars{reinterpret_cast<const char *>(str + 1), str[0]} : Chars{"", 0};
}

}  // namespace vigil::strings

#endif
