/*
 * Takes fields from counted text through a TextCursor: most functions skip leading white space,
 * move to the field's end, and give its start and length. Every function except ParseSongTrackInfo
 * also reports where parsing continues and how many bytes remain, so calls can be chained by
 * feeding those back in as the next text and length. Any out pointer may be null. Besides plain
 * words, quoted words, lines, C strings and delimited phrases, there are parsers for "host:port",
 * for "name: data" lines, and for a track number, an optional track count and a title at either
 * end of a song name.
 */
#include "lib/text/field_parsing.h"

#include <cstdint>

#include "lib/text/ascii.hpp"
#include "lib/text/number_parse.h"
#include "lib/text/text_cursor.hpp"

namespace {

using vigil::ascii::IsDigit;
using vigil::ascii::IsSpace;

using Cursor = vigil::text::TextCursor;


template <typename T>
void Set(T *out, T value) {
  // A null out pointer is skipped, so callers pass null for values they do not want.
  if (out) *out = value;
}

UInt32 Span(const char *begin, const char *end) { return static_cast<UInt32>(end - begin); }

// The field [begin, stop) with parsing going on at next.
const char *Field(const char *begin, const char *stop, const Cursor &next, UInt32 *outLength,
                  const char **outNext, UInt32 *outRemaining) {
  Set(outLength, Span(begin, stop));
  next.Report(outNext, outRemaining);
  return begin;
}

// The decimal digits at the cursor (which stands on a digit) and the cursor after them.
SInt32 DigitRun(Cursor &c) {
  // The cursor moves to wherever ParseDecimalInteger reports the digits ended.
  const char *next = c.end;
  const SInt32 value = ParseDecimalInteger(c.at, c.Remaining(), &next, nullptr);
  c.at = next;
  return value;
}

}  // namespace

// The port reported when the text has no ":port" or the caller gave no place for one.
extern "C" const UInt16 kUnknownPort = 0xFFFF;

// The word runs to the next white space, which is left for the next call. A blank text gives
// length 0 at its end.
extern "C" const char *ParseWord(const char *text, UInt32 length, UInt32 *outWordLength, const char **outNext,
                                 UInt32 *outRemaining) {
  Cursor c(text, length);
  c.SkipSpace();
  const char *begin = c.at;
  c.SkipWhile([](std::uint8_t b) { return !IsSpace(b); });
  return Field(begin, c.at, c, outWordLength, outNext, outRemaining);
}

extern "C" const char *ParseQuotedWord(const char *text, UInt32 length, UInt32 *outWordLength,
                                       const char **outNext, UInt32 *outRemaining) {
  Cursor c(text, length);
  c.SkipSpace();
  // An unquoted word is parsed as a plain word from the first byte after the white space.
  if (c.AtEnd() || (*c.at != '"' && *c.at != '\'')) return ParseWord(c.at, c.Remaining(), outWordLength, outNext, outRemaining);
  const char quote = *c.at++;
  const char *begin = c.at;
  // Stops at the matching quote or at the end, so an unclosed quote takes the rest of the text.
  c.SkipTo(quote, quote);
  const char *stop = c.at;
  // Steps over the closing quote so parsing goes on after it.
  if (!c.AtEnd()) ++c.at;
  return Field(begin, stop, c, outWordLength, outNext, outRemaining);
}

// Stops at CR or LF and consumes that one byte. The LF of a CRLF is left, but the next call's
// SkipSpace passes over it.
extern "C" const char *ParseLine(const char *text, UInt32 length, UInt32 *outLineLength, const char **outNext,
                                 UInt32 *outRemaining) {
  Cursor c(text, length);
  c.SkipSpace();
  const char *begin = c.at;
  c.SkipTo('\r', '\n');
  const char *stop = c.at;
  if (!c.AtEnd()) ++c.at;
  return Field(begin, stop, c, outLineLength, outNext, outRemaining);
}

// Skips no white space: the string starts at text and runs to the first NUL or to length, and the
// NUL is consumed.
extern "C" const char *ParseCString(const char *text, UInt32 length, UInt32 *outStringLength,
                                    const char **outNext, UInt32 *outRemaining) {
  Cursor c(text, length);
  c.SkipTo('\0', '\0');
  const char *stop = c.at;
  if (!c.AtEnd()) ++c.at;
  Field(text, stop, c, outStringLength, outNext, outRemaining);
  return text;
}

extern "C" const char *ParsePhrase(const char *text, UInt32 length, char delimiter, UInt32 *outPhraseLength,
                                   const char **outNext, UInt32 *outRemaining) {
  Cursor c(text, length);
  c.SkipSpace();
  const char *begin = c.at;
  c.SkipTo(delimiter, delimiter);
  const char *stop = c.at;
  if (!c.AtEnd()) ++c.at;
  return Field(begin, stop, c, outPhraseLength, outNext, outRemaining);
}

