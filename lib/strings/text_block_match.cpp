/*
 * Matches pattern blocks against text blocks using exact, case-folded and wildcard comparers of a
 * fixed length, scanners that try a comparer at each start position, and a full-match routine
 * where '*' spans any run. SearchTextBlock takes its comparer as a TextBlockCompareProc, which
 * RemovePascalString picks from its flags before deleting the first match. The Contains,
 * BeginsWith, EndsWith and IsExactly entry points forward to the TextSearch family.
 */
#include "lib/strings/text_block_match.h"

#include <cstdint>
#include <cstring>

#include "lib/strings/mac_roman_letters.hpp"
#include "lib/text/ascii.hpp"
#include "lib/text/search_kernels.hpp"
#include "lib/text/text_search.h"

namespace {

using vigil::ascii::Fold;

// The not-found value for the UInt32 positions here, separate from the size_t kNotFound of the
// search kernels.
constexpr UInt32 kNotFound = 0xFFFFFFFFu;

const std::uint8_t *Bytes(const char *p) { return reinterpret_cast<const std::uint8_t *>(p); }

template <bool kCaseSensitive>
SInt32 CompareWildcard(const char *text, const char *pattern, UInt32 len) {
  if (text == nullptr || pattern == nullptr) return 0;
  for (UInt32 i = 0; i < len; ++i) {
    const auto p = static_cast<std::uint8_t>(pattern[i]);
    if (p != '*' && Fold(p, kCaseSensitive) != Fold(static_cast<std::uint8_t>(text[i]), kCaseSensitive)) return 0;
  }
  return 1;
}

// The literal prefix of a wildcard pattern, found with the fast search before
// each window is compared whole, so that long texts are not walked byte by byte.
UInt32 SearchWildcard(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen, UInt32 start,
                      bool caseSensitive) {
  if (text == nullptr || pattern == nullptr || patLen == 0 || patLen > textLen || start >= textLen) return kNotFound;
  const void *star = std::memchr(pattern, '*', patLen);
  // literal counts the pattern bytes before the first '*', or the whole pattern when it has none.
  const UInt32 literal = star ? static_cast<UInt32>(static_cast<const char *>(star) - pattern) : patLen;
  const UInt32 last = textLen - patLen;  // the last position where the pattern fits
  for (UInt32 p = start; p <= last; ++p) {
    // With a leading '*', literal is 0, nothing is searched, and every position is compared whole.
    if (literal > 0) {
      // The region is sized so that a prefix hit starts no later than last; for example, textLen
      // 10 and patLen 4 give a last of 6, and from p 0 with literal 2 the region is 8 bytes, whose
      // final hit starts at 6.
      const std::size_t at = vigil::text::FindPattern(Bytes(text) + p, last - p + literal, Bytes(pattern), literal,
                                                      caseSensitive);
      if (at == vigil::text::kNotFound) return kNotFound;
      // Jumps to the hit; if the whole window then fails, the loop's ++p resumes the search one
      // byte later.
      p += static_cast<UInt32>(at);
    }
    if (caseSensitive ? CompareWildcard<true>(text + p, pattern, patLen)
                      : CompareWildcard<false>(text + p, pattern, patLen)) {
      return p;
    }
  }
  return kNotFound;
}

bool SameUnderFlag(const char *a, const char *b, std::size_t n, SInt32 flag) {
  // A nonzero flag compares bytes exactly; zero lowers both sides through MacRomanToLower.
  if (flag != 0) return std::memcmp(a, b, n) == 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = vigil::strings::MacRomanToLower(static_cast<std::uint8_t>(a[i]));
    const auto y = vigil::strings::MacRomanToLower(static_cast<std::uint8_t>(b[i]));
    if (x != y) return false;
  }
  return true;
}

}  // namespace

extern "C" UInt32 SearchTextBlock(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                                  UInt32 start, TextBlockCompareProc compare) {
  if (text == nullptr || pattern == nullptr || compare == nullptr || textLen == 0 || patLen == 0 ||
      patLen > textLen || start >= textLen) {
    return kNotFound;
  }
  for (UInt32 p = start; p <= textLen - patLen; ++p) {
    if (compare(text + p, pattern, patLen)) return p;
  }
  return kNotFound;
}

extern "C" SInt32 CompareTextBlock(const char *text, const char *pattern, UInt32 len) {
  if (text == nullptr || pattern == nullptr) return 0;
  return vigil::text::BytesEqual(Bytes(text), Bytes(pattern), len, true) ? 1 : 0;
}

extern "C" SInt32 CompareIgnoreCaseTextBlock(const char *text, const char *pattern, UInt32 len) {
  if (text == nullptr || pattern == nullptr) return 0;
  return vigil::text::BytesEqual(Bytes(text), Bytes(pattern), len, false) ? 1 : 0;
}

