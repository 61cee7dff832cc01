/*
 * Checks the block searches and comparisons declared in the header against fixed tables, then, in
 * a seeded random run, checks the run wildcard and the one-byte wildcard search against plain
 * recursive and brute-force forms. Fixed cases pin the edges: the pattern fitting exactly at the
 * end, starts at or past the end, null comparisons, and empty or over-long patterns. The random
 * run uses short alphabets with both letter cases, so matches, near misses and case folding all
 * come up often.
 */
#include "lib/strings/text_block_match.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>

#include "tests/support/pascal_strings.hpp"

namespace {

using vigil::test::PString;

// The not-found position as an unsigned value, which is what kTextBlockNotFound (-1) becomes in
// the UInt32 results.
constexpr UInt32 kNone = 0xFFFFFFFFu;

TEST(SearchTextBlock, PositionsAndRefusals) {
  EXPECT_EQ(SearchTextBlock("abcabc", 6, "ca", 2, 0, CompareTextBlock), 2u);
  // "ca" occurs only at 2; from 3 the last place it could start is 4, where the bytes are "bc", so
  // nothing is found.
  EXPECT_EQ(SearchTextBlock("abcabc", 6, "ca", 2, 3, CompareTextBlock), kNone);
  EXPECT_EQ(SearchTextBlock("abcabc", 6, "ca", 2, 6, CompareTextBlock), kNone);
  EXPECT_EQ(SearchTextBlock("abcabc", 6, "bc", 2, 3, CompareTextBlock), 4u);  // fits exactly at the end
  EXPECT_EQ(SearchTextBlock("ab", 2, "abc", 3, 0, CompareTextBlock), kNone);
  // A null comparison gives not found instead of being called.
  EXPECT_EQ(SearchTextBlock("ab", 2, "a", 1, 0, nullptr), kNone);
  EXPECT_EQ(SearchTextBlock("ab", 2, "", 0, 0, CompareTextBlock), kNone);
  // The '*' takes the 'X', so the match starts at 1, not at the 'b'.
  EXPECT_EQ(SearchTextBlock("aXb", 3, "*b", 2, 0, CompareWildcardTextBlock), 1u);
}

// Each row gives the expected result of the exact, ignore-case, wildcard and wildcard-ignore-case
// comparisons over the text's length. '[' and '{' are 0x20 apart like a case pair but are not
// letters, so they must stay unequal. A '*' in the text matches only a '*' or a wildcard in the
// pattern.
TEST(BlockComparisons, Table) {
  struct Case {
    const char *text, *pattern;
    SInt32 exact, ignoreCase, wildcard, wildcardIgnoreCase;
  } cases[] = {
      {"aBc", "AbC", 0, 1, 0, 1}, {"a[", "A{", 0, 0, 0, 0},  {"abc", "a*c", 0, 0, 1, 1},
      {"abc", "a*d", 0, 0, 0, 0}, {"ABC", "a*c", 0, 0, 0, 1}, {"a*c", "a*c", 1, 1, 1, 1},
      {"\xE9", "\xC9", 0, 0, 0, 0},  // only ASCII letters fold
  };
  for (const Case &c : cases) {
    const UInt32 n = UInt32(std::string(c.text).size());
    EXPECT_EQ(CompareTextBlock(c.text, c.pattern, n), c.exact) << c.text << " " << c.pattern;
    EXPECT_EQ(CompareIgnoreCaseTextBlock(c.text, c.pattern, n), c.ignoreCase) << c.text << " " << c.pattern;
    EXPECT_EQ(CompareWildcardTextBlock(c.text, c.pattern, n), c.wildcard) << c.text << " " << c.pattern;
    EXPECT_EQ(CompareWildcardIgnoreCaseTextBlock(c.text, c.pattern, n), c.wildcardIgnoreCase);
    // CompareWildcardText with the flag nonzero must give the exact wildcard result, and with it
    // zero the ignore-case one.
    EXPECT_EQ(CompareWildcardText(c.text, c.pattern, n, 1), c.wildcard);
    EXPECT_EQ(CompareWildcardText(c.text, c.pattern, n, 0), c.wildcardIgnoreCase);
  }
}

TEST(SearchTextTests, ContainsBeginsEndsExactly) {
  const char *hello = "hello";
  EXPECT_EQ(SearchTextContains(hello, 5, "lo", 2, 1), hello + 3);
  EXPECT_EQ(SearchTextContains(hello, 5, "lx", 2, 1), nullptr);
  // The lengths are equal but the last byte differs, so the text holds no occurrence.
  EXPECT_EQ(SearchTextContains("abx", 3, "abc", 3, 1), nullptr);
  const char *abc = "abc";
  EXPECT_EQ(SearchTextIsExactly(abc, 3, "ABC", 3, 0), abc);
  EXPECT_EQ(SearchTextIsExactly(abc, 3, "ABC", 3, 1), nullptr);
  EXPECT_EQ(SearchTextIsExactly(abc, 3, "ab", 2, 1), nullptr);
  const char *file = "file.TXT";
  EXPECT_EQ(SearchTextEndsWith(file, 8, ".txt", 4, 0), file + 4);
  EXPECT_EQ(SearchTextBeginsWith(file, 8, "FILE", 4, 0), file);
  // Only 3 bytes of the text are counted, fewer than the pattern, so nothing is found even though
  // the full string begins with "file".
  EXPECT_EQ(SearchTextBeginsWith(file, 3, "file", 4, 0), nullptr);
  EXPECT_EQ(SearchWildcardText("xxabcx", 6, "a*c", 3, 0, 1), 2u);
  EXPECT_EQ(SearchWildcardText("xxabcx", 6, "A*C", 3, 0, 0), 2u);
  // A lone '*' from start 5 matches the last byte, the final place it fits.
  EXPECT_EQ(SearchWildcardText("xxabcx", 6, "*", 1, 5, 1), 5u);
  EXPECT_EQ(SearchWildcardText("xxabcx", 6, "a*c", 3, 3, 1), kNone);
}

TEST(SearchText, SixteenBitPositionsAndTheFlag) {
  EXPECT_EQ(SearchText("abcABC", 6, "ABC", 3, 0, 1), 3);
  EXPECT_EQ(SearchText("abcABC", 6, "ABC", 3, 0, 0), 0);
  EXPECT_EQ(SearchText("abcABC", 6, "ABC", 3, -5, 0), 0);   // a negative start counts as 0
  // The two texts differ only in the case of letters of the 8-bit set, so the flag zero finds the
  // match at 0.
  EXPECT_EQ(SearchText("caf\x8E", 4, "CAF\x83", 4, 0, 0), 0);  // accented letters fold too
  EXPECT_EQ(SearchText("abc", 3, "abcd", 4, 0, 1), -1);
  // A negative text length gives not found.
  EXPECT_EQ(SearchText("abc", -3, "a", 1, 0, 1), -1);
}

// Each row gives the string, the pattern, the two flags, whether a removal is expected and the
// string left after it. With the wildcard on, "*" removes the first byte and "b*" removes the 'B'
// with the byte after it, so "aBc" becomes "a". An empty string or pattern, or a pattern longer
// than the string, removes nothing.
TEST(RemovePascalString, FourComparisons) {
  struct Case {
    const char *str, *pattern;
    SInt32 caseFlag, wildcard, removed;
    const char *want;
  } cases[] = {
      {"a-b-c", "-", 1, 0, 1, "ab-c"}, {"abc", "*", 1, 1, 1, "bc"},  {"aBc", "b", 1, 0, 0, "aBc"},
      {"aBc", "b", 0, 0, 1, "ac"},     {"aBc", "b*", 0, 1, 1, "a"},  {"", "x", 1, 0, 0, ""},
      {"abc", "", 1, 0, 0, "abc"},     {"ab", "abc", 1, 0, 0, "ab"},
  };
  for (const Case &c : cases) {
    PString str(c.str);
    EXPECT_EQ(RemovePascalString(str.get(), PString(c.pattern).get(), c.caseFlag, c.wildcard), c.removed) << c.str;
    EXPECT_EQ(str.str(), c.want) << c.str;
  }
}

// The whole text must match. "" against "*" still gives 0, because an empty text always fails.
// "abcbc" against "*bc" needs the '*' to take "abc", past the first "bc".
TEST(CompareWildcardBlock, RunWildcard) {
  struct Case {
    const char *text, *pattern;
    SInt32 match;
  } cases[] = {
      {"abc", "a*", 1},  {"abc", "a*c", 1},  {"abc", "*", 1},     {"ac", "a*c", 1},  {"abc", "a*d", 0},
      {"abc", "abc", 1}, {"abc", "ab", 0},   {"", "*", 0},        {"abc", "", 0},    {"aaab", "*a*b", 1},
      {"abcbc", "*bc", 1}, {"abcbd", "a*bc", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CompareWildcardBlock(c.text, UInt32(std::string(c.text).size()), c.pattern,
                                   UInt32(std::string(c.pattern).size())),
              c.match)
        << c.text << " ~ " << c.pattern;
  }
}

// Plain recursive definitions the fast forms must agree with.
bool GlobMatches(const char *t, std::size_t tn, const char *p, std::size_t pn) {
  // An empty pattern matches only an empty text.
  if (pn == 0) return tn == 0;
  // A '*' either matches the empty run (drop the '*') or takes one more text byte and stays in
  // place.
  if (*p == '*') return GlobMatches(t, tn, p + 1, pn - 1) || (tn > 0 && GlobMatches(t + 1, tn - 1, p, pn));
  // Any other pattern byte must equal the text byte exactly, with no case folding.
  return tn > 0 && *t == *p && GlobMatches(t + 1, tn - 1, p + 1, pn - 1);
}

// Brute-force form of SearchWildcardText: try each start in turn and compare byte by byte, with
// '*' matching anything. An empty pattern never matches, because p.size() is part of the loop
// condition.
UInt32 NaiveWildcardSearch(const std::string &t, const std::string &p, UInt32 start, bool caseSensitive) {
  // tolower gets an unsigned byte, as it requires, so high bytes would not pass it a negative
  // value.
  const auto fold = [&](char c) { return caseSensitive ? c : char(std::tolower(static_cast<unsigned char>(c))); };
  for (std::size_t i = start; p.size() && i + p.size() <= t.size(); ++i) {
    bool all = true;
    for (std::size_t k = 0; k < p.size() && all; ++k) all = p[k] == '*' || fold(p[k]) == fold(t[i + k]);
    if (all) return UInt32(i);
  }
  return kNone;
}

// A string of 0 to maxLength bytes, each drawn from the alphabet.
std::string Random(std::mt19937 &rng, std::size_t maxLength, const char *alphabet) {
  std::string s(rng() % (maxLength + 1), ' ');
  for (char &c : s) c = alphabet[rng() % std::strlen(alphabet)];
  return s;
}

// The fixed seed makes every run draw the same texts and patterns, so a failure can be reproduced.
TEST(Wildcards, AgreeWithPlainDefinitions) {
  std::mt19937 rng(63);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = Random(rng, 40, "abAB");
    const std::string pattern = Random(rng, 6, "ab*A");
    const bool glob = GlobMatches(text.data(), text.size(), pattern.data(), pattern.size());
    // CompareWildcardBlock gives 0 for an empty text or pattern even where the recursive
    // definition matches, for example "" with "*", so those cases expect 0.
    ASSERT_EQ(CompareWildcardBlock(text.data(), UInt32(text.size()), pattern.data(), UInt32(pattern.size())),
              (glob && !text.empty() && !pattern.empty()) ? 1 : 0)
        << text << " ~ " << pattern;
    // Starts 0 to 5 often fall at or beyond the end of short texts, which must give not found.
    const UInt32 start = rng() % 6;
    const bool caseSensitive = rng() % 2;
    // The naive search also returns kNone for such starts, so the check agrees in every case.
    ASSERT_EQ(SearchWildcardText(text.data(), UInt32(text.size()), pattern.data(), UInt32(pattern.size()), start,
                                 caseSensitive),
              start < text.size() ? NaiveWildcardSearch(text, pattern, start, caseSensitive) : kNone)
        << text << " ~ " << pattern << " from " << start;
  }
}

}  // namespace
