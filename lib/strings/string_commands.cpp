/*
 * Implements the Pascal-string editing commands. Each command copies its string into a private
 * 255-byte Chars buffer, edits that copy, and writes it back only when it succeeds, so arguments
 * that alias the destination are still read in their original form. Searching goes through
 * SearchText or SearchWildcardText, and case changes use the Mac OS Roman tables. NumberString and
 * RemoveString reuse InsertAppendString and SearchReplaceString, and ReplaceStringPlaceHolders
 * calls SearchReplaceString once per placeholder.
 */
#include "lib/strings/string_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "lib/strings/mac_roman_letters.hpp"
#include "lib/strings/text_block_match.h"
#include "lib/text/ascii.hpp"
#include "lib/text/text_edit.h"

namespace {

using vigil::strings::MacRomanStripDiacritic;
using vigil::strings::MacRomanToLower;
using vigil::strings::MacRomanToUpper;

// This is the longest possible Pascal string, because its length lives in a single byte.
constexpr std::size_t kMax = 255;

// A Pascal string's characters in a buffer of its own, edited and then stored
// back, so that arguments that are the same string as the one edited are read
// as they were.
class Chars {
 public:
  // A null pointer is treated as an empty string.
  explicit Chars(ConstStr255Param str) : size_(str ? str[0] : 0) {
    if (size_) std::memcpy(bytes_.data(), str + 1, size_);
  }
  // Text longer than 255 characters is cut to 255.
  explicit Chars(std::string_view text) : size_(std::min(text.size(), kMax)) {
    if (size_) std::memcpy(bytes_.data(), text.data(), size_);
  }
  std::size_t size() const { return size_; }
  char *data() { return bytes_.data(); }
  const char *data() const { return bytes_.data(); }
  std::string_view view() const { return {bytes_.data(), size_}; }
  char &operator[](std::size_t i) { return bytes_[i]; }

  // Callers keep the result within 255 characters.
  void Replace(std::size_t at, std::size_t count, std::string_view with) {
    // memmove is needed because the moved tail overlaps itself. For example, with size 10, at 2,
    // count 3 and five new characters, the 5-byte tail moves from offset 5 to offset 7 and the
    // size becomes 12. This requires at + count ≤ size.
    std::memmove(bytes_.data() + at + with.size(), bytes_.data() + at + count, size_ - at - count);
    if (!with.empty()) std::memcpy(bytes_.data() + at, with.data(), with.size());
    size_ = size_ - count + with.size();
  }
  void Insert(std::size_t at, std::string_view with) { Replace(at, 0, with); }
  void Erase(std::size_t at, std::size_t count) { Replace(at, count, {}); }
  // Cut only ever shortens the string; a size larger than the current one changes nothing.
  void Cut(std::size_t size) { size_ = std::min(size_, size); }
  template <typename Unwanted>
  void EraseIf(Unwanted unwanted) {
    // remove_if keeps the bytes that survive in their original order.
    size_ = std::size_t(std::remove_if(bytes_.data(), bytes_.data() + size_, unwanted) - bytes_.data());
  }

  // The destination needs room for 1 + size bytes, which is up to 256.
  void StoreInto(StringPtr str) const {
    str[0] = static_cast<UInt8>(size_);
    std::memcpy(str + 1, bytes_.data(), size_);
  }

 private:
  std::array<char, kMax> bytes_{};
  std::size_t size_;
};

std::uint8_t Byte(char c) { return static_cast<std::uint8_t>(c); }

// Only ASCII a, e, i, o and u count, in either case; y and accented vowels do not.
bool IsVowel(char c) {
  switch (vigil::ascii::ToLower(Byte(c))) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return true;
    default: return false;
  }
}

bool IsAsciiAlnum(char c) { return vigil::ascii::IsAlnum(Byte(c)); }

// Letters of the 8-bit set: ASCII letters, accented letters, and the letters
// that have two cases.
bool IsLetterOrDigit(char c) {
  const std::uint8_t b = Byte(c);
  // Accented letters pass the first test because they strip to an ASCII letter; letters without an
  // ASCII base pass the second because their two cases differ.
  return vigil::ascii::IsAlnum(MacRomanStripDiacritic(b)) || MacRomanToUpper(b) != MacRomanToLower(b);
}

