/*
 * Checks UTF-8 and answers with a code naming the first fault, and supplies small helpers for
 * UTF-16 unit strings: lengths, backward search, ASCII class tests, bounded append and file-name
 * splitting. UTF8Valid runs the fast check from the transcoding service first, and walks the bytes
 * again with FirstFault only when that check fails. Length turns the terminated-length marker into
 * a count, and LastUnit scans backwards, so the searches and file-name helpers find the last
 * match.
 */
#include "lib/text/unicode_text.h"

#include <algorithm>
#include <cstring>

#include "lib/text/ascii.hpp"
#include "lib/text/text_cursor.hpp"
#include "platform/core/result_codes.h"
#include "platform/text/unicode_transcoding.hpp"

namespace {

using vigil::text::kTerminatedLength;

// The code of the first fault in text that is known not to be valid UTF-8.
OSStatus FirstFault(const std::uint8_t *p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t lead = p[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 can only start overlong two-byte forms.
    if (lead == 0xC0 || lead == 0xC1) return kLibRangeErr;
    // Bytes 80 to BF continue a sequence, and FE and FF never occur, so none of them may lead.
    if (lead <= 0xBF || lead >= 0xFE) return kLibUTF8StartErr;
    if (lead >= 0xF5) return kLibBadValueErr;  // would encode a value above U+10FFFF
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (std::size_t k = 1; k < length; ++k) {
      // The sequence is cut off by the end of the text.
      if (i + k >= n) return kLibMalformedErr;
      const std::uint8_t next = p[i + k];
      if ((next & 0xC0) != 0x80) return kLibUTF8ContinuationErr;
      // These second-byte bounds rule out E0 80–9F (overlong), ED A0–BF (surrogates), F0 80–8F
      // (overlong) and F4 90 and up (above U+10FFFF).
      if (k == 1 && ((lead == 0xE0 && next < 0xA0) || (lead == 0xED && next > 0x9F) ||
                     (lead == 0xF0 && next < 0x90) || (lead == 0xF4 && next > 0x8F))) {
        return kLibBadValueErr;  // overlong, a surrogate, or above U+10FFFF
      }
    }
    i += length;
  }
  return noErr;
}

UInt32 Length(const UInt16 *units, UInt32 count) { return count == kTerminatedLength ? UTF16strlen(units) : count; }

const UInt16 *LastUnit(const UInt16 *units, UInt32 count, UInt16 unit) {
  if (units == nullptr) return nullptr;
  // Scans from the end, so the last match wins; a count of 0 finds nothing.
  for (UInt32 i = count; i > 0; --i) {
    if (units[i - 1] == unit) return units + i - 1;
  }
  return nullptr;
}

}  // namespace

extern "C" OSStatus UTF8Valid(const char *text, UInt32 length) {
  // A null pointer counts as empty text, valid only with length 0.
  if (text == nullptr) return length == 0 ? noErr : paramErr;
  if (length == kTerminatedLength) length = static_cast<UInt32>(std::strlen(text));
  const auto *bytes = reinterpret_cast<const std::uint8_t *>(text);
  if (vigil::text::IsValidUtf8(bytes, length)) return noErr;
  return FirstFault(bytes, length);
}

extern "C" UInt32 UTF16strlen(const UInt16 *units) {
  UInt32 n = 0;
  if (units) {
    while (units[n] != 0) ++n;
  }
  return n;
}

extern "C" UInt32 UTF16strnlen(const UInt16 *units, UInt32 max) {
  UInt32 n = 0;
  if (units) {
    while (n < max && units[n] != 0) ++n;
  }
  return n;
}

extern "C" const UInt16 *UTF16strrchr(const UInt16 *units, UInt32 count, UInt16 unit) {
  return LastUnit(units, Length(units, count), unit);
}

extern "C" const UInt16 *UnicodeReverseCharSearch(const UInt16 *units, UInt32 count, UInt16 unit) {
  return LastUnit(units, count, unit);
}

extern "C" SInt32 UnicodeIsAlpha(UInt16 unit) { return unit < 0x80 && vigil::ascii::IsAlpha(std::uint8_t(unit)); }

extern "C" SInt32 UnicodeIsPrint(UInt16 unit) { return unit >= 0x21 && unit <= 0x7F; }

extern "C" void UnicodeAppend(const UInt16 *source, UInt32 count, UInt32 capacity, UInt16 *destination, UInt32 used,
                              UInt32 *outUsed) {
  // room is 0 once used reaches capacity, so the subtraction cannot wrap. For example, capacity
  // 10, used 8 and count 5 copy 2 units and report 10.
  const UInt32 room = used < capacity ? capacity - used : 0;
  const UInt32 copied = source && destination ? std::min(count, room) : 0;
  if (copied) std::memmove(destination + used, source, copied * sizeof(UInt16));
  if (outUsed) *outUsed = used + copied;
}

extern "C" const UInt16 *UnicodeFindFilenameExtension(const UInt16 *units, UInt32 count, UInt32 *outLength) {
  if (outLength) *outLength = 0;
  const UInt16 *dot = LastUnit(units, count, u'.');
  if (dot == nullptr) return nullptr;
  const UInt32 extensionLength = static_cast<UInt32>(units + count - dot - 1);
  // A trailing dot gives a pointer to the end with length 0; an extension not starting with an
  // ASCII letter gives null.
  if (extensionLength == 0) return units + count;
  if (!UnicodeIsAlpha(dot[1])) return nullptr;
  if (outLength) *outLength = extensionLength;
  return dot + 1;
}

extern "C" void UTF16ParseFilename(const UInt16 *name, UInt32 count, const UInt16 **outBase, UInt32 *outBaseLength,
                                   const UInt16 **outExtension, UInt32 *outExtensionLength) {
  if (!outBase || !outBaseLength || !outExtension || !outExtensionLength) return;
  count = name ? Length(name, count) : 0;
  const UInt16 *dot = LastUnit(name, count, u'.');
  // Splits at the last dot when it ends the name or is followed by neither a digit nor a space.
  // "a.txt" gives "a" and "txt", while "v1.2" stays whole with an empty extension at its end.
  const bool splits = dot && (dot + 1 == name + count || ((dot[1] < u'0' || dot[1] > u'9') && dot[1] != u' '));
  *outBase = name;
  if (splits) {
    *outBaseLength = static_cast<UInt32>(dot - name);
    *outExtension = dot + 1;
    *outExtensionLength = static_cast<UInt32>(name + count - dot - 1);
  } else {
    *outBaseLength = count;
    *outExtension = name + count;
    *outExtensionLength = 0;
  }
}

extern "C" void PStringToUnicodeSimple(ConstStr255Param pascalString, UInt32 capacity, UInt16 *outUnits,
                                       UInt32 *outCount) {
  // Each byte becomes the unit of the same value, with no character mapping, and the count is cut
  // to capacity.
  const UInt32 count = pascalString && outUnits ? std::min<UInt32>(pascalString[0], capacity) : 0;
  for (UInt32 i = 0; i < count; ++i) outUnits[i] = pascalString[i + 1];
  if (outCount) *outCount = count;
}
