// One character at a time, shared by the scalar and the vector paths of the
// transcoding service: the vector paths fall back to these where a block is
// not plain ASCII.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vigil::text::steps {

constexpr bool IsSurrogate(std::uint16_t u) { return (u & 0xF800) == 0xD800; }
constexpr bool IsLowSurrogate(std::uint16_t u) { return (u & 0xFC00) == 0xDC00; }
constexpr bool IsHighSurrogate(std::uint16_t u) { return (u & 0xFC00) == 0xD800; }

// Decodes the valid UTF-8 character at p into out; returns the bytes read.
inline std::size_t DecodeValidUtf8(const std::uint8_t *p, std::uint16_t *&out) {
  const std::uint8_t lead = p[0];
  if (lead < 0x80) {
    *out++ = lead;
    return 1;
  }
  if (lead < 0xE0) {
    *out++ = static_cast<std::uint16_t>((lead & 0x1F) << 6 | (p[1] & 0x3F));
    return 2;
  }
  if (lead < 0xF0) {
    *out++ = static_cast<std::uint16_t>((lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    return 3;
  }
  const char32_t scalar =
      static_cast<char32_t>((lead & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F)) - 0x10000;
  *out++ = static_cast<std::uint16_t>(0xD800 + (scalar >> 10));
  *out++ = static_cast<std::uint16_t>(0xDC00 + (scalar & 0x3FF));
  return 4;
}

// UTF-16 units of the valid UTF-8 character whose lead byte this is.
constexpr std::size_t UnitsOfLead(std::uint8_t lead) { return lead >= 0xF0 ? 2 : 1; }
constexpr std::size_t BytesOfLead(std::uint8_t lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Encodes the well-formed UTF-16 character at p into out; returns the units read.
inline std::size_t EncodeValidUtf16(const std::uint16_t *p, std::uint8_t *&out) {
  const std::uint16_t u = p[0];
  if (u < 0x80) {
    *out++ = static_cast<std::uint8_t>(u);
    return 1;
  }
  if (u < 0x800) {
    *out++ = static_cast<std::uint8_t>(0xC0 | u >> 6);
    *out++ = static_cast<std::uint8_t>(0x80 | (u & 0x3F));
    return 1;
  }
  if (!IsSurrogate(u)) {
    *out++ = static_cast<std::uint8_t>(0xE0 | u >> 12);
    *out++ = static_cast<std::uint8_t>(0x80 | ((u >> 6) & 0x3F));
    *out++ = static_cast<std::uint8_t>(0x80 | (u & 0x3F));
    return 1;
  }
  const char32_t scalar = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (p[1] - 0xDC00);
  *out++ = static_cast<std::uint8_t>(0xF0 | scalar >> 18);
  *out++ = static_cast<std::uint8_t>(0x80 | ((scalar >> 12) & 0x3F));
  *out++ = static_cast<std::uint8_t>(0x80 | ((scalar >> 6) & 0x3F));
  *out++ = static_cast<std::uint8_t>(0x80 | (scalar & 0x3F));
  return 2;
}

// As EncodeValidUtf16 for the character at p (left units remain), checking
// its pairing first: 0, with nothing written, for an unpaired surrogate.
inline std::size_t EncodeUtf16(const std::uint16_t *p, std::size_t left, std::uint8_t *&out) {
  if (IsSurrogate(p[0]) && (!IsHighSurrogate(p[0]) || left < 2 || !IsLowSurrogate(p[1]))) return 0;
  return EncodeValidUtf16(p, out);
}

// Adds the UTF-8 size of the character at p (left units remain) to bytes;
// returns the units it takes, or 0 for an unpaired surrogate.
inline std::size_t MeasureUtf16(const std::uint16_t *p, std::size_t left, std::size_t &bytes) {
  const std::uint16_t u = p[0];
  if (!IsSurrogate(u)) {
    bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    return 1;
  }
  if (!IsHighSurrogate(u) || left < 2 || !IsLowSurrogate(p[1])) return 0;
  bytes += 4;
  return 2;
}

}  // namespace vigil::text::steps
