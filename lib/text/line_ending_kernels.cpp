#include "lib/text/line_ending_kernels.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vigil::text {
namespace {

constexpr std::uint8_t kCR = 0x0D;
constexpr std::uint8_t kLF = 0x0A;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The bytes a conversion must stop at. Towards carriage returns only line feeds
// matter (a pair drops its line feed, a lone one becomes a carriage return);
// towards line feeds only carriage returns; towards pairs both.
template <LineEnding kTarget>
bool StopsAt(std::uint8_t byte) {
  if constexpr (kTarget == LineEnding::kCR) return byte == kLF;
  if constexpr (kTarget == LineEnding::kLF) return byte == kCR;
  return byte == kCR || byte == kLF;
}

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

__m128i Load(const std::uint8_t *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
void Store(std::uint8_t *p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v); }
unsigned Mask(__m128i v, std::uint8_t byte) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(byte)))));
}

template <LineEnding kTarget>
unsigned StopMask(__m128i v) {
  if constexpr (kTarget == LineEnding::kCR) return Mask(v, kLF);
  if constexpr (kTarget == LineEnding::kLF) return Mask(v, kCR);
  return Mask(v, kCR) | Mask(v, kLF);
}

// A whole block may be stored ahead of the output position only while the rest
// of the input guarantees 16 more bytes of output: a shrinking conversion makes
// at least one byte of every two, a growing one at least one of every one.
template <LineEnding kTarget>
constexpr std::size_t kStoreAheadInput = kTarget == LineEnding::kCRLF ? kBlock : 2 * kBlock;
#endif

// Copies the leading bytes that need no change and returns their number. In
// place, whole blocks are stored only when every byte of them is consumed, so
// no byte still to be read is overwritten.
template <LineEnding kTarget, bool kInPlace>
std::size_t CopyRun(const std::uint8_t *source, std::size_t length, std::uint8_t *destination) {
  std::size_t k = 0;
#if defined(__SSE2__)
  for (; k + kStoreAheadInput<kTarget> <= length; k += kBlock) {
    const __m128i block = Load(source + k);
    const unsigned stops = StopMask<kTarget>(block);
    if (stops == 0) {
      Store(destination + k, block);
      continue;
    }
    const auto before = static_cast<std::size_t>(__builtin_ctz(stops));
    if constexpr (kInPlace) {
      std::memmove(destination + k, source + k, before);
    } else {
      Store(destination + k, block);
    }
    return k + before;
  }
#endif
  const std::size_t start = k;
  while (k < length && !StopsAt<kTarget>(source[k])) ++k;
  std::memmove(destination + start, source + start, k - start);
  return k;
}

// Forward conversion. In place (destination == source) it serves the
// conversions that never grow: the output position never passes the input
// position, so no byte is overwritten before it is read.
template <LineEnding kTarget, bool kInPlace>
std::size_t Convert(const std::uint8_t *source, std::size_t length, std::uint8_t *destination) {
  std::size_t i = 0, w = 0;
  bool afterCR = false;  // tracked, not read back: in place a stop's byte may be overwritten
  while (i < length) {
    const std::size_t run = CopyRun<kTarget, kInPlace>(source + i, length - i, destination + w);
    if (run > 0) afterCR = source[i + run - 1] == kCR;
    i += run;
    w += run;
    if (i == length) break;
    const std::uint8_t stop = source[i];
    const bool pairFollows = stop == kCR && i + 1 < length && source[i + 1] == kLF;
    if constexpr (kTarget == LineEnding::kLF) {
      destination[w++] = kLF;
      i += pairFollows ? 2 : 1;
    } else if constexpr (kTarget == LineEnding::kCR) {
      if (!afterCR) destination[w++] = kCR;  // a pair keeps the carriage return already copied
      afterCR = false;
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
    const unsigned stops = StopMask<LineEnding::kCRLF>(Load(text + end - kBlock));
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

std::size_t FindLineBreak(const std::uint8_t *text, std::size_t length) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + kBlock <= length; i += kBlock) {
    const unsigned stops = StopMask<LineEnding::kCRLF>(Load(text + i));
    if (stops) return i + static_cast<std::size_t>(__builtin_ctz(stops));
  }
#endif
  while (i < length && text[i] != kCR && text[i] != kLF) ++i;
  return i;
}

}  // namespace vigil::text
