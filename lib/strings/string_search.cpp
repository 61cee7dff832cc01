/*
 * Searches and counts within C and Pascal strings by viewing each subject, pattern or set as a
 * Chars span (OfC or OfPascal) and running one shared helper per operation. Helpers return a byte
 * index, or kNotFound when nothing matches. At turns that index into a pointer into a C string,
 * and Tail copies the matching suffix of a Pascal string into out. Counting entry points narrow
 * the helper's result to UInt32 for C strings and UInt16 for Pascal strings.
 */
#include "lib/strings/string_search.h"

#include <algorithm>
#include <cstring>

#include "lib/strings/string_chars.hpp"
#include "lib/text/ascii.hpp"
#include "lib/text/byte_set.hpp"
#include "lib/text/search_kernels.hpp"

namespace {

using vigil::strings::Chars;
using vigil::strings::OfC;
using vigil::strings::OfPascal;
using vigil::text::ByteSet;
using vigil::text::kNotFound;

// Builds the membership table once per call; caseFlag is reduced to a bool, and nonzero means
// bytes are compared as they are.
ByteSet SetOf(Chars set, SInt32 caseFlag) { return ByteSet(set.data, UInt32(set.size), caseFlag != 0); }

std::size_t FirstChar(Chars s, std::uint8_t ch, SInt32 caseFlag) {
  return vigil::text::FindByte(s.bytes(), s.size, ch, caseFlag != 0);
}

std::size_t LastChar(Chars s, std::uint8_t ch, SInt32 caseFlag) {
  return vigil::text::FindLastByte(s.bytes(), s.size, ch, caseFlag != 0);
}

std::size_t FirstString(Chars s, Chars pattern, SInt32 caseFlag) {
  // Answered here rather than by FindPattern, giving index 0 for an empty pattern.
  if (pattern.size == 0) return 0;
  return vigil::text::FindPattern(s.bytes(), s.size, pattern.bytes(), pattern.size, caseFlag != 0);
}

std::size_t FirstInSet(Chars s, Chars set, SInt32 caseFlag) {
  const ByteSet members = SetOf(set, caseFlag);
  const auto *end = s.bytes() + s.size;
  // Linear scan that tests each subject byte against the prebuilt table; an empty subject yields
  // kNotFound.
  const auto *found = std::find_if(s.bytes(), end, [&](std::uint8_t c) { return members.Contains(c); });
  return found == end ? kNotFound : std::size_t(found - s.bytes());
}

// Leading characters whose membership in set is `inSet`; 0 for an empty set.
std::size_t LeadingRun(Chars s, Chars set, SInt32 caseFlag, bool inSet) {
  const ByteSet members = SetOf(set, caseFlag);
  // Without this check, the inSet == false case would treat every byte as outside an empty set and
  // return the full length.
  if (members.Empty()) return 0;
  // Stops at the first byte whose membership differs from inSet, so the offset is the run length.
  // For example, 'aabxa' with set 'ab' gives 3 for inSet true (it stops at 'x') and 0 for false
  // (it stops at the first 'a').
  const auto *found =
      std::find_if(s.bytes(), s.bytes() + s.size, [&](std::uint8_t c) { return members.Contains(c) != inSet; });
  return std::size_t(found - s.bytes());
}

std::size_t CountChar(Chars s, std::uint8_t ch, SInt32 caseFlag) {
  const std::uint8_t wanted = vigil::ascii::Fold(ch, caseFlag != 0);
  return std::size_t(std::count_if(s.bytes(), s.bytes() + s.size,
                                   [&](std::uint8_t c) { return vigil::ascii::Fold(c, caseFlag != 0) == wanted; }));
}

std::size_t CountStrings(Chars s, Chars pattern, SInt32 caseFlag) {
  // Guards the loop below: with a size of 0, each match would advance from by nothing.
  if (pattern.size == 0) return 0;
  std::size_t count = 0, from = 0;
  while (true) {
    const std::size_t at = vigil::text::FindPattern(s.bytes() + from, s.size - from, pattern.bytes(), pattern.size,
                                                    caseFlag != 0);
    if (at == kNotFound) return count;
    ++count;
    // Resuming after the whole match keeps counts non-overlapping: 'aaa' with 'aa' matches at 0,
    // resumes at 2, and the one remaining byte holds no match, giving 1.
    from += at + pattern.size;
  }
}

std::size_t LeadingEqual(Chars s, std::uint8_t ch, SInt32 caseFlag) {
  const std::uint8_t wanted = vigil::ascii::Fold(ch, caseFlag != 0);
  // Folds the same way as CountChar; the scan ends at the first byte that differs, or at the end
  // when all match, as with 'aaa' giving 3.
  const auto *found = std::find_if(s.bytes(), s.bytes() + s.size,
                                   [&](std::uint8_t c) { return vigil::ascii::Fold(c, caseFlag != 0) != wanted; });
  return std::size_t(found - s.bytes());
}

// Maps a helper index to a pointer into str, with kNotFound becoming null; the const is dropped
// because the C interface returns char *.
char *At(const char *str, std::size_t index) { return index == kNotFound ? nullptr : const_cast<char *>(str) + index; }

// The characters of str from index to its end, into out.
StringPtr Tail(ConstStr255Param str, std::size_t index, StringPtr out) {
  if (out == nullptr) return nullptr;
  if (index == kNotFound) {
    out[0] = 0;
    return nullptr;
  }
  // The suffix length is the Pascal length byte minus the match index; for example, 'hello world'
  // with index 4 gives 7 bytes, 'o world'.
  const auto count = static_cast<UInt8>(str[0] - index);
  // Uses memmove because out may be str itself, in which case the suffix slides toward the front
  // of the same buffer.
  std::memmove(out + 1, str + 1 + index, count);
  out[0] = count;
  return out;
}

}  // namespace

