/*
 * Shortens and cleans strings in place. Truncate serves both forms: the C form takes its length
 * from strlen and rewrites the terminator, while the Pascal form reads and rewrites the length
 * byte. KeepView slides a kept span to the front of a Pascal string after the white-space scanners
 * locate it.
 */
#include "lib/strings/string_truncate.h"

#include <algorithm>
#include <cstring>

#include "lib/text/byte_scan.h"
#include "lib/text/white_space.h"

namespace {

constexpr char kEllipsis = static_cast<char>(0xC9);

char *CharsOf(StringPtr str) { return reinterpret_cast<char *>(str + 1); }

// Cuts the characters to maxLen as the mode asks; returns the new size.
std::size_t Truncate(char *chars, std::size_t size, std::size_t maxLen, SInt32 mode) {
  if (size <= maxLen) return size;
  if (maxLen >= 2 && mode == kTruncateMiddle) {
    // In the middle mode, maxLen 5 gives a head of 2 and a tail of 2, so 'abcdefgh' keeps 'ab',
    // the ellipsis, then 'gh'; maxLen 2 gives a head of 1 and a tail of 0.
    const std::size_t head = maxLen / 2, tail = maxLen - head - 1;
    // Uses memmove because the source and destination may overlap when size is only slightly above
    // maxLen.
    std::memmove(chars + head + 1, chars + size - tail, tail);
    chars[head] = kEllipsis;
  } else if (maxLen >= 2 && mode == kTruncateEnd) {
    chars[maxLen - 1] = kEllipsis;
  }
  // Any mode other than the two, or a maxLen below 2, just cuts to maxLen.
  return maxLen;
}

bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// Keeps the view [start, start + length) of the string's characters.
void KeepView(StringPtr str, const char *start, UInt32 length) {
  std::memmove(CharsOf(str), start, length);
  str[0] = static_cast<UInt8>(length);
}

}  // namespace

extern "C" {

void TruncatePascalString(StringPtr str, UInt32 maxLen, SInt32 mode) {
  if (str == nullptr) return;
  str[0] = static_cast<UInt8>(Truncate(CharsOf(str), str[0], maxLen, mode));
}

void TruncateCString(char *str, UInt32 maxLen, SInt32 mode) {
  if (str == nullptr) return;
  str[Truncate(str, std::strlen(str), maxLen, mode)] = '\0';
}

void PStringTruncateFilename(StringPtr name, UInt32 maxLen) {
  if (name == nullptr || name[0] <= maxLen) return;
  char *chars = CharsOf(name);
  // excess is how many bytes must go; for example, 'longfilename.txt' at 10 has an excess of 6 and
  // a base of 12, so '.txt' moves to offset 6, giving 'longfi.txt'.
  const UInt32 length = name[0], excess = length - maxLen;
  UInt32 extensionLength = 0;
  const char *extension = TextFindExtension(chars, length, &extensionLength);
  // base is the offset of the dot, one byte before the extension pointer.
  const UInt32 base = extension ? static_cast<UInt32>(extension - 1 - chars) : 0;
  // The move happens only when the base is longer than excess; otherwise, as with 'ab.jpeg' at 5,
  // the name is cut at the end.
  if (extension && base > excess) {
    std::memmove(chars + base - excess, chars + base, length - base);  // the dot and the extension
  }
  name[0] = static_cast<UInt8>(maxLen);
}

void PStringStripLeadingWhiteSpace(StringPtr str) {
  if (str == nullptr) return;
  UInt32 length = 0;
  const char *start = SkipLeadingWhiteSpace(CharsOf(str), str[0], &length);
  KeepView(str, start, length);
}

void PStringStripTrailingWhiteSpace(StringPtr str) {
  if (str == nullptr) return;
  UInt32 length = 0;
  SkipTrailingWhiteSpace(CharsOf(str), str[0], &length);
  str[0] = static_cast<UInt8>(length);
}

void PStringStripLeadingAndTrailingWhiteSpace(StringPtr str) {
  if (str == nullptr) return;
  UInt32 length = 0;
  const char *start = StripLeadingAndTrailingWhiteSpace(CharsOf(str), str[0], &length);
  KeepView(str, start, length);
}

void ReplaceNonPrintableCharsInString(char *str, char replacement) {
  if (str == nullptr) return;
  std::replace_if(str, str + std::strlen(str), [](char c) { return !IsPrintable(c); }, replacement);
}

void StripNonPrintableCharsFromString(char *str) {
  if (str == nullptr) return;
  char *end = str + std::strlen(str);
  *std::remove_if(str, end, [](char c) { return !IsPrintable(c); }) = '\0';
}

}  // extern "C"
