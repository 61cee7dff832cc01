/*
 * Removes characters in place from C strings and Pascal strings: one character, the members of a
 * set, all but the members of a set, a pattern, a counted run at a chosen place, and digits. Each
 * exported function passes a lambda to EditC or EditPascal. These build an Editable view of the
 * characters and their count. The operation shrinks that view through Erase or EraseEvery, and the
 * new size is then written back as a terminator or a length byte. The digit deletions go through
 * DeleteWith instead, which hands the raw characters to the text_delete routines. A null string
 * returns 0 on every path.
 */
#include "lib/strings/string_remove.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "lib/strings/string_chars.hpp"
#include "lib/text/ascii.hpp"
#include "lib/text/byte_set.hpp"
#include "lib/text/search_kernels.hpp"
#include "lib/text/text_delete.h"

namespace {

using vigil::ascii::Fold;
using vigil::strings::Chars;
using vigil::text::ByteSet;

// The characters of a string being edited; edits change size, and the string
// takes its new length (C: a terminator, Pascal: the length byte) afterwards.
struct Editable {
  char *data;
  std::size_t size;
};

template <typename Edit>
UInt32 EditC(char *str, Edit edit) {
  if (str == nullptr) return 0;
  Editable s{str, std::strlen(str)};
  const UInt32 result = edit(s);
  // Edits only ever lower s.size, so the terminator always lands inside the buffer the string
  // already occupied.
  str[s.size] = '\0';
  return result;
}

template <typename Edit>
UInt32 EditPascal(StringPtr str, Edit edit) {
  if (str == nullptr) return 0;
  Editable s{reinterpret_cast<char *>(str + 1), str[0]};
  const UInt32 result = edit(s);
  // The new size is never above the old length byte, so the cast to UInt8 loses nothing.
  str[0] = static_cast<UInt8>(s.size);
  return result;
}

void Erase(Editable &s, std::size_t at, std::size_t count) {
  // Slides the characters after the run left over it. at + count must not exceed s.size.
  std::memmove(s.data + at, s.data + at + count, s.size - at - count);
  s.size -= count;
}

template <typename Unwanted>
UInt32 EraseEvery(Editable &s, Unwanted unwanted) {
  // remove_if packs the survivors to the front in their original order. Whatever lies past kept is
  // dropped by shrinking size.
  const auto kept = std::size_t(std::remove_if(s.data, s.data + s.size, unwanted) - s.data);
  const auto removed = static_cast<UInt32>(s.size - kept);
  s.size = kept;
  return removed;
}

UInt32 RemoveChar(Editable &s, std::uint8_t ch, bool caseSensitive, bool all) {
  // The wanted byte and each character both pass through Fold with the same flag. With caseFlag 0,
  // 'BanAna' therefore loses all three a's.
  const std::uint8_t wanted = Fold(ch, caseSensitive);
  const auto matches = [&](char c) { return Fold(std::uint8_t(c), caseSensitive) == wanted; };
  if (all) return EraseEvery(s, matches);
  const char *found = std::find_if(s.data, s.data + s.size, matches);
  if (found == s.data + s.size) return 0;
  Erase(s, std::size_t(found - s.data), 1);
  return 1;
}

// Each member once, however often the set names it.
UInt32 RemoveSet(Editable &s, Chars set, bool caseSensitive, bool all) {
  const ByteSet members(set.data, UInt32(set.size), caseSensitive);
  if (all) return EraseEvery(s, [&](char c) { return members.Contains(std::uint8_t(c)); });
  // Without all, each distinct member removes only its first occurrence. done is keyed by the
  // folded byte, so '-_-' on 'a-b_c-d' removes one '-' and one '_', giving 2 and 'abc-d'.
  std::bitset<256> done;
  UInt32 removed = 0;
  for (std::size_t i = 0; i < set.size; ++i) {
    const std::uint8_t member = Fold(set.bytes()[i], caseSensitive);
    if (done.test(member)) continue;
    done.set(member);
    removed += RemoveChar(s, member, caseSensitive, false);
  }
  return removed;
}

UInt32 RemoveNotSet(Editable &s, Chars set, bool caseSensitive) {
  const ByteSet members(set.data, UInt32(set.size), caseSensitive);
  // An empty set contains nothing, so every character is dropped.
  return EraseEvery(s, [&](char c) { return !members.Contains(std::uint8_t(c)); });
}

UInt32 RemoveString(Editable &s, Chars pattern, bool caseSensitive, bool all) {
  if (s.size == 0 || pattern.size == 0) return 0;
  UInt32 removals = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = vigil::text::FindPattern(reinterpret_cast<const std::uint8_t *>(s.data) + from,
                                                    s.size - from, pattern.bytes(), pattern.size, caseSensitive);
    if (at == vigil::text::kNotFound) break;
    Erase(s, from + at, pattern.size);
    ++removals;
    // from moves to the removal point, not past it. The characters that shifted in there may form
    // the pattern again, but a match that starts before from is never searched. Example: 'aabbab'
    // with 'ab' is erased at 1 to give 'abab' (from 1), then at 2 to give 'ab' (from 2). Two
    // removals in all.
    from += at;
    if (!all) break;
  }
  return removals;
}

