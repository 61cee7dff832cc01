#include "lib/text/line_ending_kernels.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vigil::text {
namespace {

constexpr std::uint8_t kCR = 0x0D;
constexpr std::uint8_t kLF = 0x0A;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

__m128i Load(const std::uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
unsigned Mask(__m128i v, std::uint8_t byte) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(byte)))));
}
#endif

std::size_t FindLineBreakPortable(const std::uint8_t *text, std::size_t length) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + kBlock <= length; i += kBlock) {
    const __m128i block = Load(text + i);
    const unsigned stops = Mask(block, kCR) | Mask(block, kLF);
    if (stops) return i + static_cast<std::size_t>(__builtin_ctz(stops));
  }
#endif
  while (i < length && text[i] != kCR && text[i] != kLF) ++i;
  return i;
}

#if defined(__x86_64__)
// Most of the time goes into finding the next line ending; where the machine
// has 32-byte vectors, they look at twice the bytes per step.
__attribute__((target("avx2"))) std::size_t FindLineBreakAvx2(const std::uint8_t *text, std::size_t length) {
  std::size_t i = 0;
  const __m256i cr = _mm256_set1_epi8(static_cast<char>(kCR)), lf = _mm256_set1_epi8(static_cast<char>(kLF));
  for (; i + 32 <= length; i += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + i));
    const auto stops = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(block, cr), _mm256_cmpeq_epi8(block, lf))));
    if (stops) return i + static_cast<std::size_t>(__builtin_ctz(stops));
  }
  return i + FindLineBreakPortable(text + i, length - i);
}

std::size_t FindAnyLineBreak(const std::uint8_t *text, std::size_t length) {
  using Finder = std::size_t (*)(const std::uint8_t *, std::size_t);
  static const Finder finder = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? FindLineBreakAvx2 : FindLineBreakPortable;
  }();
  return finder(text, length);
}
#else
std::size_t FindAnyLineBreak(const std::uint8_t *text, std::size_t length) {
  return FindLineBreakPortable(text, length);
}
#endif

// Index of the next byte the conversion must act on, or length. Towards
// carriage returns only line feeds matter (a pair drops its line feed, a lone
// one becomes a carriage return); towards line feeds only carriage returns;
// towards pairs both. The C library's memchr is as fast as anything for one byte.
template <LineEnding kTarget>
std::size_t NextStop(const std::uint8_t *text, std::size_t length) {
  if constexpr (kTarget == LineEnding::kCRLF) {
    return FindAnyLineBreak(text, length);
  } else {
    const void *found = std::memchr(text, kTarget == LineEnding::kCR ? kLF : kCR, length);
    return found ? static_cast<std::size_t>(static_cast<const std::uint8_t *>(found) - text) : length;
  }
}

// Forward conversion: copy the run up to the next stop, convert the stop. In
// place (destination == source) it serves the conversions that never grow:
// the output position never passes the input position, so no byte is
// overwritten before it is read.
template <LineEnding kTarget, bool kInPlace>
std::size_t Convert(const std::uint8_t *source, std::size_t length, std::uint8_t *destination) {
  std::size_t i = 0, w = 0;
  while (i < length) {
    const std::size_t run = NextStop<kTarget>(source + i, length - i);
    // Read before the run moves: in place, a stop written earlier may lie there.
    const bool afterCR = run > 0 && source[i + run - 1] == kCR;
    if (kInPlace) {
      if (w != i) std::memmove(destination + w, source + i, run);
    } else {
      std::memcpy(destination + w, source + i, run);
    }
    i += run;
    w += run;
    if (i == length) break;
    const bool pairFollows = source[i] == kCR && i + 1 < length && source[i + 1] == kLF;
    if constexpr (kTarget == LineEnding::kLF) {
      destination[w++] = kLF;
      i += pairFollows ? 2 : 1;
    } else if constexpr (kTarget == LineEnding::kCR) {
      if (!afterCR) destination[w++] = kCR;  // a pair keeps the carriage return already copied
      i += 1;
    } else {
      destination[w++] = kCR;
      destination[w++] = kLF;
      i += pairFollows ? 2 : 1;
    }
  }
  return w;
}