// Words of title case, judged without diacritical marks in the C locale.
bool IsTitleWordByte(char c) {
  const std::uint8_t stripped = MacRomanStripDiacritic(Byte(c));
  // The apostrophe keeps "don't" as a single word, so its 't' is not capitalized.
  return vigil::ascii::IsAlnum(stripped) || stripped == '\'';
}

void Upper(char &c) { c = static_cast<char>(MacRomanToUpper(Byte(c))); }
void Lower(char &c) { c = static_cast<char>(MacRomanToLower(Byte(c))); }

// Upper-cases the first character of every run of bytes the predicate accepts.
template <typename InWord>
void UpperWordStarts(Chars &s, InWord inWord) {
  // Starting with false means a word beginning at index 0 also gets upper-cased.
  bool previousInWord = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool in = inWord(s[i]);
    if (in && !previousInWord) Upper(s[i]);
    previousInWord = in;
  }
}

std::size_t FindFrom(const Chars &s, const Chars &search, std::size_t start, SInt32 caseFlag, bool wildcard) {
  if (wildcard) {
    const UInt32 at = SearchWildcardText(s.data(), UInt32(s.size()), search.data(), UInt32(search.size()),
                                         UInt32(start), caseFlag);
    // Both search routines report "not found"; here it is mapped to npos so the callers can test
    // for one value.
    return at == 0xFFFFFFFFu ? std::string_view::npos : at;
  }
  const SInt16 at = SearchText(s.data(), SInt16(s.size()), search.data(), SInt16(search.size()), SInt16(start),
                               caseFlag);
  return at < 0 ? std::string_view::npos : std::size_t(at);
}

bool EndsWith(const Chars &s, const Chars &ext) {
  if (ext.size() > s.size()) return false;
  if (ext.size() == 0) return true;
  // Only the tail of s that is as long as ext is searched, from position 0 with case flag 0, so a
  // match there means s ends with ext.
  return SearchText(s.data() + s.size() - ext.size(), SInt16(ext.size()), ext.data(), SInt16(ext.size()), 0, 0) == 0;
}

// Example: 'My File.html' has its last dot at 7, giving extension "html". The name becomes "My
// File", then "MyFile" after filtering, stays within 8 characters, and gains ".htm". A name ending
// in '.' has an empty extension and takes the no-dot branch.
void EightDotThree(Chars &s, bool removeVowels) {
  const std::string_view whole = s.view();
  const std::size_t dot = whole.rfind('.');
  const Chars extension(dot == std::string_view::npos ? std::string_view{} : whole.substr(dot + 1));
  if (dot != std::string_view::npos) s.Cut(dot);
  s.EraseIf([&](char c) { return !IsAsciiAlnum(c) || (removeVowels && IsVowel(c)); });
  if (extension.size() > 0) {
    s.Cut(8);
    s.Insert(s.size(), ".");
    // The extension is not filtered; it is only cut to three characters.
    s.Insert(s.size(), extension.view().substr(0, 3));
  } else {
    s.Cut(11);
    // A name of 1 to 3 characters gets no dot. A longer one gets a dot before its last three
    // characters, so 'README' becomes 'REA.DME'.
    if (s.size() >= 4) s.Insert(s.size() - 3, ".");
  }
}

}  // namespace

extern "C" SInt32 SearchReplaceString(StringPtr str, ConstStr255Param search, ConstStr255Param replace, SInt32 start,
                                      SInt32 caseFlag, SInt32 all, SInt32 wildcard, SInt32 maxLen) {
  if (str == nullptr || search == nullptr) return 0;
  Chars s(str);
  const Chars find(search), with(replace);
  const SInt32 limit = std::min<SInt32>(maxLen, kMax);
  // A negative start is allowed through and treated as 0 below.
  if (s.size() == 0 || find.size() == 0 || start > SInt32(s.size()) || start > maxLen) return 0;
  std::size_t from = start < 0 ? 0 : std::size_t(start);
  bool replaced = false;
  do {
    // The projected length is checked before each search. With a 250-character string, a
    // 2-character pattern and a 10-character replacement, 258 is over 255, so the loop stops.
    if (SInt32(s.size()) - SInt32(find.size()) + SInt32(with.size()) > limit) break;
    const std::size_t at = FindFrom(s, find, from, caseFlag, wildcard != 0);
    if (at == std::string_view::npos) break;
    s.Replace(at, find.size(), with.view());
    // The search resumes after the inserted text, so replacing "a" with "aa" throughout cannot
    // loop forever.
    from = at + with.size();
    replaced = true;
  } while (all);
  // When nothing matched, the caller's string is left byte-for-byte unchanged.
  if (replaced) s.StoreInto(str);
  return replaced ? 1 : 0;
}

