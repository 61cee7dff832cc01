/*
 * Implements the deletions declared in text_delete.h through three shared helpers. DeleteLeading
 * moves the kept tail to the front with memmove, DeleteTrailing only shortens the reported length,
 * and DeleteEvery compacts kept bytes forward with std::remove_if. Each exported function pairs
 * one helper with a predicate that picks the bytes to drop.
 */
#include "lib/text/text_delete.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "lib/text/ascii.hpp"

namespace {

bool IsDigit(char c) { return vigil::ascii::IsDigit(static_cast<std::uint8_t>(c)); }
bool IsZero(char c) { return c == '0'; }

// Removes the leading run of bytes the predicate accepts, moving the rest down.
template <typename Wanted>
UInt32 DeleteLeading(char *text, UInt32 length, UInt32 *outLength, Wanted wanted) {
  if (text == nullptr || length == 0) return 0;
  // find_if_not gives the first byte the predicate rejects, for example "0012" with IsZero gives
  // removed 2 and leaves "12"; if every byte is accepted, removed equals length and the move
  // copies nothing.
  const auto removed = static_cast<UInt32>(std::find_if_not(text, text + length, wanted) - text);
  // memmove is needed because the source and destination ranges overlap.
  std::memmove(text, text + removed, length - removed);
  if (outLength) *outLength = length - removed;
  return removed;
}

// Cuts off the trailing run the predicate accepts; only the length changes.
template <typename Wanted>
UInt32 DeleteTrailing(const char *text, UInt32 length, UInt32 *outLength, Wanted wanted) {
  if (text == nullptr || length == 0) return 0;
  UInt32 kept = length;
  while (kept > 0 && wanted(text[kept - 1])) --kept;
  if (outLength) *outLength = kept;
  return length - kept;
}

// Has no null check of its own; callers make the range empty instead. remove_if keeps the order of
// the kept bytes, and *outLength is set even when nothing is removed.
template <typename Unwanted>
UInt32 DeleteEvery(char *text, UInt32 length, UInt32 *outLength, Unwanted unwanted) {
  const auto kept = static_cast<UInt32>(std::remove_if(text, text + length, unwanted) - text);
  if (outLength) *outLength = kept;
  return length - kept;
}

bool IsNonStandard(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return !(vigil::ascii::IsAlnum(byte) || c == ' ' || c == '-' || c == '.');
}

}  // namespace

extern "C" UInt32 TextDeleteNumbers(char *text, UInt32 length, UInt32 *outLength) {
  if (text == nullptr || length == 0) return 0;
  return DeleteEvery(text, length, outLength, IsDigit);
}

extern "C" UInt32 TextDeleteLeadingNumbers(char *text, UInt32 length, UInt32 *outLength) {
  return DeleteLeading(text, length, outLength, IsDigit);
}

extern "C" UInt32 TextDeleteTrailingNumbers(char *text, UInt32 length, UInt32 *outLength) {
  return DeleteTrailing(text, length, outLength, IsDigit);
}

extern "C" UInt32 TextDeleteLeadingZeroes(char *text, UInt32 length, UInt32 *outLength) {
  return DeleteLeading(text, length, outLength, IsZero);
}

extern "C" UInt32 TextDeleteTrailingZeroes(char *text, UInt32 length, UInt32 *outLength) {
  return DeleteTrailing(text, length, outLength, IsZero);
}

extern "C" UInt32 TextDeleteNonStandardChars(char *text, UInt32 length, UInt32 *outLength) {
  // A null text becomes an empty range instead of returning early, so *outLength is still set to
  // 0.
  if (text == nullptr) length = 0;
  return DeleteEvery(text, length, outLength, IsNonStandard);
}

extern "C" void TextDeleteFilenameExtension(const char *name, UInt32 length, UInt32 *outLength) {
  if (outLength == nullptr) return;
  if (name == nullptr) length = 0;
  *outLength = length;
  // The reverse search finds the last '.', and last.base() points one past it, for example
  // "a.tar.gz" gives a dot offset of 5.
  const auto last = std::find(std::make_reverse_iterator(name + length), std::make_reverse_iterator(name), '.');
  // base() equal to name means no '.' was found, so the whole length stands.
  if (last.base() == name) return;
  const auto dot = static_cast<UInt32>(last.base() - 1 - name);
  // "my. file" has a space after its dot, so its length is kept whole.
  const bool spaceAfter = std::any_of(name + dot + 1, name + length,
                                      [](char c) { return vigil::ascii::IsSpace(static_cast<std::uint8_t>(c)); });
  if (!spaceAfter) *outLength = dot;
}
