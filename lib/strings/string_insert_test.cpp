/*
 * Tests for inserting into and appending to Pascal and C strings, including the counted and
 * maximum-bounded variants and padding. The Pascal results must never exceed 255 characters. The
 * insert table also checks that nothing past the string's own bytes changes, and the C variant of
 * every row must give the same text.
 */
#include "lib/strings/string_insert.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pascal_strings.hpp"

namespace {

using vigil::test::PString;

TEST(PascalInsert, FollowsThe255Rule) {
  PString dst(std::string(250, 'd'));
  AppendPascalString(dst.get(), PString("0123456789").get());
  EXPECT_EQ(dst.str(), std::string(250, 'd') + "01234");

  PString full(std::string(255, 'f'));
  InsertPascalString(full.get(), PString("xyz").get(), 3);
  EXPECT_EQ(full.str(), std::string(255, 'f'));
  InsertCharIntoPascalString(full.get(), '!', 0);
  AppendCharToPascalString('!', full.get());
  EXPECT_EQ(full.str(), std::string(255, 'f'));

  // Setting the length byte to 254 makes the string 253 'a's plus 'y'; the 'z' lies outside it.
  // Inserting '!' at 253 brings the length to 255.
  PString almost(std::string(253, 'a') + "yz");
  almost.bytes[0] = 254;  // 'a' * 253 + 'y'
  InsertCharIntoPascalString(almost.get(), '!', 253);
  EXPECT_EQ(almost.str(), std::string(253, 'a') + "!y");
}

TEST(PascalInsert, OffsetsAndCounts) {
  struct Case {
    const char *dst;
    const char *src;
    UInt32 offset;
    UInt32 count;
    UInt32 max;
    const char *want;
  } cases[] = {
      {"abc", "XY", 0, 99, 255, "XYabc"},
      {"abc", "XY", 1, 99, 255, "aXYbc"},
      {"hello", "!", 200, 99, 255, "hello!"},     // beyond the end appends
      {"abc", "defgh", 0, 2, 10, "deabc"},        // count 2
      {"abc", "defgh", 0, 99, 5, "deabc"},        // only max - len fits
      {"abcdef", "XY", 0, 99, 4, "abcdef"},       // max below the length: unchanged
      {"abc", "XY", 3, 99, 5, "abcXY"},           // exactly fits
  };
  for (const Case &c : cases) {
    PString dst(c.dst);
    // count caps how much of src is taken, and max caps the whole result. When max is already
    // below dst's length, nothing is inserted.
    InsertMaximumPascalStringCount(dst.get(), PString(c.src).get(), c.offset, c.count, c.max);
    EXPECT_EQ(dst.str(), c.want) << c.dst << " + " << c.src;
    EXPECT_TRUE(dst.TailUntouched());
    char cdst[32];
    std::strcpy(cdst, c.dst);
    InsertMaximumCStringCount(cdst, c.src, c.offset, c.count, c.max);
    EXPECT_STREQ(cdst, c.want) << c.dst << " + " << c.src;
  }
}

TEST(PascalInsert, SelfAppendUsesTheOriginalCharacters) {
  PString s("abc");
  AppendPascalString(s.get(), s.get());
  EXPECT_EQ(s.str(), "abcabc");
  // The source is read as it was before the edit. 'abcabc' inserted at 1 gives 'a' + 'abcabc' +
  // 'bcabc'.
  InsertPascalString(s.get(), s.get(), 1);
  EXPECT_EQ(s.str(), "aabcabcbcabc");
}

TEST(PascalAppend, FamilyOrdersAndLimits) {
  PString dst("ab");
  // Step by step: 'abcd', then 'abcdef', 'abcdefgh' and 'abcdefghij', and finally 'X' inserted at
  // the front.
  AppendPascalStringToPascalString(PString("cd").get(), dst.get());
  AppendPascalStringCount(dst.get(), PString("efgh").get(), 2);
  AppendCStringToPascalString("gh", dst.get());
  PStringAppendText("ijk", 2, dst.get());
  InsertPascalStringCount(dst.get(), PString("XYZ").get(), 0, 1);
  EXPECT_EQ(dst.str(), "Xabcdefghij");

  PString longer("x");
  std::string big(300, 'b');
  AppendCStringToPascalString(big.c_str(), longer.get());
  EXPECT_EQ(longer.bytes[0], 255);
}

TEST(CStringInsert, TailKeepsItsTerminator) {
  char s[32] = "world";
  InsertCString(s, "hello ", 0);
  EXPECT_STREQ(s, "hello world");
  // Offset 99 is past the end, so the single counted '!' is appended.
  InsertCStringCount(s, "!!!", 99, 1);
  EXPECT_STREQ(s, "hello world!");
  InsertCharIntoCString(s, ',', 5);
  EXPECT_STREQ(s, "hello, world!");
  // 'hello, world!' has 13 characters, so under max 15 only '12' of '123456' fits.
  InsertMaximumCString(s, "123456", 0, 15);
  EXPECT_STREQ(s, "12hello, world!");
  AppendCharToCString(s, '?');
  AppendCString(s, "ab");
  AppendCStringCount(s, "cdef", 2);
  EXPECT_STREQ(s, "12hello, world!?abcd");
}

TEST(PascalPad, LeftAndRight) {
  PString s("7");
  PadPascalString(s.get(), 3, '0');
  EXPECT_EQ(s.str(), "007");
  PadPascalString(s.get(), 2, '0');
  EXPECT_EQ(s.str(), "007");
  PadPascalStringToEnd(s.get(), 5, '.');
  EXPECT_EQ(s.str(), "007..");
  PadPascalString(s.get(), 300, ' ');
  EXPECT_EQ(s.bytes[0], 255);
  EXPECT_EQ(s.str().substr(250), "007..");
  PString e("x");
  PadPascalStringToEnd(e.get(), 1000, '-');  // beyond 255: clipped
  EXPECT_EQ(e.str(), "x" + std::string(254, '-'));
  PadPascalString(e.get(), -5, '0');
  EXPECT_EQ(e.bytes[0], 255);
}

}  // namespace