extern "C" SInt32 InsertAppendString(StringPtr dst, StringPtr src, SInt32 mode, SInt32 truncateDst,
                                     SInt32 truncateSrc, SInt32 offset, SInt32 maxLen) {
  if (dst == nullptr || src == nullptr) return 0;
  const SInt32 limit = (maxLen <= 0 || maxLen > SInt32(kMax)) ? SInt32(kMax) : maxLen;
  if (offset < 0) offset = 0;
  Chars d(dst), added(src);
  if (offset > SInt32(d.size())) return 0;
  // Example: with limit 20, offset 5, a 10-character dst and an 8-character src, the total of 23
  // is too long. With truncateDst set, dst is cut to 20 - 5 - 8 = 7.
  if (offset + SInt32(d.size() + added.size()) > limit) {
    if (truncateDst) {
      const SInt32 room = limit - offset - SInt32(added.size());
      if (room < 0) return 0;  // even an empty dst would be too long
      d.Cut(std::size_t(room));
    } else if (truncateSrc) {
      const SInt32 room = limit - offset - SInt32(d.size());
      if (room < 0) return 0;
      added.Cut(std::size_t(room));
      // The shortened src is written back to the caller's string, which is why src is not const.
      added.StoreInto(src);
    } else {
      return 0;
    }
  }
  // Clamping offset to d.size() is needed because truncation may have made dst shorter than
  // offset.
  const auto at = std::min(std::size_t(offset), d.size());
  switch (mode) {
    case kInsertAppend: d.Insert(d.size(), added.view()); break;
    case kInsertPrepend: d.Insert(0, added.view()); break;
    case kInsertAtOffset: d.Insert(at, added.view()); break;
    // For example, dst "abcdef" with offset 2 gets src inserted at index 4.
    case kInsertBeforeLastOffset: d.Insert(d.size() - at, added.view()); break;
    default: break;
  }
  d.StoreInto(dst);
  return 1;
}

extern "C" SInt32 RemoveString(StringPtr str, ConstStr255Param pattern, SInt32 method, SInt32 count,
                               SInt32 position, SInt32 offset, SInt32 caseFlag, SInt32 all, SInt32 wildcard) {
  static const unsigned char kEmpty[1] = {0};
  if (str == nullptr) return 0;
  // Method 1 uses an empty Pascal string as the replacement, always starting at 0 with a limit of
  // 255.
  if (method == 1) return SearchReplaceString(str, pattern, kEmpty, 0, caseFlag, all, wildcard, kMax);
  if (method != 2) return 0;
  const SInt32 len = str[0];
  // A count equal to the length is rejected, so method 2 can never empty the string.
  if (count < 0 || count >= len) return 0;
  SInt32 at = 0;
  switch (position) {
    case 1: at = 0; break;
    case 2: at = len - count; break;
    case 3:
      at = std::max<SInt32>(offset, 0);
      if (at >= len) return 0;
      count = std::min(count, len - at);
      break;
    case 4:
      if (offset < 0 || offset >= len) return 0;
      // For example, with length 10, offset 3 and count 5, removal starts at 7 and count is cut to
      // 3.
      at = len - offset;  // only the offset characters from there to the end can go
      count = std::min(count, offset);
      break;
    default: return 0;
  }
  // Clipping can reduce count to zero, and removing nothing reports failure.
  if (count == 0) return 0;
  Chars s(str);
  s.Erase(std::size_t(at), std::size_t(count));
  s.StoreInto(str);
  return 1;
}

extern "C" void ChangeStringCase(StringPtr str, SInt32 mode) {
  // An empty string has no first character for the modes that touch s[0].
  if (str == nullptr || str[0] == 0) return;
  Chars s(str);
  const auto all = [&](void (*change)(char &)) {
    for (std::size_t i = 0; i < s.size(); ++i) change(s[i]);
  };
  switch (mode) {
    case kCaseUpper: all(Upper); break;
    case kCaseLower: all(Lower); break;
    case kCaseWords:
      all(Lower);
      UpperWordStarts(s, IsLetterOrDigit);
      break;
    case kCaseFirstUpper: Upper(s[0]); break;
    case kCaseSentence:
      all(Lower);
      Upper(s[0]);
      break;
    case kCaseAlternating:
      // Even indices become lower case and odd indices upper case, starting with lower.
      for (std::size_t i = 0; i < s.size(); ++i) (i % 2 == 0 ? Lower : Upper)(s[i]);
      break;
    case kCaseTitle:
    case kCaseTitleRoman:
      all(Lower);
      // The first character is upper-cased even if it is not a word character.
      Upper(s[0]);
      UpperWordStarts(s, IsTitleWordByte);
      // This edits the private copy in place, before the single store below.
      if (mode == kCaseTitleRoman) TextUppercaseRomanNumerals(UInt32(s.size()), s.data());
      break;
    default: return;
  }
  s.StoreInto(str);
}

