/*
 * Implements the in-place edits of text_edit.h. TextByteReplace uses the search kernel FindByte to
 * jump from one match to the next, and TextCopyExcluding filters through a ByteSet.
 * TextReplaceCharacterSet builds a 256-bit membership table from the allowed string. The remaining
 * functions are single passes using memmove, memset or standard algorithms.
 */
#include "lib/text/text_edit.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>

#include "lib/text/ascii.hpp"
#include "lib/text/byte_set.hpp"
#include "lib/text/search_kernels.hpp"

namespace {

using vigil::ascii::Fold;

std::uint8_t *Bytes(char *p) { return reinterpret_cast<std::uint8_t *>(p); }
// Keeps the low 8 bits, so 0x141 gives 0x41.
std::uint8_t LowByte(SInt32 value) { return static_cast<std::uint8_t>(value & 0xFF); }

bool IsRomanLetter(std::uint8_t c) {
  switch (vigil::ascii::ToLower(c)) {
    case 'i': case 'v': case 'x': case 'l': case 'c': case 'd': case 'm': return true;
    default: return false;
  }
}

bool IsWordByte(std::uint8_t c) { return vigil::ascii::IsAlnum(c) || c == '\''; }

}  // namespace

extern "C" UInt32 TextByteReplace(char *text, UInt32 length, SInt32 fromByte, SInt32 toByte, SInt32 replaceAll,
                                  SInt32 ignoreCase, UInt32 *outIndex) {
  if (outIndex) *outIndex = 0;
  if (text == nullptr) return 0;
  // A length of 0 falls back to strlen, so an empty counted text cannot be told apart from a
  // terminated one.
  const std::size_t size = length == 0 ? std::strlen(text) : length;
  const bool caseSensitive = ignoreCase == 0;
  UInt32 count = 0;
  std::size_t from = 0;
  while (from < size) {
    // FindByte returns an offset relative to from, so the absolute index is from + at.
    const std::size_t at = vigil::text::FindByte(Bytes(text) + from, size - from, LowByte(fromByte), caseSensitive);
    if (at == vigil::text::kNotFound) break;
    text[from + at] = static_cast<char>(LowByte(toByte));
    ++count;
    if (outIndex) *outIndex = static_cast<UInt32>(from + at);
    if (!replaceAll) break;
    // Resuming one past the replaced byte prevents matching it again, even when ignoring case
    // makes toByte equal to fromByte.
    from += at + 1;
  }
  return count;
}

extern "C" UInt32 TextCopyExcluding(const char *source, UInt32 sourceLength, char *destination,
                                    UInt32 destinationCapacity, const char *excluded, UInt32 excludedLength,
                                    SInt32 caseSensitive) {
  if (source == nullptr || destination == nullptr) return 0;
  // The excluded set is built once, so each source byte costs one lookup.
  const vigil::text::ByteSet set(excluded, excludedLength, caseSensitive != 0);
  UInt32 written = 0;
  // Writing stops at the capacity; the remaining source bytes are dropped without notice.
  for (UInt32 i = 0; i < sourceLength && written < destinationCapacity; ++i) {
    if (!set.Contains(static_cast<std::uint8_t>(source[i]))) destination[written++] = source[i];
  }
  return written;
}

// The length counts the text after offset: the reading in which the result is
// the new total length and every byte of the text moves up, none is lost.
extern "C" UInt32 TextInsert(char *buffer, UInt32 length, UInt32 offset, UInt32 capacity, const char *insertion,
                             UInt32 insertionLength) {
  if (buffer == nullptr || insertion == nullptr || capacity == 0 || insertionLength == 0) return 0;
  // The sum is taken in 64 bits so that three values near 4G cannot wrap past the capacity check.
  const std::uint64_t total = std::uint64_t{offset} + length + insertionLength;
  if (total > capacity) return 0;
  // The insertion may be part of the buffer itself.
  const std::string added(insertion, insertionLength);
  // The move runs after the insertion is copied into added, because it can overwrite insertion
  // bytes that lie in the buffer at or after offset.
  std::memmove(buffer + offset + insertionLength, buffer + offset, length);
  std::memcpy(buffer + offset, added.data(), insertionLength);
  // For example, offset 3, length 4 and insertion 2 give 9.
  return static_cast<UInt32>(total);
}

extern "C" UInt32 TextReplaceCharacterSet(char *text, UInt32 length, const char *allowed, SInt32 replacement,
                                          UInt32 *outLength) {
  if (text == nullptr) length = 0;
  std::bitset<256> members;
  // A null allowed string leaves the set empty, so every byte is disallowed.
  for (const char *p = allowed; p && *p; ++p) members.set(static_cast<std::uint8_t>(*p));
  const auto disallowed = [&](char c) { return !members.test(static_cast<std::uint8_t>(c)); };
  UInt32 removed = 0;
  if (replacement < 0) {
    // remove_if compacts the allowed bytes forward; the distance from the new end to the old end
    // is the count removed.
    removed = static_cast<UInt32>(text + length - std::remove_if(text, text + length, disallowed));
  } else {
    // Replacing keeps the length, so removed stays 0.
    std::replace_if(text, text + length, disallowed, static_cast<char>(LowByte(replacement)));
  }
  if (outLength) *outLength = length - removed;
  return removed;
}

extern "C" void TextSwapSlashAndColon(char *text, UInt32 length) {
  for (UInt32 i = 0; text && i < length; ++i) {
    if (text[i] == '/') {
      text[i] = ':';
    } else if (text[i] == ':') {
      text[i] = '/';
    }
  }
}

extern "C" void PadText(UInt32 length, char *text, UInt32 width, SInt32 padByte) {
  if (text == nullptr || width <= length) return;
  // The text shifts right first and the front is filled afterwards, for example "42" with width 5
  // and pad '0' gives "00042".
  std::memmove(text + (width - length), text, length);
  std::memset(text, LowByte(padByte), width - length);
}

extern "C" void TextUppercaseRomanNumerals(UInt32 length, char *text) {
  if (text == nullptr) return;
  std::uint8_t *bytes = Bytes(text);
  UInt32 i = 0;
  while (i < length) {
    // Bytes outside words are passed over one at a time.
    if (!IsWordByte(bytes[i])) {
      ++i;
      continue;
    }
    const UInt32 start = i;
    while (i < length && IsWordByte(bytes[i])) ++i;
    // A word is upper-cased only if all its bytes are Roman letters: "civic" becomes "CIVIC",
    // while "x1" stays because '1' is not one of them.
    if (std::all_of(bytes + start, bytes + i, IsRomanLetter)) {
      std::transform(bytes + start, bytes + i, bytes + start, vigil::ascii::ToUpper);
    }
  }
}
