/*
 * Reads and writes four-byte versions. ParseNumVersion reads from the front of a text with a
 * TextCursor and reports where it stopped. TextToNumVersion reads a whole measured text into a
 * packed value without masking its parts, and NumVersionToString writes a value back as text. Both
 * readers take digits with DigitRun and stage letters with StageOf.
 */
#include "lib/format/version_text.h"

#include <cstdio>

#include "lib/format/number_text.h"
#include "lib/text/ascii.hpp"
#include "lib/text/text_cursor.hpp"
#include "platform/core/result_codes.h"

namespace {

using vigil::text::TextCursor;

// The value of the digit run at the cursor, read as the platform's decimal
// reader reads it; the cursor moves past the run.
UInt32 DigitRun(TextCursor &c) {
  const char *begin = c.at;
  c.SkipWhile(vigil::ascii::IsDigit);
  return static_cast<UInt32>(DecimalTextToNumber(begin, static_cast<UInt32>(c.at - begin)));
}

// The stage a letter names, or 0.
UInt8 StageOf(std::uint8_t letter) {
  // Case does not matter, so 'B' names beta just as 'b' does.
  switch (vigil::ascii::ToLower(letter)) {
    case 'd': return kVersionDevelopment;
    case 'a': return kVersionAlpha;
    case 'b': return kVersionBeta;
    case 'f': return kVersionFinal;
    default: return 0;
  }
}

}  // namespace

extern "C" void ParseNumVersion(const char *text, UInt32 length, NumVersion *outVersion, const char **outNext,
                                UInt32 *outRemaining) {
  UInt32 major = 0, minor = 0, fix = 0, release = 0;
  UInt8 stage = kVersionFinal;
  TextCursor c(text, length);
  c.SkipSpace();
  major = DigitRun(c);
  // No space is skipped before the first dot, so '3 rest' stops at ' rest'.
  if (!c.AtEnd() && *c.at == '.') {
    ++c.at;
    minor = DigitRun(c);
    c.SkipSpace();
    // Spaces may come before the second dot but not after it. In '2.0 . 5' the fix is 0, and '5'
    // is consumed as an unknown stage letter.
    if (!c.AtEnd() && *c.at == '.') {
      ++c.at;
      fix = DigitRun(c);
    }
    c.SkipSpace();
    if (!c.AtEnd()) {
      const UInt8 named = StageOf(c.Byte());
      // '1.2.3q9' leaves '9'. '1.2 final' reads 'f' as final with release 0 and leaves 'inal'.
      ++c.at;  // consumed whatever it is
      if (named != 0) {
        stage = named;
        release = DigitRun(c);
      }
    }
  }
  if (outVersion) {
    outVersion->majorRev = static_cast<UInt8>(major);
    // The casts keep the low bits. '300.17.1' gives major 300 - 256 = 0x2C, and (17 << 4 | 1) =
    // 0x111 is stored as 0x11.
    outVersion->minorAndBugRev = static_cast<UInt8>((minor << 4) | fix);
    outVersion->stage = stage;
    outVersion->nonRelRev = static_cast<UInt8>(release);
  }
  c.Report(outNext, outRemaining);
}

extern "C" OSStatus TextToNumVersion(const char *text, UInt32 length, UInt32 *outVersion) {
  TextCursor c = TextCursor::Measured(text, length);
  c.SkipSpace();
  if (c.AtEnd() || !vigil::ascii::IsDigit(c.Byte())) return kLibMalformedErr;
  const UInt32 major = DigitRun(c);
  UInt32 minor = 0, fix = 0, release = 0;
  std::uint8_t last = 0;  // the last byte consumed that is not a digit
  if (!c.AtEnd()) {
    // '1-2a1' takes '-' as the separator.
    ++c.at;  // the separator, whatever it is
    minor = DigitRun(c);
  }
  if (!c.AtEnd()) {
    last = vigil::ascii::ToLower(c.Byte());
    ++c.at;
    if (last == '.') {
      fix = DigitRun(c);
      if (!c.AtEnd()) {
        last = vigil::ascii::ToLower(c.Byte());
        ++c.at;
      }
    }
  }
  UInt32 stage = kVersionFinal;
  // 'f' or any other byte leaves the stage final, yet the digits after it are still read as the
  // release: '1.2f5' gives 0x01208005.
  if (last == 'b' || last == 'a' || last == 'd') {
    stage = StageOf(last);
  }
  release = DigitRun(c);
  // No masking is applied. Minor 20 makes (20 << 4) = 0x140, whose top bit lands in the major
  // byte.
  if (outVersion) *outVersion = (major << 24) | (((minor << 4) | fix) << 16) | (stage << 8) | release;
  return noErr;
}

extern "C" char *NumVersionToString(UInt32 version, char *buffer) {
  const unsigned major = version >> 24, minor = (version >> 20) & 0xF, fix = (version >> 16) & 0xF;
  const unsigned stage = (version >> 8) & 0xFF, release = version & 0xFF;
  int n = std::sprintf(buffer, "%u.%u", major, minor);
  // A fix of 0 is left out, so 0x01208000 prints '1.2'.
  if (fix != 0) n += std::sprintf(buffer + n, ".%u", fix);
  // A final stage with release 0, or a stage outside the four, gets no suffix. The longest text,
  // '255.15.15d255', is 13 characters.
  const char letter = stage == kVersionDevelopment ? 'd'
                      : stage == kVersionAlpha     ? 'a'
                      : stage == kVersionBeta      ? 'b'
                      : stage == kVersionFinal && release != 0 ? 'f'
                                                               : 0;
  if (letter) std::sprintf(buffer + n, "%c%u", letter, release);
  return buffer;
}