// "example.com:8080" gives host length 11 and port 8080. Fewer than 2 bytes from the colon means
// no colon or nothing after it, so kUnknownPort is reported and parsing goes on at the colon or
// the end. Otherwise ParseDecimalInteger reports where parsing goes on. The cast keeps only the
// low 16 bits of the parsed value.
extern "C" const char *ParseServer(const char *text, UInt32 length, const char **outHost, UInt32 *outHostLength,
                                   UInt16 *outPort, const char **outNext, UInt32 *outRemaining) {
  Cursor c(text, length);
  c.SkipSpace();
  const char *host = c.at;
  c.SkipTo(':', ':');
  Set(outHost, host);
  Set(outHostLength, Span(host, c.at));
  if (outPort == nullptr || c.Remaining() < 2) {
    Set(outPort, kUnknownPort);
    c.Report(outNext, outRemaining);
    return host;
  }
  *outPort = static_cast<UInt16>(ParseDecimalInteger(c.at + 1, c.Remaining() - 1, outNext, outRemaining));
  return host;
}

// "Name: value" followed by a line end gives the name before the colon and the data up to the line
// end. The closing SkipSpace passes the line end and any white space at the start of the next
// line. Returns 1 only when the data is not empty.
extern "C" SInt32 ParseNameDataField(const char *text, UInt32 length, const char **outName, UInt32 *outNameLength,
                                     const char **outData, UInt32 *outDataLength, const char **outNext,
                                     UInt32 *outRemaining) {
  Cursor c(text, length);
  c.SkipSpace();
  const char *name = c.at;
  c.SkipTo(':', ':');
  Set(outName, name);
  Set(outNameLength, Span(name, c.at));
  if (!c.AtEnd()) {
    ++c.at;
    c.SkipSpace();  // line ends too: an empty data part takes the next line
  }
  const char *data = c.at;
  c.SkipTo('\r', '\n');
  const UInt32 dataLength = Span(data, c.at);
  Set(outData, data);
  Set(outDataLength, dataLength);
  c.SkipSpace();
  c.Report(outNext, outRemaining);
  return dataLength > 0 ? 1 : 0;
}

// Leading form: "3/12. Title" gives track 3, count 12 and title "Title", while "3 - Title" gives
// track 3, count -1 and title "Title". The title then runs to the end of the text. Trailing form:
// "Title 3/12" gives the same numbers, and "Title 7" gives only track 7. The title there begins at
// text itself, with any white space or underscores skipped earlier. White space may follow '/' but
// not come before it. Track and count stay -1 when absent and are always reported. With no numbers
// in either form the result is 0, with no title; otherwise 1, even for an empty title.
extern "C" SInt32 ParseSongTrackInfo(const char *text, UInt32 length, SInt32 *outTrack, SInt32 *outTrackCount,
                                     const char **outTitle, UInt32 *outTitleLength) {
  SInt32 track = -1;
  SInt32 count = -1;
  Cursor c(text, length);
  c.SkipWhile([](std::uint8_t b) { return IsSpace(b) || b == '_'; });
  const char *title = nullptr;
  const char *titleEnd = nullptr;
  if (!c.AtEnd() && IsDigit(c.Byte())) {
    // Leading form: the track first, an optional count, then the title.
    track = DigitRun(c);
    Cursor after = c;
    after.SkipSpace();
    if (!after.AtEnd() && (*after.at == '/' || *after.at == '-')) {
      ++after.at;
      after.SkipSpace();
      if (!after.AtEnd() && IsDigit(after.Byte())) count = DigitRun(after);
      c = after;
    }
    c.SkipWhile([](std::uint8_t b) { return IsSpace(b) || b == '.' || b == '_'; });
    title = c.at;
    titleEnd = c.end;
  } else {
    // Trailing form: the numbers at the end, the title before them.
    const char *begin = text;
    const char *p = c.end;
    while (p != begin && IsSpace(static_cast<std::uint8_t>(p[-1]))) --p;
    if (p != begin && IsDigit(static_cast<std::uint8_t>(p[-1]))) {
      const char *digitsEnd = p;
      while (p != begin && IsDigit(static_cast<std::uint8_t>(p[-1]))) --p;
      const char *numbers = p;
      const SInt32 n = ParseDecimalInteger(p, Span(p, digitsEnd), nullptr, nullptr);
      const char *q = p;
      while (q != begin && IsSpace(static_cast<std::uint8_t>(q[-1]))) --q;
      if (q != begin && q[-1] == '/' && q - 1 != begin && IsDigit(static_cast<std::uint8_t>(q[-2]))) {
        const char *trackEnd = q - 1;
        const char *trackBegin = trackEnd;
        while (trackBegin != begin && IsDigit(static_cast<std::uint8_t>(trackBegin[-1]))) --trackBegin;
        track = ParseDecimalInteger(trackBegin, Span(trackBegin, trackEnd), nullptr, nullptr);
        count = n;
        numbers = trackBegin;
      } else {
        track = n;
      }
      title = begin;
      titleEnd = numbers;
      while (titleEnd != title && IsSpace(static_cast<std::uint8_t>(titleEnd[-1]))) --titleEnd;
    }
  }
  Set(outTrack, track);
  Set(outTrackCount, count);
  if (title == nullptr) return 0;
  Set(outTitle, title);
  Set(outTitleLength, Span(title, titleEnd));
  return 1;
}
