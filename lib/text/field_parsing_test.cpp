/*
 * Checks the field parsers against tables of texts and expected results. Five readers that share
 * one signature run through one table, which compares the field, the text from *outNext on and
 * *outRemaining. Further tests cover chaining lines, null arguments, ParseServer,
 * ParseNameDataField and ParseSongTrackInfo. Each row's text is attached to its failure message.
 */
#include "lib/text/field_parsing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using Reader = const char *(*)(const char *, UInt32, UInt32 *, const char **, UInt32 *);

struct Parsed {
  std::string field;
  std::string rest;  // from outNext to the end
  UInt32 remaining;
};

Parsed Read(Reader reader, std::string_view text) {
  // 99 is a sentinel: a reader that never writes length or remaining would leave it behind and
  // fail the checks. next is read without a check, so every reader must set it.
  UInt32 length = 99, remaining = 99;
  const char *next = nullptr;
  const char *field = reader(text.data(), UInt32(text.size()), &length, &next, &remaining);
  EXPECT_GE(field, text.data());
  EXPECT_LE(field + length, text.data() + text.size());
  return {std::string(field, length), std::string(next, text.data() + text.size()), remaining};
}

// Binds '=' as the delimiter so ParsePhrase fits the Reader signature and can share the table.
const char *Phrase(const char *text, UInt32 length, UInt32 *outLength, const char **outNext, UInt32 *outRemaining) {
  return ParsePhrase(text, length, '=', outLength, outNext, outRemaining);
}

TEST(FieldParsing, ReadersGiveTheFieldAndWhereToGoOn) {
  const struct {
    Reader reader;
    std::string_view text, field, rest;
  } cases[] = {
      {ParseWord, "  hello world", "hello", " world"},
      {ParseWord, "   ", "", ""},
      {ParseQuotedWord, " \"two words\" rest", "two words", " rest"},
      {ParseQuotedWord, "'it' s", "it", " s"},
      {ParseQuotedWord, "\"abc", "abc", ""},
      {ParseQuotedWord, "plain word", "plain", " word"},
      {ParseLine, "first\r\nsecond", "first", "\nsecond"},
      {ParseLine, "\n\n  tail  ", "tail  ", ""},
      {ParseCString, std::string_view("ab\0cd", 5), "ab", "cd"},
      {ParseCString, "ab", "ab", ""},
      {Phrase, " key=value", "key", "value"},
      {Phrase, "no delimiter", "no delimiter", ""},
  };
  // The rows show three things: white space after a word is left for the next call, ParseLine
  // consumes only the CR of a CR LF (leaving '\nsecond'), and a phrase's delimiter is consumed ('
  // key=value' leaves 'value').
  for (const auto &c : cases) {
    const Parsed p = Read(c.reader, c.text);
    EXPECT_EQ(p.field, c.field) << c.text;
    EXPECT_EQ(p.rest, c.rest) << c.text;
    EXPECT_EQ(p.remaining, c.rest.size()) << c.text;
  }
}

TEST(FieldParsing, LinesFollowOneAnother) {
  const std::string_view text = "first\r\nsecond";
  const char *next = nullptr;
  UInt32 remaining = 0, length = 0;
  ParseLine(text.data(), UInt32(text.size()), &length, &next, &remaining);
  // The LF left by the first call is skipped as leading white space, so chaining calls on next and
  // remaining walks the text line by line.
  const char *second = ParseLine(next, remaining, &length, &next, &remaining);
  EXPECT_EQ(std::string(second, length), "second");
  EXPECT_EQ(remaining, 0u);
}