extern "C" SInt32 NumberString(StringPtr dst, SInt32 value, SInt32 widthValue, SInt32 mode, SInt32 offset,
                               SInt32 zeroPad, SInt32 minWidth, SInt32 truncateDst, SInt32 maxLen) {
  char digits[16];
  // Sixteen bytes hold any SInt32 in decimal, sign included.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Chars number(std::string_view(digits, std::size_t(end - digits)));
  if (zeroPad) {
    char widthDigits[16];
    const auto widthEnd = std::to_chars(widthDigits, widthDigits + sizeof widthDigits, widthValue).ptr;
    // The width is the larger of minWidth and the character count of widthValue, including any
    // '-'. For example, 42 with widthValue 1000 gets width 4 and becomes "0042".
    const SInt32 width = std::min<SInt32>(std::max<SInt32>(SInt32(widthEnd - widthDigits), minWidth), kMax);
    if (width > SInt32(number.size())) {
      char zeros[kMax];
      const std::size_t count = std::size_t(width) - number.size();
      std::memset(zeros, '0', count);
      number.Insert(0, std::string_view(zeros, count));
    }
  }
  Str255 numberString;
  number.StoreInto(numberString);
  // truncateSrc is 0, so the number is never cut; if it does not fit and truncateDst is 0, the
  // result is 0. A null dst is also rejected there.
  return InsertAppendString(dst, numberString, mode, truncateDst, 0, offset, maxLen);
}

extern "C" SInt32 TruncateString(StringPtr str, SInt32 mode, SInt32 removeVowels, SInt32 maxLen) {
  if (str == nullptr || (mode != 1 && mode != 2)) return 0;
  Chars s(str);
  if (mode == 1) {
    EightDotThree(s, removeVowels != 0);
  } else {
    if (removeVowels) s.EraseIf(IsVowel);
    // A negative maxLen becomes 0 and empties the string.
    s.Cut(std::size_t(std::clamp<SInt32>(maxLen, 0, kMax)));
  }
  // The comparison is against a fresh copy of str, taken before the store.
  const bool changed = s.view() != Chars(str).view();
  s.StoreInto(str);
  return changed ? 1 : 0;
}

extern "C" SInt32 FindStringExtension(ConstStr255Param str, ConstStr255Param ext) {
  if (str == nullptr || ext == nullptr) return 0;
  return EndsWith(Chars(str), Chars(ext)) ? 1 : 0;
}

extern "C" SInt32 StripStringExtension(StringPtr str, ConstStr255Param ext) {
  if (str == nullptr) return 0;
  Chars s(str);
  const Chars extension(ext);
  if (extension.size() > 0) {
    if (!EndsWith(s, extension)) return 0;
    s.Cut(s.size() - extension.size());
  } else {
    // The search starts at 1 so that a leading dot, as in ".profile", does not strip the string to
    // nothing.
    const std::size_t dot = s.view().find('.', 1);
    if (dot == std::string_view::npos) return 0;
    s.Cut(dot);
  }
  s.StoreInto(str);
  return 1;
}

extern "C" void ReplaceStringPlaceHolders(StringPtr str, ConstStr255Param p1, ConstStr255Param p2,
                                          ConstStr255Param p3, ConstStr255Param p4) {
  if (str == nullptr) return;
  const ConstStr255Param values[] = {p1, p2, p3, p4};
  // This is the Pascal string "^1". Its digit advances once per value, including null ones, so pN
  // always pairs with ^N.
  unsigned char placeholder[3] = {2, '^', '1'};
  for (ConstStr255Param value : values) {
    // Case flag 1 makes the match exact, and all 0 replaces only the first occurrence.
    if (value != nullptr) SearchReplaceString(str, placeholder, value, 0, 1, 0, 0, kMax);
    ++placeholder[2];
  }
}
