// The vector paths of the transcoding service that need no more than SSE2,
// which every x86-64 processor has, and the AVX2 validator, chosen at run time
// where the processor has it.
#include "platform/text/unicode_transcoding.hpp"

#include <immintrin.h>

#include "platform/text/unicode_steps.hpp"
#include "platform/text/unicode_vector_loops.hpp"

namespace vigil::text::paths {
namespace {

// Bits set in a 16-bit vector mask, without the POPCNT instruction that SSE2
// machines need not have (the builtin would become a library call).
int Popcount(unsigned mask) {
  mask = mask - ((mask >> 1) & 0x5555);
  mask = (mask & 0x3333) + ((mask >> 2) & 0x3333);
  mask = (mask + (mask >> 4)) & 0x0F0F;
  return int((mask + (mask >> 8)) & 0x1F);
}

// The errors a pair of neighbouring bytes can show, as bits, after the
// table-lookup validation method of Keiser and Lemire ("Validating UTF-8 in
// less than one instruction per byte", 2021): each of three nibbles looks up
// the errors it allows, and a pair is wrong where all three agree.
constexpr std::uint8_t kTooShort = 1 << 0;     // a lead not followed by a continuation
constexpr std::uint8_t kTooLong = 1 << 1;      // a continuation after ASCII
constexpr std::uint8_t kOverlong3 = 1 << 2;    // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;     // F4 90.., F5..
constexpr std::uint8_t kSurrogate = 1 << 4;    // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;    // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6; // F5.. 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;    // F0 80..8F
constexpr std::uint8_t kTwoContinuations = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;

#define VIGIL_AVX2 __attribute__((target("avx2")))

VIGIL_AVX2 __m256i Table(std::uint8_t t0, std::uint8_t t1, std::uint8_t t2, std::uint8_t t3, std::uint8_t t4,
                         std::uint8_t t5, std::uint8_t t6, std::uint8_t t7, std::uint8_t t8, std::uint8_t t9,
                         std::uint8_t t10, std::uint8_t t11, std::uint8_t t12, std::uint8_t t13, std::uint8_t t14,
                         std::uint8_t t15) {
  const __m128i half = _mm_setr_epi8(char(t0), char(t1), char(t2), char(t3), char(t4), char(t5), char(t6), char(t7),
                                     char(t8), char(t9), char(t10), char(t11), char(t12), char(t13), char(t14),
                                     char(t15));
  return _mm256_broadcastsi128_si256(half);
}

// The 32 bytes before each byte of input by n places, reaching into previous.
template <int n>
VIGIL_AVX2 __m256i Previous(__m256i input, __m256i previous) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - n);
}

VIGIL_AVX2 __m256i HighNibbles(__m256i v) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F)); }

struct Avx2Tables {
  __m256i byte1High, byte1Low, byte2High;
};

VIGIL_AVX2 Avx2Tables MakeTables() {
  constexpr std::uint8_t k1 = kTooShort | kTooLarge | kTooLarge1000 | kOverlong4;
  constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
  constexpr std::uint8_t k8 = kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4;
  constexpr std::uint8_t k9 = kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge;
  constexpr std::uint8_t kAB = kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge;
  return {
      Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoContinuations,
            kTwoContinuations, kTwoContinuations, kTwoContinuations, kTooShort | kOverlong2, kTooShort,
            kTooShort | kOverlong3 | kSurrogate, k1),
      Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
            kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge | kSurrogate, kLarge, kLarge),
      Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, k8, k9, kAB, kAB,
            kTooShort, kTooShort, kTooShort, kTooShort),
  };
}

// Nonzero bytes where the block, following previous, is not valid UTF-8.
VIGIL_AVX2 __m256i BlockErrors(const Avx2Tables &t, __m256i input, __m256i previous) {
  const __m256i prev1 = Previous<1>(input, previous);
  const __m256i marker = _mm256_and_si256(
      _mm256_and_si256(_mm256_shuffle_epi8(t.byte1High, HighNibbles(prev1)),
                       _mm256_shuffle_epi8(t.byte1Low, _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
      _mm256_shuffle_epi8(t.byte2High, HighNibbles(input)));
  // Third and fourth bytes of a sequence are the continuations that may follow
  // a continuation: where two in a row are due, the marker bit 0x80 must be set.
  const __m256i third = _mm256_subs_epu8(Previous<2>(input, previous), _mm256_set1_epi8(char(0xE0 - 0x80)));
  const __m256i fourth = _mm256_subs_epu8(Previous<3>(input, previous), _mm256_set1_epi8(char(0xF0 - 0x80)));
  const __m256i due = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
  return _mm256_xor_si256(due, marker);
}

// Nonzero where the block ends inside a sequence.
VIGIL_AVX2 __m256i Incomplete(__m256i input) {
  const __m256i limits = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, char(0xF0 - 1), char(0xE0 - 1),
                                          char(0xC0 - 1));
  return _mm256_subs_epu8(input, limits);
}

}  // namespace

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

