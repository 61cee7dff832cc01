/*
 * Checks the routines of unicode_text.h against fixed tables and hand-picked cases: the status
 * UTF8Valid gives for the first fault, lengths and reverse searches over 16-bit units, the ASCII
 * letter and printable classes, appending bounded by capacity, finding and splitting filename
 * extensions, and widening Pascal strings. Where a routine takes a count of -1, the test adds the
 * 0 terminator itself. The UTF-8 table prints the bytes of any failing case.
 */
#include "lib/text/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/result_codes.h"

namespace {

using Units = std::vector<UInt16>;

// Copies the units without a terminator, so each test that needs a zero-terminated form pushes the
// 0 itself.
Units U(const std::u16string &s) { return Units(s.begin(), s.end()); }

TEST(UTF8Valid, NamesTheFirstFault) {
  const struct {
    std::string bytes;
    OSStatus status;
  } cases[] = {
      {"abc", noErr},
      {"", noErr},
      {"\xC3\xA9", noErr},
      {"\xF4\x8F\xBF\xBF", noErr},
      {"\xE0\xA0\x80", noErr},
      {"\xC0\x80", kLibRangeErr},
      {"\xC1\xBF", kLibRangeErr},
      {"\xE0\x80\x80", kLibBadValueErr},
      {"\xF0\x8F\xBF\xBF", kLibBadValueErr},
      {"\xED\xA0\x80", kLibBadValueErr},  // an encoded surrogate
      {"\xF4\x90\x80\x80", kLibBadValueErr},  // above U+10FFFF
      {"\xF5\x80\x80\x80", kLibBadValueErr},
      {"\xFC\x84\x80\x80\x80\x80", kLibBadValueErr},
      {"\xC3\x41", kLibUTF8ContinuationErr},
      {"\xE2\x82\x41", kLibUTF8ContinuationErr},
      {"\x80", kLibUTF8StartErr},
      {"ok\xBF", kLibUTF8StartErr},
      {"\xFE", kLibUTF8StartErr},
      {"\xFF", kLibUTF8StartErr},
      {"\xE2\x82", kLibMalformedErr},
      {"\xF0\x9F\x98", kLibMalformedErr},
      {"fine \xE2\x82\xAC then \xC0\xAF", kLibRangeErr},
  };
  // Each case passes its exact byte count, so the empty string is checked as length 0 and never as
  // zero-terminated.
  for (const auto &c : cases) {
    EXPECT_EQ(UTF8Valid(c.bytes.data(), UInt32(c.bytes.size())), c.status) << testing::PrintToString(c.bytes);
  }
  // A length of -1 makes the literal's own terminator end the text.
  EXPECT_EQ(UTF8Valid("caf\xC3\xA9", UInt32(-1)), noErr);
  EXPECT_EQ(UTF8Valid("\xC3\xA9", 1), kLibMalformedErr);  // the length bounds the text
  // A null text with length 0 counts as empty and valid; a null text with a nonzero length is
  // paramErr.
  EXPECT_EQ(UTF8Valid(nullptr, 0), noErr);
  EXPECT_EQ(UTF8Valid(nullptr, 3), paramErr);
}

TEST(UnicodeText, LengthsAndSearches) {
  const Units text = U(u"a.b.c");
  Units terminated = text;
  terminated.push_back(0);
  EXPECT_EQ(UTF16strlen(terminated.data()), 5u);
  // With max 3 the count stops before the terminator; with max 9 the terminator at index 5 ends it
  // first.
  EXPECT_EQ(UTF16strnlen(terminated.data(), 3), 3u);
  EXPECT_EQ(UTF16strnlen(terminated.data(), 9), 5u);
  // With count -1 the search runs to the terminator and finds the last '.' at index 3; with count
  // 3 only "a.b" is searched, so index 1 is found.
  EXPECT_EQ(UTF16strrchr(terminated.data(), UInt32(-1), u'.'), terminated.data() + 3);
  EXPECT_EQ(UTF16strrchr(terminated.data(), 3, u'.'), terminated.data() + 1);
  // The unterminated text needs an explicit count; 'a' is only at index 0, so the reverse search
  // returns the start.
  EXPECT_EQ(UnicodeReverseCharSearch(text.data(), 5, u'x'), nullptr);
  EXPECT_EQ(UnicodeReverseCharSearch(text.data(), 5, u'a'), text.data());
  EXPECT_EQ(UTF16strlen(nullptr), 0u);
}

TEST(UnicodeText, Classes) {
  EXPECT_EQ(UnicodeIsAlpha(u'A'), 1);
  EXPECT_EQ(UnicodeIsAlpha(u'z'), 1);
  EXPECT_EQ(UnicodeIsAlpha(u'\u00E9'), 0);
  // The low byte of this unit is 'A', so the result shows the class looks at the whole unit and
  // not only its low byte.
  EXPECT_EQ(UnicodeIsAlpha(u'A' + 0x100), 0);
  EXPECT_EQ(UnicodeIsPrint(u' '), 0);
  EXPECT_EQ(UnicodeIsPrint(0x7F), 1);
  EXPECT_EQ(UnicodeIsPrint(u'!'), 1);
  EXPECT_EQ(UnicodeIsPrint(0x80), 0);
}

TEST(UnicodeText, AppendStopsAtCapacity) {
  const Units source = U(u"vwxyz");
  // The destination is larger than the capacity and filled with 0xEEEE, so any write at or past
  // index 10 would show.
  Units destination(12, 0xEEEE);
  UInt32 used = 0;
  // used 8 with capacity 10 leaves room for 2 of the 5 units: 'v' and 'w' land at 8 and 9, and
  // *outUsed becomes 10.
  UnicodeAppend(source.data(), 5, 10, destination.data(), 8, &used);
  EXPECT_EQ(used, 10u);
  EXPECT_EQ(destination[8], u'v');
  EXPECT_EQ(destination[9], u'w');
  EXPECT_EQ(destination[10], 0xEEEE);
  // used 11 is already past capacity 10, so nothing is copied and *outUsed stays 11, which is used
  // plus zero.
  UnicodeAppend(source.data(), 5, 10, destination.data(), 11, &used);  // already past capacity
  EXPECT_EQ(used, 11u);
  EXPECT_EQ(destination[11], 0xEEEE);
}

TEST(UnicodeText, FileNameExtensions) {
  const struct {
    std::u16string name;
    bool found;
    std::u16string extension;
  } cases[] = {
      {u"Report.txt", true, u"txt"}, {u"archive.tar.gz", true, u"gz"}, {u"trailing.", true, u""},
      {u"Version 1.5", false, u""},  {u"noext", false, u""},           {u"a.\u00E9t\u00E9", false, u""},
  };
  // "Version 1.5" and "a.été" have no extension because a non-letter follows the '.'; "trailing."
  // gives a non-null, empty extension.
  for (const auto &c : cases) {
    const Units name = U(c.name);
    // Starts at 99 so the test sees the routine write 0 when nothing is found.
    UInt32 length = 99;
    const UInt16 *extension = UnicodeFindFilenameExtension(name.data(), UInt32(name.size()), &length);
    EXPECT_EQ(extension != nullptr, c.found);
    if (extension) {
      EXPECT_EQ(Units(extension, extension + length), U(c.extension));
    } else {
      EXPECT_EQ(length, 0u);
    }
  }
}

TEST(UnicodeText, ParseFilename) {
  const struct {
    std::u16string name;
    UInt32 baseLength;
    std::u16string extension;
  } cases[] = {
      {u"Report.txt", 6, u"txt"}, {u"Version 1.5", 11, u""}, {u"file. txt", 9, u""},
      {u"dot.", 3, u""},          {u".hidden", 0, u"hidden"}, {u"plain", 5, u""},
  };
  for (const auto &c : cases) {
    Units name = U(c.name);
    // The terminator is needed because the call passes count -1.
    name.push_back(0);
    const UInt16 *base = nullptr, *extension = nullptr;
    UInt32 baseLength = 0, extensionLength = 0;
    UTF16ParseFilename(name.data(), UInt32(-1), &base, &baseLength, &extension, &extensionLength);
    EXPECT_EQ(base, name.data());
    EXPECT_EQ(baseLength, c.baseLength);
    EXPECT_EQ(Units(extension, extension + extensionLength), U(c.extension));
    // When there is no extension and the base covers the whole name, the extension must point at
    // the terminator.
    if (c.extension.empty() && c.baseLength == name.size() - 1) {
      EXPECT_EQ(extension, name.data() + name.size() - 1);
    }
  }
  const UInt16 *base = nullptr;
  // Set to 7 so the test sees that nothing is written when an out-parameter is null.
  UInt32 baseLength = 7;
  UTF16ParseFilename(nullptr, 0, &base, &baseLength, nullptr, nullptr);  // an out-parameter missing
  EXPECT_EQ(baseLength, 7u);
}

TEST(UnicodeText, PascalStringsWidenByteForByte) {
  // The length byte 5 is followed by five bytes; 0x8E must widen to 0x008E unchanged.
  const unsigned char pascal[] = {5, 'h', 0x8E, 'l', 'l', 'o'};
  UInt16 units[8] = {};
  UInt32 count = 0;
  // Capacity 3 stops the copy after 'h', 0x8E and 'l'; units[3] keeps its initial 0.
  PStringToUnicodeSimple(pascal, 3, units, &count);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(units[1], 0x8E);
  EXPECT_EQ(units[3], 0);
  // A capacity of 99 exceeds the length byte, so the count is the string's own 5.
  PStringToUnicodeSimple(pascal, 99, units, &count);
  EXPECT_EQ(count, 5u);
}

}  // namespace
