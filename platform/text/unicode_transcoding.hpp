// Unicode transcoding, the platform's text service for UTF-8, UTF-16 and
// ISO Latin-1. UTF-8 is strict (RFC 3629): no overlong forms, no encoded
// surrogates, nothing above U+10FFFF. UTF-16 is in the machine's byte order and
// must pair its surrogates. The entry points choose the fastest path the
// processor has; the paths namespace names each one, so tests can hold them to
// the scalar reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vigil::text {

bool IsValidUtf8(const std::uint8_t *bytes, std::size_t length);
// For valid UTF-8: the UTF-16 units it makes.
std::size_t Utf16LengthOfUtf8(const std::uint8_t *bytes, std::size_t length);
// For valid UTF-8: writes its units to out (room for Utf16LengthOfUtf8) and
// returns their number.
std::size_t Utf8ToUtf16Units(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out);

// The UTF-8 bytes of UTF-16 units, or nothing when a surrogate is unpaired.
std::optional<std::size_t> Utf8LengthOfUtf16(const std::uint16_t *units, std::size_t count);
// Writes the UTF-8 of the units to out and returns the bytes, or nothing at
// an unpaired surrogate. out has room for Utf8LengthOfUtf16 bytes, or for 3
// bytes a unit when the units were not measured.
std::optional<std::size_t> Utf16ToUtf8Bytes(const std::uint16_t *units, std::size_t count, std::uint8_t *out);

// One character at the front of UTF-8 text: its scalar value and length, or
// nothing when the text does not begin with a valid, complete sequence.
struct Utf8Character {
  char32_t scalar;
  std::size_t length;
};
std::optional<Utf8Character> ReadUtf8Character(const std::uint8_t *bytes, std::size_t length);
// Writes the UTF-8 of a scalar value (not a surrogate), returns its length (1 to 4).
std::size_t WriteUtf8Character(char32_t scalar, std::uint8_t *out);

namespace paths {

bool IsValidUtf8Scalar(const std::uint8_t *bytes, std::size_t length);
bool HasAvx2();
bool IsValidUtf8Avx2(const std::uint8_t *bytes, std::size_t length);

std::size_t Utf16LengthOfUtf8Scalar(const std::uint8_t *bytes, std::size_t length);
std::size_t Utf16LengthOfUtf8Sse2(const std::uint8_t *bytes, std::size_t length);
std::size_t Utf8ToUtf16Scalar(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out);
std::size_t Utf8ToUtf16Sse2(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out);
std::size_t Utf8ToUtf16Avx2(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out);

std::optional<std::size_t> Utf8LengthOfUtf16Scalar(const std::uint16_t *units, std::size_t count);
std::optional<std::size_t> Utf8LengthOfUtf16Sse2(const std::uint16_t *units, std::size_t count);
std::optional<std::size_t> Utf16ToUtf8Scalar(const std::uint16_t *units, std::size_t count, std::uint8_t *out);
std::optional<std::size_t> Utf16ToUtf8Sse2(const std::uint16_t *units, std::size_t count, std::uint8_t *out);
std::optional<std::size_t> Utf16ToUtf8Avx2(const std::uint16_t *units, std::size_t count, std::uint8_t *out);

}  // namespace paths

}  // namespace vigil::text
