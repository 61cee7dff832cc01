// The vector loops of UTF-8 <-> UTF-16 for valid input, written once and
// compiled in two files: with SSE2 alone (plain ASCII runs) and with AVX2
// (which also brings the byte shuffles that turn runs of two- and three-byte
// characters around in one step). Internal linkage keeps the two copies apart.
#pragma once

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/text/unicode_steps.hpp"

namespace vigil::text {
namespace {

inline __m128i Load(const void *p) { return _mm_loadu_si128(static_cast<const __m128i *>(p)); }
inline void Store(void *p, __m128i v) { _mm_storeu_si128(static_cast<__m128i *>(p), v); }
// Whether every 16-bit unit is below 0x80.
inline bool AllBelow80(__m128i units) {
  return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(0x7F)), _mm_setzero_si128())) == 0xFFFF;
}

#ifdef __AVX2__
// Four valid three-byte characters at p (12 bytes; 16 may be read) as four
// units; false, writing nothing, when the bytes are something else.
inline bool FourThreeByteCharacters(const std::uint8_t *p, std::uint16_t *&out) {
  const __m128i lanes = _mm_shuffle_epi8(Load(p), _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1));
  const __m128i tags = _mm_and_si128(lanes, _mm_set1_epi32(0x00F0C0C0));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(tags, _mm_set1_epi32(0x00E08080))) != 0xFFFF) return false;
  const __m128i code = _mm_or_si128(
      _mm_or_si128(_mm_and_si128(lanes, _mm_set1_epi32(0x3F)), _mm_and_si128(_mm_srli_epi32(lanes, 2), _mm_set1_epi32(0x0FC0))),
      _mm_and_si128(_mm_srli_epi32(lanes, 4), _mm_set1_epi32(0xF000)));
  _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi32(code, code));
  out += 4;
  return true;
}

// For eight units below U+0800: which bytes of each unit's pair to keep, by
// the mask of the units that are ASCII (one byte) rather than two bytes.
constexpr auto kPairCompaction = [] {
  std::array<std::array<std::int8_t, 16>, 256> table{};
  for (int mask = 0; mask < 256; ++mask) {
    int n = 0;
    for (int unit = 0; unit < 8; ++unit) {
      table[mask][n++] = static_cast<std::int8_t>(2 * unit);
      if (!(mask >> unit & 1)) table[mask][n++] = static_cast<std::int8_t>(2 * unit + 1);
    }
    while (n < 16) table[mask][n++] = -1;
  }
  return table;
}();

// Eight units, each below U+0800, as one- and two-byte characters; 16 bytes
// are stored, the length is advanced by the bytes that count.
inline void EightUnitsBelow800(__m128i v, __m128i ascii, std::uint8_t *&out) {
  const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
  const __m128i trail = _mm_slli_epi16(_mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)), 8);
  const __m128i pairs = _mm_or_si128(_mm_and_si128(ascii, v), _mm_andnot_si128(ascii, _mm_or_si128(lead, trail)));
  const unsigned mask = unsigned(_mm_movemask_epi8(_mm_packs_epi16(ascii, _mm_setzero_si128()))) & 0xFF;
  Store(out, _mm_shuffle_epi8(pairs, Load(kPairCompaction[mask].data())));
  out += 16 - __builtin_popcount(mask);
}

// Four units in 32-bit lanes, each from U+0800 up and no surrogate, as three
// bytes each; 16 bytes are stored, 12 count.
inline void FourThreeByteUnits(__m128i wide, std::uint8_t *&out) {
  const __m128i b0 = _mm_or_si128(_mm_srli_epi32(wide, 12), _mm_set1_epi32(0xE0));
  const __m128i b1 = _mm_slli_epi32(
      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(wide, 6), _mm_set1_epi32(0x3F)), _mm_set1_epi32(0x80)), 8);
  const __m128i b2 = _mm_slli_epi32(_mm_or_si128(_mm_and_si128(wide, _mm_set1_epi32(0x3F)), _mm_set1_epi32(0x80)), 16);
  const __m128i lanes = _mm_or_si128(b0, _mm_or_si128(b1, b2));
  Store(out, _mm_shuffle_epi8(lanes, _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1)));
  out += 12;
}
#endif

inline std::size_t VectorUtf8ToUtf16(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out) {
  std::uint16_t *begin = out;
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  // While 48 bytes remain they make at least 16 units, so a whole vector of
  // units may be stored before knowing how many of them count.
  while (i + 48 <= length) {
    const __m128i v = Load(bytes + i);
    Store(out, _mm_unpacklo_epi8(v, zero));
    Store(out + 8, _mm_unpackhi_epi8(v, zero));
    const unsigned high = unsigned(_mm_movemask_epi8(v));
    if (high == 0) {
      out += 16;
      i += 16;
      continue;
    }
    const unsigned ascii = unsigned(__builtin_ctz(high));  // the ASCII run before the first other byte
    out += ascii;
    i += ascii;
#ifdef __AVX2__
    if (FourThreeByteCharacters(bytes + i, out)) {
      i += 12;
      continue;
    }
#endif
    i += steps::DecodeValidUtf8(bytes + i, out);
  }
  while (i < length) i += steps::DecodeValidUtf8(bytes + i, out);
  return static_cast<std::size_t>(out - begin);
}

// The bytes written, or nothing at an unpaired surrogate.
inline std::optional<std::size_t> VectorUtf16ToUtf8(const std::uint16_t *units, std::size_t count, std::uint8_t *out) {
  std::uint8_t *begin = out;
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  // While 16 units remain the output has 16 bytes of room past this block's
  // (the UTF-8 of the rest is at least that long; a caller with unchecked
  // units gives 3 bytes a unit).
  while (i + 16 <= count) {
    const __m128i v = Load(units + i);
    const __m128i next = Load(units + i + 8);
    if (AllBelow80(_mm_or_si128(v, next))) {  // sixteen ASCII units
      Store(out, _mm_packus_epi16(v, next));
      out += 16;
      i += 16;
      continue;
    }
    const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7F)), zero);
    if (_mm_movemask_epi8(ascii) == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(v, v));
      out += 8;
      i += 8;
      continue;
    }
#ifdef __AVX2__
    const __m128i below800 = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7FF)), zero);
    if (_mm_movemask_epi8(below800) == 0xFFFF) {
      EightUnitsBelow800(v, ascii, out);
      i += 8;
      continue;
    }
    const __m128i surrogates = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))), _mm_set1_epi16(short(0xD800)));
    if (_mm_movemask_epi8(_mm_or_si128(below800, surrogates)) == 0) {
      FourThreeByteUnits(_mm_unpacklo_epi16(v, zero), out);
      FourThreeByteUnits(_mm_unpackhi_epi16(v, zero), out);
      i += 8;
      continue;
    }
#endif
    for (const std::size_t blockEnd = i + 8; i < blockEnd;) {
      const std::size_t taken = steps::EncodeUtf16(units + i, count - i, out);
      if (taken == 0) return std::nullopt;
      i += taken;
    }
  }
  while (i < count) {
    const std::size_t taken = steps::EncodeUtf16(units + i, count - i, out);
    if (taken == 0) return std::nullopt;
    i += taken;
  }
  return static_cast<std::size_t>(out - begin);
}

}  // namespace
}  // namespace vigil::text
