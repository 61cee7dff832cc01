/*
 * Table-driven tests for the Pascal string commands: search and replace, insert and append,
 * positional and pattern removal, case changes, number formatting, truncation, extensions and
 * placeholders. Each case edits a fresh PString in place, then checks the returned value (where
 * there is one) and the resulting characters. Several cases pass a maxLen or padding above 255,
 * and the result still holds at most 255 characters.
 */
#include "lib/strings/string_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pascal_strings.hpp"

namespace {

using vigil::test::PString;

// A caseFlag of 0 matches 'ABC' as well as 'abc'. The start is counted from 0: start 2 skips the
// '-' at index 1, and start -4 still reaches it. With all set, replacing 'a' by 'aa' on 'aaa'
// under maxLen 4 stops after the first replacement, because the second would make five characters.
// Under maxLen 3 even the first replacement does not fit, so the call returns 0.
TEST(SearchReplaceString, Table) {
  struct Case {
    const char *str, *search, *replace;
    SInt32 start, caseFlag, all, wildcard, maxLen;
    SInt32 result;
    const char *want;
  } cases[] = {
      {"a-b-c", "-", "+", 0, 1, 1, 0, 255, 1, "a+b+c"},
      {"a-b-c", "-", "+", 0, 1, 0, 0, 255, 1, "a+b-c"},
      {"aaa", "a", "aa", 0, 1, 1, 0, 255, 1, "aaaaaa"},
      {"aaa", "a", "aa", 0, 1, 1, 0, 4, 1, "aaaa"},  // the next one would make 5
      {"aaa", "a", "aa", 0, 1, 1, 0, 3, 0, "aaa"},
      {"a-b-c", "-", "+", 2, 1, 1, 0, 255, 1, "a-b+c"},
      {"a-b-c", "-", "+", -4, 1, 0, 0, 255, 1, "a+b-c"},
      {"a-b-c", "-", "+", 6, 1, 1, 0, 255, 0, "a-b-c"},  // start past the end
      {"aXc aYc", "a*c", "Z", 0, 1, 1, 1, 255, 1, "Z Z"},
      {"ABC abc", "abc", "x", 0, 0, 1, 0, 255, 1, "x x"},
      {"ABC abc", "abc", "x", 0, 1, 1, 0, 255, 1, "ABC x"},
      {"", "a", "b", 0, 1, 1, 0, 255, 0, ""},
      {"abc", "", "b", 0, 1, 1, 0, 255, 0, "abc"},
      {"ab", "b", "0123456789", 0, 1, 1, 0, 300, 1, "a0123456789"},
  };
  for (const Case &c : cases) {
    PString str(c.str);
    EXPECT_EQ(SearchReplaceString(str.get(), PString(c.search).get(), PString(c.replace).get(), c.start, c.caseFlag,
                                  c.all, c.wildcard, c.maxLen),
              c.result)
        << c.str << " " << c.search;
    EXPECT_EQ(str.str(), c.want) << c.str << " " << c.search;
  }
  // Each x to yy replacement adds one character, so five replacements take 250 characters to 255.
  // The sixth would go past 255 even though maxLen is 1000. The expected result is therefore 10
  // y's followed by 245 x's.
  PString big(std::string(250, 'x'));
  SearchReplaceString(big.get(), PString("x").get(), PString("yy").get(), 0, 1, 1, 0, 1000);
  EXPECT_EQ(big.str(), std::string(10, 'y') + std::string(245, 'x'));  // never past 255
}

// Mode 1 appends and mode 2 prepends. Modes 3 and 4 insert at the offset, and mode 4 with offset 0
// appends. Mode 7 leaves dst as it is but still returns 1. When the result would pass maxLen,
// truncateDst shortens dst and truncateSrc shortens src itself (see srcAfter). With neither flag
// set, the call returns 0 and changes nothing.
TEST(InsertAppendString, ModesAndLimits) {
  struct Case {
    const char *dst, *src;
    SInt32 mode, truncateDst, truncateSrc, offset, maxLen, result;
    const char *want, *srcAfter;
  } cases[] = {
      {"world", "hello ", 2, 0, 0, 0, 255, 1, "hello world", "hello "},
      {"abcd", "X", 4, 0, 0, 2, 255, 1, "abXcd", "X"},
      {"abcd", "X", 3, 0, 0, 1, 255, 1, "aXbcd", "X"},
      {"abcd", "X", 3, 0, 0, 4, 0, 1, "abcdX", "X"},
      {"abcd", "X", 4, 0, 0, 0, 255, 1, "abcdX", "X"},
      {"abcd", "X", 7, 0, 0, 0, 255, 1, "abcd", "X"},
      {"abcdef", "xyz", 1, 1, 0, 0, 8, 1, "abcdexyz", "xyz"},
      {"abcdef", "xyz", 1, 0, 1, 0, 8, 1, "abcdefxy", "xy"},
      {"abcdef", "xyz", 1, 0, 0, 0, 8, 0, "abcdef", "xyz"},
      {"abcdef", "xyz", 3, 1, 0, 2, 8, 1, "abxyzc", "xyz"},  // the offset counts towards the limit
      {"abc", "X", 3, 0, 0, 5, 255, 0, "abc", "X"},          // offset past the end
      {"ab", "wxyz", 1, 1, 0, 1, 4, 0, "ab", "wxyz"},       // no dst could be short enough
  };
  for (const Case &c : cases) {
    PString dst(c.dst), src(c.src);
    EXPECT_EQ(InsertAppendString(dst.get(), src.get(), c.mode, c.truncateDst, c.truncateSrc, c.offset, c.maxLen),
              c.result)
        << c.dst << " " << c.src << " mode " << c.mode;
    EXPECT_EQ(dst.str(), c.want) << c.dst << " " << c.src << " mode " << c.mode;
    EXPECT_EQ(src.str(), c.srcAfter);
  }
  // Appending ten digits to 250 'd's with truncateSrc cuts src down to the 5 characters that still
  // fit under 255.
  PString full(std::string(250, 'd')), ten("0123456789");
  EXPECT_EQ(InsertAppendString(full.get(), ten.get(), 1, 0, 1, 0, 1000), 1);
  EXPECT_EQ(full.str(), std::string(250, 'd') + "01234");
}

// On 'abcdef', method 2 removes count characters: position 1 from the start, 2 from the end, 3 at
// the offset, and 4 at offset characters before the end. Method 1 removes the pattern, and method
// 3 returns 0. Count 6, an offset past the end, position 4 with offset 0, and position 5 all
// remove nothing.
TEST(RemoveString, PatternsAndPositions) {
  struct Case {
    SInt32 method, count, position, offset;
    const char *pattern;
    SInt32 result;
    const char *want;
  } cases[] = {
      {2, 2, 1, 0, "", 1, "cdef"}, {2, 2, 2, 0, "", 1, "abcd"}, {2, 2, 3, 1, "", 1, "adef"},
      {2, 2, 4, 3, "", 1, "abcf"}, {2, 4, 4, 3, "", 1, "abc"},  {2, 6, 1, 0, "", 0, "abcdef"},
      {2, 2, 3, 9, "", 0, "abcdef"}, {2, 3, 3, 4, "", 1, "abcd"}, {2, 2, 4, 0, "", 0, "abcdef"},
      {2, 2, 5, 0, "", 0, "abcdef"}, {1, 0, 0, 0, "cd", 1, "abef"}, {3, 0, 0, 0, "cd", 0, "abcdef"},
  };
  for (const Case &c : cases) {
    PString str("abcdef");
    EXPECT_EQ(RemoveString(str.get(), PString(c.pattern).get(), c.method, c.count, c.position, c.offset, 1, 1, 0),
              c.result)
        << c.method << " " << c.count << " " << c.position << " " << c.offset;
    EXPECT_EQ(str.str(), c.want) << c.method << " " << c.count << " " << c.position << " " << c.offset;
  }
}

// Mode 1 and mode 5 upper-case; mode 2 lower-cases. Mode 6 capitalizes only the first letter. Mode
// 8 alternates lower and upper. Mode 9 capitalizes after spaces but not after an apostrophe, and
// mode 3 also capitalizes after a hyphen. Modes 4 and 7 leave 'abc' unchanged.
TEST(ChangeStringCase, Modes) {
  struct Case {
    const char *str;
    SInt32 mode;
    const char *want;
  } cases[] = {
      {"hello big world", 9, "Hello Big World"}, {"o'neil", 9, "O'neil"},
      {"abcd", 8, "aBcD"},                       {"mIxEd", 1, "MIXED"},
      {"mIxEd", 2, "mixed"},                     {"hello big-world", 3, "Hello Big-World"},
      {"hELLO", 5, "HELLO"},                     {"hELLO", 6, "Hello"},
      {"louis xiv", 10, "Louis XIV"},            {"caf\x8E \x8E" "t\x8E", 9, "Caf\x8E \x83t\x8E"},
      {"\x8A" "bc", 1, "\x80" "BC"},             {"abc", 4, "abc"},
      {"abc", 7, "abc"},
  };
  for (const Case &c : cases) {
    PString str(c.str);
    ChangeStringCase(str.get(), c.mode);
    EXPECT_EQ(str.str(), c.want) << c.str << " mode " << c.mode;
  }
}

// Mode 1 puts the number after the existing text and mode 2 before it. The lowest SInt32 prints in
// full. With an eighth argument of 1 and maxLen 7, 'abcdef' drops its last character to make room
// for '42'. A pad of 1000 is clipped to 255.
TEST(NumberString, PaddedIntoTheString) {
  PString dst("File ");
  EXPECT_EQ(NumberString(dst.get(), 7, 100, 1, 0, 1, 0, 0, 255), 1);
  EXPECT_EQ(dst.str(), "File 007");
  PString negative("");
  EXPECT_EQ(NumberString(negative.get(), -5, 0, 1, 0, 1, 3, 0, 255), 1);
  EXPECT_EQ(negative.str(), "0-5");
  PString plain("x");
  EXPECT_EQ(NumberString(plain.get(), -2147483647 - 1, 0, 2, 0, 0, 0, 0, 255), 1);
  EXPECT_EQ(plain.str(), "-2147483648x");
  PString tight("abcdef");
  EXPECT_EQ(NumberString(tight.get(), 42, 0, 1, 0, 0, 0, 1, 7), 1);
  EXPECT_EQ(tight.str(), "abcde42");
  PString wide("");
  EXPECT_EQ(NumberString(wide.get(), 1, 0, 1, 0, 1, 1000, 0, 255), 1);
  EXPECT_EQ(wide.str().size(), 255u);
}

// Mode 1 builds a name of at most 8 characters plus a 3-character extension. Spaces go, only the
// last dot stays, and removeVowels strips the base only ('Info Tool' becomes 'nfTl'). Mode 2
// removes vowels and then cuts to maxLen. An input already short enough, or mode 3, returns 0.
TEST(TruncateString, EightDotThreeAndVowels) {
  struct Case {
    const char *str;
    SInt32 mode, removeVowels, maxLen, result;
    const char *want;
  } cases[] = {
      {"Read Me First.txt", 1, 0, 0, 1, "ReadMeFi.txt"}, {"My File.html", 1, 0, 0, 1, "MyFile.htm"},
      {"README", 1, 0, 0, 1, "REA.DME"},                 {"ABC", 1, 0, 0, 0, "ABC"},
      {"cooperation", 2, 1, 5, 1, "cprtn"},              {"abc", 2, 0, 5, 0, "abc"},
      {"a.b.c", 1, 0, 0, 1, "ab.c"},                      {"Info Tool.app", 1, 1, 0, 1, "nfTl.app"},
      {"abc", 3, 0, 1, 0, "abc"},
  };
  for (const Case &c : cases) {
    PString str(c.str);
    EXPECT_EQ(TruncateString(str.get(), c.mode, c.removeVowels, c.maxLen), c.result) << c.str;
    EXPECT_EQ(str.str(), c.want) << c.str;
  }
}

// Extensions match ignoring case, and a name shorter than the extension never matches. With an
// empty extension, the strip cuts from the first dot, though not from a leading one.
TEST(Extensions, FindAndStrip) {
  EXPECT_EQ(FindStringExtension(PString("file.TXT").get(), PString(".txt").get()), 1);
  EXPECT_EQ(FindStringExtension(PString("file.txt").get(), PString(".doc").get()), 0);
  EXPECT_EQ(FindStringExtension(PString("t").get(), PString(".txt").get()), 0);
  PString archive("archive.tar.gz"), profile(".profile"), named("notes.txt"), other("notes.txt");
  EXPECT_EQ(StripStringExtension(archive.get(), PString("").get()), 1);
  EXPECT_EQ(archive.str(), "archive");
  EXPECT_EQ(StripStringExtension(profile.get(), PString("").get()), 0);
  EXPECT_EQ(profile.str(), ".profile");
  EXPECT_EQ(StripStringExtension(named.get(), PString(".TXT").get()), 1);
  EXPECT_EQ(named.str(), "notes");
  EXPECT_EQ(StripStringExtension(other.get(), PString(".doc").get()), 0);
  EXPECT_EQ(other.str(), "notes.txt");
}

// The expected value for the string used as its own value is '^1^1^1'. The null-string call only
// has to return.
TEST(ReplaceStringPlaceHolders, FillsInOrder) {
  PString str("File ^1 of ^2");
  ReplaceStringPlaceHolders(str.get(), PString("3").get(), PString("7").get(), nullptr, nullptr);
  EXPECT_EQ(str.str(), "File 3 of 7");
  PString self("^1^1");
  ReplaceStringPlaceHolders(self.get(), self.get(), nullptr, nullptr, nullptr);  // the value is the string itself
  EXPECT_EQ(self.str(), "^1^1^1");
  ReplaceStringPlaceHolders(nullptr, PString("x").get(), nullptr, nullptr, nullptr);
}

}  // namespace