// Index of the last carriage return or line feed before end, or kNone.
std::size_t FindLastLineBreak(const std::uint8_t *text, std::size_t end) {
#if defined(__SSE2__)
  for (; end >= kBlock; end -= kBlock) {
    const __m128i block = Load(text + end - kBlock);
    const unsigned stops = Mask(block, kCR) | Mask(block, kLF);
    if (stops) return end - kBlock + static_cast<std::size_t>(31 - __builtin_clz(stops));
  }
#endif
  while (end > 0) {
    --end;
    if (text[end] == kCR || text[end] == kLF) return end;
  }
  return kNone;
}

// Growing to pairs in place works from the end, so that every byte is moved
// once and the output never overtakes the input still to be read.
std::size_t GrowToPairsInPlace(std::uint8_t *text, std::size_t length, std::size_t convertedSize) {
  std::size_t r = length, w = convertedSize;
  while (r > 0) {
    const std::size_t at = FindLastLineBreak(text, r);
    const std::size_t runStart = at == kNone ? 0 : at + 1;
    w -= r - runStart;
    std::memmove(text + w, text + runStart, r - runStart);
    if (at == kNone) break;
    r = (text[at] == kLF && at > 0 && text[at - 1] == kCR) ? at - 1 : at;
    w -= 2;
    text[w] = kCR;
    text[w + 1] = kLF;
  }
  return convertedSize;
}

}  // namespace

LineEndingCounts CountLineEndings(const std::uint8_t *text, std::size_t length) {
  std::size_t crs = 0, lfs = 0, pairs = 0, i = 0;
#if defined(__SSE2__)
  for (; i + kBlock < length; i += kBlock) {
    const __m128i block = Load(text + i);
    const unsigned crMask = Mask(block, kCR);
    const unsigned lfMask = Mask(block, kLF);
    if ((crMask | lfMask) == 0) continue;
    crs += static_cast<std::size_t>(__builtin_popcount(crMask));
    lfs += static_cast<std::size_t>(__builtin_popcount(lfMask));
    if (crMask) pairs += static_cast<std::size_t>(__builtin_popcount(crMask & Mask(Load(text + i + 1), kLF)));
  }
#endif
  for (; i < length; ++i) {
    if (text[i] == kCR) {
      ++crs;
      if (i + 1 < length && text[i + 1] == kLF) ++pairs;
    } else if (text[i] == kLF) {
      ++lfs;
    }
  }
  return {pairs, crs - pairs, lfs - pairs};
}

std::size_t ConvertedSize(std::size_t length, const LineEndingCounts &counts, LineEnding target) {
  if (target == LineEnding::kCRLF) return length + counts.loneCRs + counts.loneLFs;
  return length - counts.pairs;
}

std::size_t ConvertLineEndings(const std::uint8_t *source, std::size_t length, LineEnding target,
                               std::uint8_t *destination) {
  switch (target) {
    case LineEnding::kCR: return Convert<LineEnding::kCR, false>(source, length, destination);
    case LineEnding::kLF: return Convert<LineEnding::kLF, false>(source, length, destination);
    case LineEnding::kCRLF: break;
  }
  return Convert<LineEnding::kCRLF, false>(source, length, destination);
}

std::size_t ConvertLineEndingsInPlace(std::uint8_t *text, std::size_t length, LineEnding target,
                                      std::size_t convertedSize) {
  switch (target) {
    case LineEnding::kCR: return Convert<LineEnding::kCR, true>(text, length, text);
    case LineEnding::kLF: return Convert<LineEnding::kLF, true>(text, length, text);
    case LineEnding::kCRLF: break;
  }
  return GrowToPairsInPlace(text, length, convertedSize);
}

std::size_t FindLineBreak(const std::uint8_t *text, std::size_t length) { return FindAnyLineBreak(text, length); }

}  // namespace vigil::text
