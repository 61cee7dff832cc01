/*
 * Tests that the printf and scanf helpers work on Pascal strings. Output is capped at 253
 * characters with a terminator after them. Scanning works on a copy of the string's characters,
 * and an empty string gives EOF.
 */
#include "lib/format/pstring_printf.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pascal_strings.hpp"

namespace {

using vigil::test::PString;

TEST(PStringPrintF, BoundedTo253Characters) {
  PString dst;
  // The result is the number of characters stored.
  EXPECT_EQ(PStringPrintF(dst.get(), "%s-%03d", "id", 7), 6);
  EXPECT_EQ(dst.str(), "id-007");
  const std::string big(300, 'w');
  EXPECT_EQ(PStringPrintF(dst.get(), "%s", big.c_str()), 253);
  EXPECT_EQ(dst.str(), std::string(253, 'w'));
  EXPECT_EQ(dst.bytes[254], '\0');  // the terminator stays after the characters
  EXPECT_EQ(dst.bytes[255], 0xEE);  // and nothing is written past byte 254
}

TEST(PStringScanF, ScansACopy) {
  int a = 0;
  char word[16];
  // The "%15s" width keeps the word within the 16-byte array.
  EXPECT_EQ(PStringScanF(PString("12 apples").get(), "%d %15s", &a, word), 2);
  EXPECT_EQ(a, 12);
  EXPECT_STREQ(word, "apples");
  EXPECT_EQ(PStringScanF(PString("").get(), "%d", &a), EOF);
}

}  // namespace
