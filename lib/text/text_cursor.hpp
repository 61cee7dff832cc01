// A read position in counted text, for the readers that take fields off the
// front of a text and report where the rest begins.
#ifndef VIGIL_LIB_TEXT_TEXT_CURSOR_HPP
#define VIGIL_LIB_TEXT_TEXT_CURSOR_HPP

#include <cstdint>
#include <cstring>

#include "lib/text/ascii.hpp"
#include "platform/core/base_types.h"

namespace vigil::text {

// The length that means "zero-terminated, measure it".
inline constexpr UInt32 kTerminatedLength = 0xFFFFFFFFu;

// [at, end); a null text reads as empty.
struct TextCursor {
  const char *at;
  const char *end;

  TextCursor(const char *text, UInt32 length) : at(text), end(text ? text + length : text) {}
  // As above, where kTerminatedLength measures a zero-terminated text.
  static TextCursor Measured(const char *text, UInt32 length) {
    if (text && length == kTerminatedLength) length = static_cast<UInt32>(std::strlen(text));
    return TextCursor(text, length);
  }

  bool AtEnd() const { return at == end; }
  std::uint8_t Byte() const { return static_cast<std::uint8_t>(*at); }
  UInt32 Remaining() const { return static_cast<UInt32>(end - at); }

  template <typename Predicate>
  void SkipWhile(Predicate predicate) {
    while (at != end && predicate(static_cast<std::uint8_t>(*at))) ++at;
  }
  void SkipSpace() { SkipWhile(ascii::IsSpace); }
  // Moves to the first byte equal to a or b (or the end).
  void SkipTo(char a, char b) {
    while (at != end && *at != a && *at != b) ++at;
  }
  // The value of the decimal digits at the cursor, which moves past them;
  // values wrap at 32 bits and no digits give 0.
  UInt32 Decimal() {
    UInt32 value = 0;
    for (; at != end && ascii::IsDigit(Byte()); ++at) value = value * 10u + (Byte() - '0');
    return value;
  }
  // Where a byte first occurs from the cursor on, or null.
  const char *Find(char byte) const {
    return at == end ? nullptr : static_cast<const char *>(std::memchr(at, byte, Remaining()));
  }
  // Where a byte last occurs from the cursor on, or null.
  const char *FindLast(char byte) const {
    for (const char *p = end; p != at; --p) {
      if (p[-1] == byte) return p - 1;
    }
    return nullptr;
  }
  void Report(const char **outNext, UInt32 *outRemaining) const {
    if (outNext) *outNext = at;
    if (outRemaining) *outRemaining = Remaining();
  }
};

}  // namespace vigil::text

#endif
