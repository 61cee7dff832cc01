// A plain Unicode reference for tests and fuzz targets, written from the
// definitions and kept deliberately naive: UTF-8 decoded byte by byte by its
// bit patterns (RFC 3629), UTF-16 by its surrogate pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vigil::text::reference {

// The scalar values of strict UTF-8, or nothing when it is not valid.
inline std::optional<std::vector<char32_t>> DecodeUtf8(const std::uint8_t *p, std::size_t n) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t lead = p[i];
    std::size_t length;
    char32_t value;
    if (lead < 0x80) {
      length = 1, value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + length > n) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return std::nullopt;
      value = value << 6 | (p[i + k] & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    out.push_back(value);
    i += length;
  }
  return out;
}

// The scalar values of UTF-16, or nothing when a surrogate is unpaired.
inline std::optional<std::vector<char32_t>> DecodeUtf16(const char16_t *p, std::size_t n) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t u = p[i];
    if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 == n || p[i + 1] < 0xDC00 || p[i + 1] > 0xDFFF) return std::nullopt;
      out.push_back(0x10000 + ((u - 0xD800) << 10) + (p[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(u);
    }
  }
  return out;
}

inline std::string EncodeUtf8(const std::vector<char32_t> &scalars) {
  std::string out;
  for (const char32_t c : scalars) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | c >> 12), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | c >> 18), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

inline std::u16string EncodeUtf16(const std::vector<char32_t> &scalars) {
  std::u16string out;
  for (const char32_t c : scalars) {
    if (c < 0x10000) {
      out += char16_t(c);
    } else {
      out += char16_t(0xD800 + ((c - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// A random scalar value, weighted so that every UTF-8 length and the edges
// of each range turn up often.
template <typename Rng>
char32_t RandomScalar(Rng &rng) {
  static const char32_t kEdges[] = {0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFEFF, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
  switch (rng() % 6) {
    case 0: return char32_t(rng() % 0x80);
    case 1: return char32_t(0x80 + rng() % (0x800 - 0x80));
    case 2: {
      const char32_t c = char32_t(0x800 + rng() % (0x10000 - 0x800));
      return c >= 0xD800 && c <= 0xDFFF ? c - 0x800 : c;
    }
    case 3: return char32_t(0x10000 + rng() % (0x110000 - 0x10000));
    case 4: return kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])];
    default: return char32_t(0x20 + rng() % 0x5F);
  }
}

}  // namespace vigil::text::reference