extern "C" SInt32 CompareWildcardTextBlock(const char *text, const char *pattern, UInt32 len) {
  return CompareWildcard<true>(text, pattern, len);
}

extern "C" SInt32 CompareWildcardIgnoreCaseTextBlock(const char *text, const char *pattern, UInt32 len) {
  return CompareWildcard<false>(text, pattern, len);
}

extern "C" SInt32 CompareWildcardText(const char *text, const char *pattern, UInt32 len, SInt32 caseFlag) {
  return caseFlag ? CompareWildcard<true>(text, pattern, len) : CompareWildcard<false>(text, pattern, len);
}

extern "C" UInt32 SearchWildcardText(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                                     UInt32 start, SInt32 caseFlag) {
  return SearchWildcard(text, textLen, pattern, patLen, start, caseFlag != 0);
}

extern "C" const char *SearchTextContains(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                                          SInt32 caseFlag) {
  return TextSearch(text, textLen, pattern, patLen, caseFlag);
}

extern "C" const char *SearchTextBeginsWith(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                                            SInt32 caseFlag) {
  return TextBeginsWith(text, textLen, pattern, patLen, caseFlag);
}

extern "C" const char *SearchTextEndsWith(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                                          SInt32 caseFlag) {
  return TextEndsWith(text, textLen, pattern, patLen, caseFlag);
}

extern "C" const char *SearchTextIsExactly(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen,
                                           SInt32 caseFlag) {
  return TextIsExactly(text, textLen, pattern, patLen, caseFlag);
}

extern "C" SInt16 SearchText(const char *text, SInt16 textLen, const char *pattern, SInt16 patLen, SInt16 start,
                             SInt32 flag) {
  if (text == nullptr || pattern == nullptr || textLen <= 0 || patLen <= 0 || patLen > textLen) {
    return kTextBlockNotFound;
  }
  // A negative start is treated as 0; p is 32-bit, so p + patLen is computed without 16-bit
  // overflow.
  for (SInt32 p = start < 0 ? 0 : start; p + patLen <= textLen; ++p) {
    if (SameUnderFlag(text + p, pattern, static_cast<std::size_t>(patLen), flag)) return static_cast<SInt16>(p);
  }
  return kTextBlockNotFound;
}

extern "C" SInt32 RemovePascalString(StringPtr str, ConstStr255Param pattern, SInt32 caseFlag, SInt32 wildcard) {
  if (str == nullptr || pattern == nullptr) return 0;
  // Chooses among the four comparers from the wildcard and caseFlag arguments; in wildcard mode,
  // '*' matches exactly one byte.
  TextBlockCompareProc compare = wildcard ? (caseFlag ? CompareWildcardTextBlock : CompareWildcardIgnoreCaseTextBlock)
                                          : (caseFlag ? CompareTextBlock : CompareIgnoreCaseTextBlock);
  auto *chars = reinterpret_cast<char *>(str + 1);
  const UInt32 length = str[0], patLen = pattern[0];
  const UInt32 at = SearchTextBlock(chars, length, reinterpret_cast<const char *>(pattern + 1), patLen, 0, compare);
  if (at == kNotFound) return 0;
  // Closes the gap by sliding the bytes after the match down by patLen; for example, removing 'll'
  // from 'hello' finds 2, moves the one byte 'o' to offset 2, and sets the length to 3.
  std::memmove(chars + at, chars + at + patLen, length - at - patLen);
  str[0] = static_cast<UInt8>(length - patLen);
  return 1;
}

// Greedy matching that, on a mismatch, lets the last '*' take one byte more;
// no recursion, and at worst text times pattern steps.
extern "C" SInt32 CompareWildcardBlock(const char *text, UInt32 textLen, const char *pattern, UInt32 patLen) {
  // Either block being empty gives 0, even for a pattern of only '*'.
  if (text == nullptr || pattern == nullptr || textLen == 0 || patLen == 0) return 0;
  UInt32 t = 0, p = 0;
  UInt32 starAt = kNotFound, resumeText = 0;
  while (t < textLen) {
    // A '*' records where it sits and where the text stood, and matching first tries it as an
    // empty run.
    if (p < patLen && pattern[p] == '*') {
      starAt = p++;
      resumeText = t;
    } else if (p < patLen && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (starAt != kNotFound) {
      p = starAt + 1;
      t = ++resumeText;
    } else {
      return 0;
    }
  }
  while (p < patLen && pattern[p] == '*') ++p;
  // Any '*' left at the end has been skipped, so success needs the pattern fully consumed, as
  // 'ab*' against 'ab' does.
  return p == patLen ? 1 : 0;
}