extern "C" {

char *CStringCharSearch(const char *str, char ch, SInt32 caseFlag) {
  if (str == nullptr) return nullptr;
  // ch 0 is answered from strlen rather than by the byte search.
  if (ch == 0) return At(str, std::strlen(str));
  return At(str, FirstChar(OfC(str), std::uint8_t(ch), caseFlag));
}

char *CStringCharReverseSearch(const char *str, char ch, SInt32 caseFlag) {
  if (str == nullptr) return nullptr;
  if (ch == 0) return At(str, std::strlen(str));
  return At(str, LastChar(OfC(str), std::uint8_t(ch), caseFlag));
}

StringPtr PascalStringCharSearch(ConstStr255Param str, UInt8 ch, SInt32 caseFlag, StringPtr out) {
  return Tail(str, FirstChar(OfPascal(str), ch, caseFlag), out);
}

StringPtr PascalStringCharReverseSearch(ConstStr255Param str, UInt8 ch, SInt32 caseFlag, StringPtr out) {
  return Tail(str, LastChar(OfPascal(str), ch, caseFlag), out);
}

char *CStringStringSearch(const char *str, const char *pattern, SInt32 caseFlag) {
  if (str == nullptr) return nullptr;
  return At(str, FirstString(OfC(str), OfC(pattern), caseFlag));
}

StringPtr PascalStringStringSearch(ConstStr255Param str, ConstStr255Param pattern, SInt32 caseFlag, StringPtr out) {
  return Tail(str, FirstString(OfPascal(str), OfPascal(pattern), caseFlag), out);
}

char *CStringSetSearch(const char *str, const char *set, SInt32 caseFlag) {
  return At(str, FirstInSet(OfC(str), OfC(set), caseFlag));
}

StringPtr PascalStringSetSearch(ConstStr255Param str, ConstStr255Param set, SInt32 caseFlag, StringPtr out) {
  return Tail(str, FirstInSet(OfPascal(str), OfPascal(set), caseFlag), out);
}

UInt32 CStringSetCountSearch(const char *str, const char *set, SInt32 caseFlag) {
  return UInt32(LeadingRun(OfC(str), OfC(set), caseFlag, true));
}

UInt16 PascalStringSetCountSearch(ConstStr255Param str, ConstStr255Param set, SInt32 caseFlag) {
  return UInt16(LeadingRun(OfPascal(str), OfPascal(set), caseFlag, true));
}

UInt32 CStringNotSetCountSearch(const char *str, const char *set, SInt32 caseFlag) {
  return UInt32(LeadingRun(OfC(str), OfC(set), caseFlag, false));
}

UInt16 PascalStringNotSetCountSearch(ConstStr255Param str, ConstStr255Param set, SInt32 caseFlag) {
  return UInt16(LeadingRun(OfPascal(str), OfPascal(set), caseFlag, false));
}

SInt32 CStringSetContainsChar(const char *set, char ch, SInt32 caseFlag) {
  // ch 0 is excluded up front, so the C terminator is never reported as a member; the Pascal form
  // below has no such test, so a 0 byte stored in a Pascal set does count.
  return ch != 0 && SetOf(OfC(set), caseFlag).Contains(std::uint8_t(ch)) ? 1 : 0;
}

SInt32 PascalStringSetContainsChar(ConstStr255Param set, UInt8 ch, SInt32 caseFlag) {
  return SetOf(OfPascal(set), caseFlag).Contains(ch) ? 1 : 0;
}

UInt32 CStringCountChars(const char *str, char ch, SInt32 caseFlag) {
  return UInt32(CountChar(OfC(str), std::uint8_t(ch), caseFlag));
}

UInt16 PascalStringCountChars(ConstStr255Param str, UInt8 ch, SInt32 caseFlag) {
  return UInt16(CountChar(OfPascal(str), ch, caseFlag));
}

// Forwards to CStringCountChars; the two names give identical results.
UInt32 CStringSetCharSearch(const char *str, char ch, SInt32 caseFlag) { return CStringCountChars(str, ch, caseFlag); }

UInt16 PascalStringSetCharSearch(ConstStr255Param str, UInt8 ch, SInt32 caseFlag) {
  return PascalStringCountChars(str, ch, caseFlag);
}

UInt32 CStringCountStrings(const char *str, const char *pattern, SInt32 caseFlag) {
  return UInt32(CountStrings(OfC(str), OfC(pattern), caseFlag));
}

UInt16 PascalStringCountStrings(ConstStr255Param str, ConstStr255Param pattern, SInt32 caseFlag) {
  return UInt16(CountStrings(OfPascal(str), OfPascal(pattern), caseFlag));
}

UInt32 CStringCountConsecutiveChars(const char *str, char ch, SInt32 caseFlag) {
  return UInt32(LeadingEqual(OfC(str), std::uint8_t(ch), caseFlag));
}

UInt16 PascalStringCountConsecutiveChars(ConstStr255Param str, UInt8 ch, SInt32 caseFlag) {
  return UInt16(LeadingEqual(OfPascal(str), ch, caseFlag));
}

}  // extern "C"