UInt32 DeleteCharCount(Editable &s, UInt32 count, bool fromStart, UInt32 offset) {
  const std::size_t len = s.size;
  // count is compared with the whole length before any clipping. Count 7 on 'abcdef' therefore
  // deletes nothing, even from the start.
  if (len == 0 || count > len || offset >= len) return 0;
  std::size_t at = 0;
  if (fromStart) {
    at = offset;
    count = static_cast<UInt32>(std::min<std::size_t>(count, len - offset));
  } else if (offset == 0) {
    at = len - count;
  } else {
    at = len - offset;  // only the offset characters from there to the end can go
    // Example: 'abcdef' with count 4 and offset 3 gives at = 3 and count clipped to 3, leaving
    // 'abc'.
    count = std::min(count, offset);
  }
  Erase(s, at, count);
  return count;
}

using TextDeletion = UInt32 (*)(char *, UInt32, UInt32 *);

UInt32 DeleteWith(StringPtr str, TextDeletion deletion) {
  if (str == nullptr) return 0;
  // newLength starts at the current length. The length byte changes only when the deletion reports
  // a nonzero count.
  UInt32 newLength = str[0];
  const UInt32 removed = deletion(reinterpret_cast<char *>(str + 1), str[0], &newLength);
  if (removed != 0) str[0] = static_cast<UInt8>(newLength);
  return removed;
}

}  // namespace

extern "C" {

UInt32 CStringRemoveChar(char *str, char ch, SInt32 caseFlag, SInt32 all) {
  // A zero ch returns 0 before str is looked at, so a null str also gets 0 here.
  if (ch == 0) return 0;
  return EditC(str, [&](Editable &s) { return RemoveChar(s, std::uint8_t(ch), caseFlag != 0, all != 0); });
}

UInt32 PascalStringRemoveChar(StringPtr str, UInt8 ch, SInt32 caseFlag, SInt32 all) {
  // There is no zero check here: a 0 byte among a Pascal string's characters is matched like any
  // other.
  return EditPascal(str, [&](Editable &s) { return RemoveChar(s, ch, caseFlag != 0, all != 0); });
}

UInt32 CStringRemoveSet(char *str, const char *set, SInt32 caseFlag, SInt32 all) {
  return EditC(str, [&](Editable &s) { return RemoveSet(s, vigil::strings::OfC(set), caseFlag != 0, all != 0); });
}

UInt32 PascalStringRemoveSet(StringPtr str, ConstStr255Param set, SInt32 caseFlag, SInt32 all) {
  return EditPascal(str,
                    [&](Editable &s) { return RemoveSet(s, vigil::strings::OfPascal(set), caseFlag != 0, all != 0); });
}

UInt32 CStringRemoveNotSet(char *str, const char *set, SInt32 caseFlag) {
  return EditC(str, [&](Editable &s) { return RemoveNotSet(s, vigil::strings::OfC(set), caseFlag != 0); });
}

UInt32 PascalStringRemoveNotSet(StringPtr str, ConstStr255Param set, SInt32 caseFlag) {
  return EditPascal(str, [&](Editable &s) { return RemoveNotSet(s, vigil::strings::OfPascal(set), caseFlag != 0); });
}

UInt32 CStringRemoveString(char *str, const char *pattern, SInt32 caseFlag, SInt32 all) {
  return EditC(str,
               [&](Editable &s) { return RemoveString(s, vigil::strings::OfC(pattern), caseFlag != 0, all != 0); });
}

UInt32 PascalStringRemoveString(StringPtr str, ConstStr255Param pattern, SInt32 caseFlag, SInt32 all) {
  return EditPascal(
      str, [&](Editable &s) { return RemoveString(s, vigil::strings::OfPascal(pattern), caseFlag != 0, all != 0); });
}

UInt32 PascalStringDeleteCharCount(StringPtr str, UInt32 count, SInt32 fromStart, UInt32 offset) {
  return EditPascal(str, [&](Editable &s) { return DeleteCharCount(s, count, fromStart != 0, offset); });
}

UInt32 CStringDeleteCharCount(char *str, UInt32 count, SInt32 fromStart, UInt32 offset) {
  return EditC(str, [&](Editable &s) { return DeleteCharCount(s, count, fromStart != 0, offset); });
}

UInt32 PascalStringDeleteNumbers(StringPtr str) { return DeleteWith(str, TextDeleteNumbers); }
UInt32 PascalStringDeleteLeadingNumbers(StringPtr str) { return DeleteWith(str, TextDeleteLeadingNumbers); }
UInt32 PascalStringDeleteTrailingNumbers(StringPtr str) { return DeleteWith(str, TextDeleteTrailingNumbers); }

}  // extern "C"
