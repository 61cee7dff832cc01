/*
 * Implements strict UTF-8 and UTF-16 conversion. The scalar paths step over eight-byte ASCII words
 * and hand every other character to the shared per-character steps. The public entry points
 * forward each call to a vector path chosen by what the processor supports. Validation runs
 * through ReadUtf8Character, which checks a sequence's lead and second byte against RuleFor before
 * DecodeValidUtf8 reads it. The UTF-8 length and conversion paths assume the text is already
 * valid, so callers run IsValidUtf8 first.
 */
#include "platform/text/unicode_transcoding.hpp"

#include <cstring>

#include "platform/text/unicode_steps.hpp"

namespace vigil::text {
namespace {

// One high bit per byte of a 64-bit word: a word ANDed with it is zero only when all eight bytes
// are below 0x80.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// memcpy loads the eight bytes with no alignment requirement; the caller must make sure eight
// bytes remain.
bool AsciiWord(const std::uint8_t *p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & kHighBits) == 0;
}

// The UTF-8 length (2 to 4) of a sequence with this lead byte, with the range
// its second byte must fall in; 0 when the byte cannot lead.
struct LeadRule {
  std::size_t length;
  std::uint8_t low, high;
};

// The second-byte ranges rule out what the continuation bits alone would allow. For example, E0 9F
// BF would spell U+07FF in three bytes, ED A0 80 is U+D800, and F4 90 80 80 is U+110000. C0, C1
// and F5 to FF get length 0.
constexpr LeadRule RuleFor(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};  // shorter forms are overlong
  if (lead == 0xED) return {3, 0x80, 0x9F};  // beyond are the surrogates
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // beyond is above U+10FFFF
  return {0, 0, 0};
}

}  // namespace

std::optional<Utf8Character> ReadUtf8Character(const std::uint8_t *p, std::size_t length) {
  if (length == 0) return std::nullopt;
  if (p[0] < 0x80) return Utf8Character{p[0], 1};
  const LeadRule rule = RuleFor(p[0]);
  // Only the second byte needs a range, because the lead and second byte together already bound
  // the value; bytes three and four only need the 10xxxxxx pattern.
  if (rule.length == 0 || length < rule.length || p[1] < rule.low || p[1] > rule.high) return std::nullopt;
  for (std::size_t i = 2; i < rule.length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return std::nullopt;
  }
  std::uint16_t units[2];
  std::uint16_t *out = units;
  // Once these checks pass, DecodeValidUtf8 reads exactly rule.length bytes, and every one of them
  // has been checked.
  steps::DecodeValidUtf8(p, out);
  // One unit is the scalar itself; two units are a surrogate pair to recombine. For example, F0 9F
  // 98 80 gives D83D DE00, and 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  const char32_t scalar = out - units == 1 ? units[0] : 0x10000 + ((units[0] - 0xD800u) << 10) + (units[1] - 0xDC00u);
  return Utf8Character{scalar, rule.length};
}

std::size_t WriteUtf8Character(char32_t scalar, std::uint8_t *out) {
  std::uint8_t *begin = out;
  // Scalars from U+10000 up are first split into a surrogate pair so that EncodeValidUtf16 takes
  // its four-byte branch; for example, U+1F600 becomes D83D DE00 and then F0 9F 98 80.
  if (scalar < 0x10000) {
    const std::uint16_t unit = static_cast<std::uint16_t>(scalar);
    steps::EncodeValidUtf16(&unit, out);
  } else {
    const std::uint16_t pair[2] = {static_cast<std::uint16_t>(0xD800 + ((scalar - 0x10000) >> 10)),
                              static_cast<std::uint16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF))};
    steps::EncodeValidUtf16(pair, out);
  }
  return static_cast<std::size_t>(out - begin);
}

namespace paths {

bool IsValidUtf8Scalar(const std::uint8_t *bytes, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    // The bound keeps the eight-byte read inside the text, and a word with all bytes ASCII is
    // skipped in one step.
    if (i + 8 <= length && AsciiWord(bytes + i)) {
      i += 8;
      continue;
    }
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const auto character = ReadUtf8Character(bytes + i, length - i);
    if (!character) return false;
    i += character->length;
  }
  return true;
}

std::size_t Utf16LengthOfUtf8Scalar(const std::uint8_t *bytes, std::size_t length) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Counting every byte that is not 10xxxxxx gives the number of characters, and lead bytes from
    // F0 up add their second unit. For example, C3 A9 F0 9F 98 80 has leads C3 and F0 plus one F0,
    // giving 3 units.
    units += (bytes[i] & 0xC0) != 0x80;  // every character's lead byte
    units += bytes[i] >= 0xF0;           // and the second unit of a pair
  }
  return units;
}

// Needs valid UTF-8 and room for Utf16LengthOfUtf8 units, because DecodeValidUtf8 reads the bytes
// after a lead without checking bounds.
std::size_t Utf8ToUtf16Scalar(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out) {
  std::uint16_t *begin = out;
  std::size_t i = 0;
  while (i < length) {
    if (i + 8 <= length && AsciiWord(bytes + i)) {
      for (int k = 0; k < 8; ++k) *out++ = bytes[i + k];
      i += 8;
      continue;
    }
    i += steps::DecodeValidUtf8(bytes + i, out);
  }
  return static_cast<std::size_t>(out - begin);
}

std::optional<std::size_t> Utf8LengthOfUtf16Scalar(const std::uint16_t *units, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count;) {
    // MeasureUtf16 returns 0 at an unpaired surrogate, and that ends the whole measurement with
    // nothing.
    const std::size_t taken = steps::MeasureUtf16(units + i, count - i, bytes);
    if (taken == 0) return std::nullopt;
    i += taken;
  }
  return bytes;
}

std::optional<std::size_t> Utf16ToUtf8Scalar(const std::uint16_t *units, std::size_t count, std::uint8_t *out) {
  std::uint8_t *begin = out;
  for (std::size_t i = 0; i < count;) {
    const std::size_t taken = steps::EncodeUtf16(units + i, count - i, out);
    if (taken == 0) return std::nullopt;
    i += taken;
  }
  return static_cast<std::size_t>(out - begin);
}

}  // namespace paths

bool IsValidUtf8(const std::uint8_t *bytes, std::size_t length) {
  // The function-local static picks the path once, at the first call, and every later call reuses
  // it.
  static const auto path = paths::HasAvx2() ? paths::IsValidUtf8Avx2 : paths::IsValidUtf8Scalar;
  return path(bytes, length);
}

std::size_t Utf16LengthOfUtf8(const std::uint8_t *bytes, std::size_t length) {
  // Counting has only an SSE2 vector path, so no processor check is made here.
  return paths::Utf16LengthOfUtf8Sse2(bytes, length);
}

std::size_t Utf8ToUtf16Units(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out) {
  static const auto path = paths::HasAvx2() ? paths::Utf8ToUtf16Avx2 : paths::Utf8ToUtf16Sse2;
  return path(bytes, length, out);
}

std::optional<std::size_t> Utf8LengthOfUtf16(const std::uint16_t *units, std::size_t count) {
  return paths::Utf8LengthOfUtf16Sse2(units, count);
}

std::optional<std::size_t> Utf16ToUtf8Bytes(const std::uint16_t *units, std::size_t count, std::uint8_t *out) {
  static const auto path = paths::HasAvx2() ? paths::Utf16ToUtf8Avx2 : paths::Utf16ToUtf8Sse2;
  return path(units, count, out);
}

}  // namespace vigil::text
