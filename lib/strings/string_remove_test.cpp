/*
 * Tests for the removal functions. Most cases run through ExpectBoth, so the C and Pascal forms
 * must agree on the returned count and on the remaining text. The cases cover single characters,
 * sets and their complements, pattern removal and the place it resumes from, positional deletion,
 * and digit deletion.
 */
#include "lib/strings/string_remove.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/pascal_strings.hpp"

namespace {

using vigil::test::PString;

// Runs a removal on the C and the Pascal form of the same string and checks
// that both give the same count and the same characters.
template <typename COperation, typename PascalOperation>
void ExpectBoth(const char *subject, COperation onC, PascalOperation onPascal, UInt32 count, const char *want) {
  char c[64];
  std::strcpy(c, subject);
  EXPECT_EQ(onC(c), count) << subject;
  EXPECT_STREQ(c, want) << subject;
  PString p(subject);
  EXPECT_EQ(onPascal(p.get()), count) << subject;
  EXPECT_EQ(p.str(), want) << subject;
  // Every byte after the subject's characters must still hold 0xEE. This shows the Pascal edit
  // wrote nothing beyond the characters it started with.
  for (std::size_t i = 1 + std::strlen(subject); i < p.bytes.size(); ++i) ASSERT_EQ(p.bytes[i], 0xEE) << subject;
}

TEST(StringRemove, CharactersAndSets) {
  ExpectBoth("banana", [](char *s) { return CStringRemoveChar(s, 'a', 1, 1); },
             [](StringPtr s) { return PascalStringRemoveChar(s, 'a', 1, 1); }, 3, "bnn");
  ExpectBoth("banana", [](char *s) { return CStringRemoveChar(s, 'a', 1, 0); },
             [](StringPtr s) { return PascalStringRemoveChar(s, 'a', 1, 0); }, 1, "bnana");
  ExpectBoth("BanAna", [](char *s) { return CStringRemoveChar(s, 'a', 0, 1); },
             [](StringPtr s) { return PascalStringRemoveChar(s, 'a', 0, 1); }, 3, "Bnn");
  ExpectBoth("a-b_c-d", [](char *s) { return CStringRemoveSet(s, "-_", 1, 1); },
             [](StringPtr s) { return PascalStringRemoveSet(s, PString("-_").get(), 1, 1); }, 3, "abcd");
  // '-' is named twice but only one '-' goes. Each distinct member removes its first occurrence
  // once, for a total of 2.
  ExpectBoth("a-b_c-d", [](char *s) { return CStringRemoveSet(s, "-_-", 1, 0); },
             [](StringPtr s) { return PascalStringRemoveSet(s, PString("-_-").get(), 1, 0); }, 2, "abc-d");
  ExpectBoth("a1b2", [](char *s) { return CStringRemoveNotSet(s, "0123456789", 1); },
             [](StringPtr s) { return PascalStringRemoveNotSet(s, PString("0123456789").get(), 1); }, 2, "12");
  // Keeping only the members of an empty set drops all three characters.
  ExpectBoth("abc", [](char *s) { return CStringRemoveNotSet(s, "", 1); },
             [](StringPtr s) { return PascalStringRemoveNotSet(s, PString("").get(), 1); }, 3, "");
  char empty[1] = "";
  EXPECT_EQ(CStringRemoveSet(empty, "a", 1, 1), 0u);
  EXPECT_EQ(CStringRemoveChar(nullptr, 'a', 1, 1), 0u);
}

TEST(StringRemove, Strings) {
  ExpectBoth("a--b--c", [](char *s) { return CStringRemoveString(s, "--", 1, 1); },
             [](StringPtr s) { return PascalStringRemoveString(s, PString("--").get(), 1, 1); }, 2, "abc");
  ExpectBoth("a--b--c", [](char *s) { return CStringRemoveString(s, "--", 1, 0); },
             [](StringPtr s) { return PascalStringRemoveString(s, PString("--").get(), 1, 0); }, 1, "ab--c");
  // The search resumes at the place of the last removal: a pattern that the
  // removal brings together from there on goes too, one that starts before
  // it stays.
  ExpectBoth("aabbab", [](char *s) { return CStringRemoveString(s, "ab", 1, 1); },
             [](StringPtr s) { return PascalStringRemoveString(s, PString("ab").get(), 1, 1); }, 2, "ab");
  // The removal at 1 gives 'xab'. The search resumes at 1 and finds the second 'ab' in the same
  // place.
  ExpectBoth("xabab", [](char *s) { return CStringRemoveString(s, "ab", 1, 1); },
             [](StringPtr s) { return PascalStringRemoveString(s, PString("ab").get(), 1, 1); }, 2, "x");
  ExpectBoth("xABy", [](char *s) { return CStringRemoveString(s, "ab", 0, 1); },
             [](StringPtr s) { return PascalStringRemoveString(s, PString("ab").get(), 0, 1); }, 1, "xy");
  ExpectBoth("abc", [](char *s) { return CStringRemoveString(s, "", 1, 1); },
             [](StringPtr s) { return PascalStringRemoveString(s, PString("").get(), 1, 1); }, 0, "abc");
}

TEST(StringRemove, DeleteCharCount) {
  struct Case {
    UInt32 count;
    SInt32 fromStart;
    UInt32 offset;
    UInt32 deleted;
    const char *want;
  } cases[] = {
      {2, 1, 0, 2, "cdef"}, {2, 0, 0, 2, "abcd"}, {2, 1, 1, 2, "adef"}, {2, 0, 3, 2, "abcf"},
      {3, 1, 4, 2, "abcd"},   // more than is there after the offset: clipped
      {7, 1, 0, 0, "abcdef"}, // count above the length
      {1, 1, 6, 0, "abcdef"}, // offset at the end
      {4, 0, 3, 3, "abc"},    // the three characters from three before the end
      {0, 1, 2, 0, "abcdef"},
  };
  for (const Case &c : cases) {
    // In 'abcdef' with fromStart 0 and offset 3, deletion starts at 'd' (6 - 3). Count 2 then
    // leaves 'abcf'. Count 0 deletes nothing and returns 0.
    ExpectBoth("abcdef", [&](char *s) { return CStringDeleteCharCount(s, c.count, c.fromStart, c.offset); },
               [&](StringPtr s) { return PascalStringDeleteCharCount(s, c.count, c.fromStart, c.offset); },
               c.deleted, c.want);
  }
}

// Only the Pascal form has the digit deletions. Each returns how many digits went, and a string
// without digits returns 0 unchanged.
TEST(StringRemove, Numbers) {
  PString all("a1b22c"), leading("12ab"), trailing("ab12"), none("abc");
  EXPECT_EQ(PascalStringDeleteNumbers(all.get()), 3u);
  EXPECT_EQ(all.str(), "abc");
  EXPECT_EQ(PascalStringDeleteLeadingNumbers(leading.get()), 2u);
  EXPECT_EQ(leading.str(), "ab");
  EXPECT_EQ(PascalStringDeleteTrailingNumbers(trailing.get()), 2u);
  EXPECT_EQ(trailing.str(), "ab");
  EXPECT_EQ(PascalStringDeleteNumbers(none.get()), 0u);
  EXPECT_EQ(none.str(), "abc");
}

}  // namespace
