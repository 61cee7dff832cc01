/*
 * Narrows counted byte text to drop white space at either end by moving a pointer and a length,
 * never writing the text. A null text is taken as length 0: the leading and stripping routines
 * then return null, and each out-length written is 0. Every out-length is optional through Store.
 */
#include "lib/text/white_space.h"

#include <cstdint>

#include "lib/text/ascii.hpp"

namespace {

// The cast passes bytes above 0x7F as 128 to 255 rather than as negative values.
bool IsSpace(char c) { return vigil::ascii::IsSpace(static_cast<std::uint8_t>(c)); }

UInt32 LeadingSpaces(const char *text, UInt32 length) {
  UInt32 i = 0;
  while (i < length && IsSpace(text[i])) ++i;
  return i;
}

UInt32 LengthWithoutTrailingSpaces(const char *text, UInt32 length) {
  while (length > 0 && IsSpace(text[length - 1])) --length;
  return length;
}

void Store(UInt32 *out, UInt32 value) {
  if (out) *out = value;
}

}  // namespace

extern "C" const char *SkipLeadingWhiteSpace(const char *text, UInt32 length, UInt32 *outLength) {
  if (text == nullptr) length = 0;
  const UInt32 skipped = LeadingSpaces(text, length);
  Store(outLength, length - skipped);
  return text ? text + skipped : nullptr;
}

extern "C" void SkipTrailingWhiteSpace(const char *text, UInt32 length, UInt32 *outLength) {
  Store(outLength, text ? LengthWithoutTrailingSpaces(text, length) : 0);
}

extern "C" const char *RemoveTrailingWhiteSpace(const char *text, UInt32 length, UInt32 *outLength) {
  SkipTrailingWhiteSpace(text, length, outLength);
  return text;
}

extern "C" const char *StripLeadingAndTrailingWhiteSpace(const char *text, UInt32 length, UInt32 *outLength) {
  if (text == nullptr) length = 0;
  const UInt32 skipped = LeadingSpaces(text, length);
  // The trailing pass runs only over what follows the leading spaces: "  ab " skips 2 and keeps
  // length 2; text of spaces only gets length 0.
  Store(outLength, LengthWithoutTrailingSpaces(text + skipped, length - skipped));
  return text ? text + skipped : nullptr;
}