TEST(FieldParsing, NullOutParametersAndNullTextAreAccepted) {
  EXPECT_NE(ParseWord("a b", 3, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(ParseWord(nullptr, 5, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(ParseNameDataField(nullptr, 9, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(ParseSongTrackInfo(nullptr, 4, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(FieldParsing, ServerHostAndPort) {
  const struct {
    std::string_view text, host;
    UInt16 port;
    std::string_view rest;
  } cases[] = {
      {"mail.host:25", "mail.host", 25, ""},
      {"mail.host", "mail.host", 65535, ""},
      {"mail.host:", "mail.host", 65535, ":"},
      {" h :70000 x", "h ", UInt16(70000), " x"},
      {"h:x", "h", 0, "x"},
  };
  // ' h :70000 x' gives host 'h ': leading white space is skipped but the space before the ':'
  // stays, and 70000 keeps its low 16 bits, 4464. 'mail.host:' leaves the ':' unread, while 'h:x'
  // consumes it and gives port 0.
  for (const auto &c : cases) {
    const char *host = nullptr, *next = nullptr;
    UInt32 hostLength = 0, remaining = 0;
    // Starting at 1 lets the 'h:x' row show that 0 was actually written.
    UInt16 port = 1;
    const char *result = ParseServer(c.text.data(), UInt32(c.text.size()), &host, &hostLength, &port, &next, &remaining);
    EXPECT_EQ(result, host);
    EXPECT_EQ(std::string_view(host, hostLength), c.host) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
    EXPECT_EQ(std::string_view(next, remaining), c.rest) << c.text;
  }
  // Without outPort nothing after the ':' is read.
  const char *next = nullptr;
  // Without outPort, next stops at the ':'; the literal's terminator lets EXPECT_STREQ read from
  // there.
  ParseServer("h:25", 4, nullptr, nullptr, nullptr, &next, nullptr);
  EXPECT_STREQ(next, ":25");
  EXPECT_EQ(kUnknownPort, 65535);
}

TEST(FieldParsing, NameDataFields) {
  const struct {
    std::string_view text, name, data, rest;
    SInt32 result;
  } cases[] = {
      {"Subject: Hi there\r\nX: y", "Subject", "Hi there", "X: y", 1},
      {"Empty:", "Empty", "", "", 0},
      {"Empty:\r\n  next line", "Empty", "next line", "", 1},
      {"  Name :  data  \n\n  Next", "Name ", "data  ", "Next", 1},
      {"no colon", "no colon", "", "", 0},
  };
  // 'Empty:\r\n  next line' shows that the white space after the colon spans the line break, so
  // the data comes from the next line. The fourth row keeps the space before the colon and the
  // trailing spaces, and skips the blank lines before 'Next'.
  for (const auto &c : cases) {
    const char *name = nullptr, *data = nullptr, *next = nullptr;
    UInt32 nameLength = 0, dataLength = 0, remaining = 0;
    EXPECT_EQ(ParseNameDataField(c.text.data(), UInt32(c.text.size()), &name, &nameLength, &data, &dataLength, &next,
                                 &remaining),
              c.result)
        << c.text;
    EXPECT_EQ(std::string_view(name, nameLength), c.name) << c.text;
    EXPECT_EQ(std::string_view(data, dataLength), c.data) << c.text;
    EXPECT_EQ(std::string_view(next, remaining), c.rest) << c.text;
  }
}

// 'Intro 3 / 12' takes 12 as the track and keeps '3 /' in the title; 'Intro - (3 / 12)' finds no
// track at all.
TEST(FieldParsing, SongTrackInfo) {
  const struct {
    std::string_view text;
    SInt32 result, track, count;
    std::string_view title;
  } cases[] = {
      {"03 - Intro.mp3", 1, 3, -1, "Intro.mp3"},
      {"03/12 Intro", 1, 3, 12, "Intro"},
      {"03 - 12", 1, 3, 12, ""},
      {"_07_title", 1, 7, -1, "title"},
      {"3 / Intro", 1, 3, -1, "Intro"},
      {"Intro 03", 1, 3, -1, "Intro"},
      {"Intro 3/12", 1, 3, 12, "Intro"},
      {"Intro - (3 / 12)", 0, -1, -1, ""},
      {"Intro (3/ 12  ", 1, 3, 12, "Intro ("},
      {"Intro 3 / 12", 1, 12, -1, "Intro 3 /"},
      {"Song /12", 1, 12, -1, "Song /"},
      {"Intro", 0, -1, -1, ""},
      {"", 0, -1, -1, ""},
      {"   ", 0, -1, -1, ""},
  };
  for (const auto &c : cases) {
    // The starting values 0, null and 77 show that track and count get -1 even on failure, while
    // the title is left untouched.
    SInt32 track = 0, count = 0;
    const char *title = nullptr;
    UInt32 titleLength = 77;
    EXPECT_EQ(ParseSongTrackInfo(c.text.data(), UInt32(c.text.size()), &track, &count, &title, &titleLength),
              c.result)
        << c.text;
    EXPECT_EQ(track, c.track) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    if (c.result) {
      EXPECT_EQ(std::string_view(title, titleLength), c.title) << c.text;
    } else {
      EXPECT_EQ(title, nullptr);
      EXPECT_EQ(titleLength, 77u);
    }
  }
}

}  // namespace