VIGIL_AVX2 bool IsValidUtf8Avx2(const std::uint8_t *bytes, std::size_t length) {
  const Avx2Tables tables = MakeTables();
  __m256i error = _mm256_setzero_si256();
  __m256i previous = _mm256_setzero_si256();
  __m256i previousIncomplete = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= length; i += 32) {
    const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + i));
    if (_mm256_movemask_epi8(input) == 0) {
      error = _mm256_or_si256(error, previousIncomplete);
      previousIncomplete = _mm256_setzero_si256();
    } else {
      error = _mm256_or_si256(error, BlockErrors(tables, input, previous));
      previousIncomplete = Incomplete(input);
    }
    previous = input;
  }
  if (i < length) {
    // The tail, padded with zero bytes: a sequence cut short meets a zero.
    alignas(32) std::uint8_t tail[32] = {};
    for (std::size_t k = 0; i + k < length; ++k) tail[k] = bytes[i + k];
    const __m256i input = _mm256_load_si256(reinterpret_cast<const __m256i *>(tail));
    error = _mm256_or_si256(error, BlockErrors(tables, input, previous));
  } else {
    error = _mm256_or_si256(error, previousIncomplete);
  }
  return _mm256_testz_si256(error, error);
}

std::size_t Utf16LengthOfUtf8Sse2(const std::uint8_t *bytes, std::size_t length) {
  std::size_t units = 0;
  std::size_t i = 0;
  const __m128i continuationBelow = _mm_set1_epi8(char(0xC0));
  const __m128i fourByteLead = _mm_set1_epi8(char(0xF0));
  for (; i + 16 <= length; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
    const unsigned continuations = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(v, continuationBelow)));
    const unsigned pairs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, fourByteLead), v)));
    units += std::size_t(16 - Popcount(continuations) + Popcount(pairs));
  }
  return units + Utf16LengthOfUtf8Scalar(bytes + i, length - i);
}

std::size_t Utf8ToUtf16Sse2(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out) {
  return VectorUtf8ToUtf16(bytes, length, out);
}

std::optional<std::size_t> Utf8LengthOfUtf16Sse2(const std::uint16_t *units, std::size_t count) {
  std::size_t bytes = 0;
  std::size_t i = 0;
  const __m128i below80 = _mm_set1_epi16(0x7F);
  const __m128i below800 = _mm_set1_epi16(0x7FF);
  const __m128i surrogateBits = _mm_set1_epi16(short(0xF800));
  const __m128i surrogate = _mm_set1_epi16(short(0xD800));
  const __m128i zero = _mm_setzero_si128();
  while (i + 8 <= count) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
    if (i + 16 <= count && AllBelow80(_mm_or_si128(v, Load(units + i + 8)))) {  // sixteen ASCII units
      bytes += 16;
      i += 16;
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, surrogateBits), surrogate)) != 0) {
      const std::size_t blockEnd = i + 8;
      while (i < blockEnd) {
        const std::size_t taken = steps::MeasureUtf16(units + i, count - i, bytes);
        if (taken == 0) return std::nullopt;
        i += taken;
      }
      continue;
    }
    // Each mask byte pair is set where the unit is small: 2 bits per unit.
    const int small80 = Popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, below80), zero))));
    const int small800 = Popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, below800), zero))));
    bytes += std::size_t(24 - small80 / 2 - small800 / 2);
    i += 8;
  }
  const auto tail = Utf8LengthOfUtf16Scalar(units + i, count - i);
  if (!tail) return std::nullopt;
  return bytes + *tail;
}

std::optional<std::size_t> Utf16ToUtf8Sse2(const std::uint16_t *units, std::size_t count, std::uint8_t *out) {
  return VectorUtf16ToUtf8(units, count, out);
}

}  // namespace vigil::text::paths
