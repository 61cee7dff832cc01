/*
 * Converts between bytes and hexadecimal text, two digits per byte with the high digit first.
 * Parsing walks a TextCursor over the given length. It stops at the first non-digit or at a lone
 * final digit and reports where it stopped through the cursor. Writing emits upper-case digits
 * until maxChars is reached, even when that splits a byte.
 */
#include "lib/format/hex_data.h"

#include "lib/format/digits.hpp"
#include "lib/text/ascii.hpp"
#include "lib/text/text_cursor.hpp"

extern "C" SInt32 ParseHexEncodedData(const char *text, UInt32 length, UInt32 maxBytes, void *outBuffer,
                                      UInt32 *outCount, const char **outNext, UInt32 *outRemaining) {
  using vigil::ascii::HexValue;
  vigil::text::TextCursor c(text, length);
  c.SkipSpace();
  auto *out = static_cast<UInt8 *>(outBuffer);
  UInt32 stored = 0;
  SInt32 whole = 1;
  while (!c.AtEnd()) {
    const int high = HexValue(c.Byte());
    if (high < 0) {
      whole = 0;
      break;
    }
    // The high digit is consumed before the low one is checked, so after a lone last digit outNext
    // points past it.
    ++c.at;
    const int low = c.AtEnd() ? -1 : HexValue(c.Byte());
    if (low < 0) {
      whole = 0;
      break;
    }
    ++c.at;
    // Pairs beyond maxBytes are still read, so the return value covers the whole text. stored
    // counts only bytes actually written, so it stays 0 with a null buffer.
    if (maxBytes > 0) {
      if (out) out[stored++] = static_cast<UInt8>(high << 4 | low);
      --maxBytes;
    }
  }
  if (outCount) *outCount = stored;
  c.Report(outNext, outRemaining);
  return whole;
}

extern "C" void DataToHexEncodedText(UInt32 length, const void *data, UInt32 maxChars, char *outText,
                                     UInt32 *outCount) {
  const auto *bytes = static_cast<const UInt8 *>(data);
  if (bytes == nullptr) length = 0;
  const char *digits = vigil::format::kUpperDigits;
  UInt32 written = 0;
  for (UInt32 i = 0; i < length && written < maxChars; ++i) {
    if (outText) outText[written] = digits[bytes[i] >> 4];
    // Checking after each digit lets an odd maxChars end mid-byte: two bytes with maxChars 3 give
    // "DEA".
    if (++written == maxChars) break;
    if (outText) outText[written] = digits[bytes[i] & 0xF];
    ++written;
  }
  // With no output text the count is 0, even though written advanced.
  if (outCount) *outCount = outText ? written : 0;
}
