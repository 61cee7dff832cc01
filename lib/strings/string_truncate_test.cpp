/*
 * Runs the truncation cases through both the Pascal and C forms with the same expectation, then
 * checks file-name cutting and the white-space and non-printable cleaners.
 */
#include "lib/strings/string_truncate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/pascal_strings.hpp"

namespace {

using vigil::test::PString;

TEST(Truncate, EndAndMiddle) {
  struct Case {
    const char *str;
    UInt32 maxLen;
    SInt32 mode;
    const char *want;
  } cases[] = {
      {"abcdefgh", 5, kTruncateEnd, "abcd\xC9"},   {"abcdefgh", 5, kTruncateMiddle, "ab\xC9gh"},
      {"abcdefgh", 4, kTruncateMiddle, "ab\xC9h"}, {"abc", 5, kTruncateEnd, "abc"},
      {"abcdef", 1, kTruncateEnd, "a"},            {"abcdef", 1, kTruncateMiddle, "a"},
      {"abcdef", 3, 7, "abc"},                     {"abcdef", 0, kTruncateEnd, ""},
      {"abcdef", 2, kTruncateMiddle, "a\xC9"},
  };
  for (const Case &c : cases) {
    PString p(c.str);
    TruncatePascalString(p.get(), c.maxLen, c.mode);
    EXPECT_EQ(p.str(), c.want) << c.str << " " << c.maxLen;
    // 32 bytes holds the longest case with its terminator.
    char s[32];
    std::strcpy(s, c.str);
    TruncateCString(s, c.maxLen, c.mode);
    EXPECT_STREQ(s, c.want) << c.str << " " << c.maxLen;
  }
}

// Covers an extension kept with a shortened base, cuts at the end, and a name already short
// enough.
TEST(Truncate, FileNames) {
  struct Case {
    const char *name;
    UInt32 maxLen;
    const char *want;
  } cases[] = {
      {"longfilename.txt", 10, "longfi.txt"}, {"abcdefgh.jpeg", 6, "a.jpeg"}, {"ab.jpeg", 5, "ab.jp"},
      {"short.txt", 20, "short.txt"},         {"noextension", 5, "noext"},    {"name.123", 6, "name.1"},
  };
  for (const Case &c : cases) {
    PString p(c.name);
    PStringTruncateFilename(p.get(), c.maxLen);
    EXPECT_EQ(p.str(), c.want) << c.name;
  }
}

TEST(Clean, WhiteSpaceAndNonPrintables) {
  // leading and trailing start from the same text, so each strip shows which end it touches.
  PString both(" \t a b \r\n"), leading("  ab "), trailing("  ab ");
  PStringStripLeadingAndTrailingWhiteSpace(both.get());
  EXPECT_EQ(both.str(), "a b");
  PStringStripLeadingWhiteSpace(leading.get());
  EXPECT_EQ(leading.str(), "ab ");
  PStringStripTrailingWhiteSpace(trailing.get());
  EXPECT_EQ(trailing.str(), "  ab");
  // A string of only white space ends up empty.
  PString blank("   ");
  PStringStripLeadingAndTrailingWhiteSpace(blank.get());
  EXPECT_EQ(blank.str(), "");

  // The split literal keeps 'b' out of the hex escape, which would otherwise take it as another
  // hex digit.
  char strip[] = "a\x01\x02" "b\x7F\xC9";
  StripNonPrintableCharsFromString(strip);
  EXPECT_STREQ(strip, "ab");
  // Replacement keeps the length: the tab and the 0x80 byte each become '?'.
  char replace[] = "a\tb\x80";
  ReplaceNonPrintableCharsInString(replace, '?');
  EXPECT_STREQ(replace, "a?b?");
}

}  // namespace
