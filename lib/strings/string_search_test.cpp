/*
 * Checks each search and count routine against fixed answers, usually running the C and Pascal
 * forms on the same inputs, with Pascal arguments and output buffers taken from PString. Cases
 * with caseFlag 1 expect exact byte matches, and cases with caseFlag 0 expect ASCII letters to
 * match across case.
 */
#include "lib/strings/string_search.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pascal_strings.hpp"

namespace {

using vigil::test::PString;

TEST(StringSearch, CharactersAndTails) {
  const char *abc = "abcabc";
  // ch 0 finds the terminator, six bytes in, in both directions.
  EXPECT_EQ(CStringCharSearch(abc, 0, 1), abc + 6);
  EXPECT_EQ(CStringCharReverseSearch(abc, 0, 1), abc + 6);
  EXPECT_EQ(CStringCharSearch(abc, 'B', 0), abc + 1);
  // caseFlag 1 compares exactly, so uppercase 'B' is absent from 'abcabc'.
  EXPECT_EQ(CStringCharSearch(abc, 'B', 1), nullptr);
  EXPECT_EQ(CStringCharReverseSearch(abc, 'b', 1), abc + 4);
  EXPECT_EQ(CStringCharSearch(nullptr, 'b', 1), nullptr);

  // out starts non-empty so that the later empty result shows the failed search cleared it.
  PString out("stale");
  PString str("hello world");
  EXPECT_EQ(PascalStringCharSearch(str.get(), 'o', 1, out.get()), out.get());
  EXPECT_EQ(out.str(), "o world");
  // A reverse search for 'O' with folding finds the 'o' of 'world', leaving 'orld'.
  EXPECT_EQ(PascalStringCharReverseSearch(str.get(), 'O', 0, out.get()), out.get());
  EXPECT_EQ(out.str(), "orld");
  EXPECT_EQ(PascalStringCharSearch(str.get(), 'z', 1, out.get()), nullptr);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(PascalStringCharSearch(str.get(), 'w', 1, str.get()), str.get());  // out may be the subject
  EXPECT_EQ(str.str(), "world");
}

TEST(StringSearch, Strings) {
  PString out;
  PString str("hello world");
  EXPECT_NE(PascalStringStringSearch(str.get(), PString("wor").get(), 1, out.get()), nullptr);
  EXPECT_EQ(out.str(), "world");
  EXPECT_EQ(PascalStringStringSearch(str.get(), PString("wox").get(), 1, out.get()), nullptr);
  EXPECT_EQ(out.str(), "");
  // A pattern longer than the subject cannot match.
  EXPECT_EQ(PascalStringStringSearch(str.get(), PString("hello worlds").get(), 1, out.get()), nullptr);
  EXPECT_NE(PascalStringStringSearch(str.get(), PString("").get(), 1, out.get()), nullptr);
  EXPECT_EQ(out.str(), "hello world");
  const char *mixed = "ABCabc";
  EXPECT_EQ(CStringStringSearch(mixed, "bc", 0), mixed + 1);
  // A case-sensitive search skips 'BC' at 1 and finds 'bc' at 4.
  EXPECT_EQ(CStringStringSearch(mixed, "bc", 1), mixed + 4);
  EXPECT_EQ(CStringStringSearch(mixed, "", 1), mixed);
}

TEST(StringSearch, SetsInBothForms) {
  struct Case {
    const char *str, *set;
    SInt32 caseFlag;
    int firstInSet;  // -1: none
    UInt32 inRun, outRun;
  } cases[] = {
      {"aabxa", "ab", 1, 0, 3, 0},  {"xab", "ab", 1, 1, 0, 1}, {"xyab", "ab", 1, 2, 0, 2},
      {"xyz", "ab", 1, -1, 0, 3},   {"xyz", "", 1, -1, 0, 0},  {"ABc", "ab", 0, 0, 2, 0},
      {"", "ab", 1, -1, 0, 0},
  };
  for (const Case &c : cases) {
    const PString str(c.str), set(c.set);
    const char *found = CStringSetSearch(c.str, c.set, c.caseFlag);
    EXPECT_EQ(found ? int(found - c.str) : -1, c.firstInSet) << c.str << " " << c.set;
    PString out;
    const StringPtr tail = PascalStringSetSearch(str.get(), set.get(), c.caseFlag, out.get());
    // The Pascal form reports no index, so the position is the subject length minus the tail
    // length.
    EXPECT_EQ(tail ? int(str.str().size() - out.str().size()) : -1, c.firstInSet);
    EXPECT_EQ(CStringSetCountSearch(c.str, c.set, c.caseFlag), c.inRun) << c.str << " " << c.set;
    EXPECT_EQ(PascalStringSetCountSearch(str.get(), set.get(), c.caseFlag), c.inRun);
    EXPECT_EQ(CStringNotSetCountSearch(c.str, c.set, c.caseFlag), c.outRun) << c.str << " " << c.set;
    EXPECT_EQ(PascalStringNotSetCountSearch(str.get(), set.get(), c.caseFlag), c.outRun);
  }
  EXPECT_EQ(CStringSetContainsChar("abc", 'B', 0), 1);
  EXPECT_EQ(CStringSetContainsChar("abc", 'B', 1), 0);
  EXPECT_EQ(CStringSetContainsChar("abc", 0, 1), 0);  // the terminator is no member
  // Built from a std::string so that the Pascal set holds an actual 0 byte, which the Pascal form
  // accepts as a member, unlike the C form above.
  EXPECT_EQ(PascalStringSetContainsChar(PString(std::string("a\0", 2)).get(), 0, 1), 1);
}

TEST(StringSearch, Counting) {
  struct Case {
    const char *str, *pattern;
    SInt32 caseFlag;
    UInt32 strings;
  } cases[] = {{"abab", "ab", 1, 2}, {"aaaa", "aa", 1, 2}, {"aaa", "aa", 1, 1}, {"AbaB", "ab", 0, 2},
               {"abc", "", 1, 0},    {"ab", "abc", 1, 0}};
  // Each pattern case runs through both forms with the same expected count, including overlapping
  // candidates ('aaaa' holds two, not three).
  for (const Case &c : cases) {
    EXPECT_EQ(CStringCountStrings(c.str, c.pattern, c.caseFlag), c.strings) << c.str << " " << c.pattern;
    EXPECT_EQ(PascalStringCountStrings(PString(c.str).get(), PString(c.pattern).get(), c.caseFlag), c.strings);
  }
  EXPECT_EQ(CStringCountChars("banana", 'a', 1), 3u);
  EXPECT_EQ(PascalStringCountChars(PString("bAnana").get(), 'a', 0), 3u);
  EXPECT_EQ(CStringSetCharSearch("banana", 'n', 1), 2u);
  // caseFlag 1 makes 'N' differ from every 'n', so the count is 0.
  EXPECT_EQ(PascalStringSetCharSearch(PString("banana").get(), 'N', 1), 0u);
  EXPECT_EQ(CStringCountConsecutiveChars("aaab", 'a', 1), 3u);
  EXPECT_EQ(CStringCountConsecutiveChars("aaa", 'a', 1), 3u);
  EXPECT_EQ(PascalStringCountConsecutiveChars(PString("AaAb").get(), 'a', 0), 3u);
  // When case-sensitive, the leading 'A' already differs from 'a', so the run is empty.
  EXPECT_EQ(PascalStringCountConsecutiveChars(PString("AaAb").get(), 'a', 1), 0u);
}

}  // namespace
