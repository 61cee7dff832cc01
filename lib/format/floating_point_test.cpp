/*
 * Tests the floating-point conversions in three ways: the canonical format with a chosen count of
 * fraction digits, the format record that format is built from, and caller-supplied format strings
 * in both directions. Each canonical case prints a value, compares the text, then parses that text
 * back with the same digit count to confirm the round trip. The failure cases check the result
 * code and that the destination or value stays as it was.
 */
#include "lib/format/floating_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/pascal_strings.hpp"
#include "platform/core/result_codes.h"

namespace {

using vigil::test::PString;

TEST(FloatingPoint, CanonicalFormatRoundTrips) {
  // Trailing zeros vanish, so 3.0 prints as "3". The value -0.0001 rounds to two digits as a plain
  // "0" with no sign. A count of 0 gives the format's maximum of 12 digits.
  struct Case {
    double value;
    SInt16 fractionDigits;
    const char *want;
  } cases[] = {
      {3.25, 2, "3.25"},        {3.0, 2, "3"},           {-0.5, 3, "-0.5"},     {2.0 / 3.0, 4, "0.6667"},
      {1234567.891, 1, "1234567.9"}, {1e10, 2, "10000000000"}, {0.1, 0, "0.1"}, {-0.0001, 2, "0"},
      {1.0 / 3.0, 0, "0.333333333333"},  // 0 asks for 18, the format holds 12
  };
  for (const Case &c : cases) {
    PString dst;
    // ConvertDoubleToString returns its destination, so the first check compares pointers.
    EXPECT_EQ(ConvertDoubleToString(c.value, c.fractionDigits, dst.get()), dst.get());
    EXPECT_EQ(dst.str(), c.want) << c.value;
    // The parsed value is compared with the wanted text read by std::stod, not with c.value,
    // because rounded cases such as "0.6667" cannot return the original.
    EXPECT_NEAR(ConvertStringToDouble(dst.get(), c.fractionDigits), std::stod(c.want), 1e-12) << c.want;
  }
  // NaN overwrites "junk" with an empty string, and text with trailing letters reads as 0.0.
  PString dst("junk");
  ConvertDoubleToString(NAN, 2, dst.get());
  EXPECT_EQ(dst.str(), "");
  EXPECT_EQ(ConvertStringToDouble(PString("12abc").get(), 2), 0.0);
}

TEST(FloatingPoint, CanonicalFormatRecord) {
  NumberFormat format;
  NumberParts parts{};
  // Version starts at -1, so reading 1 proves the call copied the system's table over it.
  parts.version = -1;
  EXPECT_EQ(CreateCannonicalStringFormat(3, &format, &parts), noErr);
  EXPECT_EQ(parts.version, 1);  // the system's table was copied in
  EXPECT_EQ(parts.symbols[kNumberPartDecimalPoint], '.');
  EXPECT_EQ(format.sectionCount, 1);
  EXPECT_EQ(format.sections[0].minIntegerDigits, 1);
  EXPECT_EQ(format.sections[0].maxFractionDigits, 3);
  // A request for 40 digits is capped at the 12 the format holds, and a null parts pointer is
  // accepted.
  EXPECT_EQ(CreateCannonicalStringFormat(40, &format, nullptr), noErr);
  EXPECT_EQ(format.sections[0].maxFractionDigits, 12);
}

TEST(FloatingPoint, CallerFormats) {
  PString dst("keep");
  EXPECT_EQ(FloatingPointValueToString(1234.5, dst.get(), PString("#,##0.00").get()), noErr);
  EXPECT_EQ(dst.str(), "1,234.50");
  EXPECT_EQ(FloatingPointValueToString(-3, dst.get(), PString("0.0;(0.0)").get()), noErr);
  EXPECT_EQ(dst.str(), "(3.0)");
  // A format with no digit placeholders is rejected with paramErr and the previous text stays.
  EXPECT_EQ(FloatingPointValueToString(1, dst.get(), PString("abc").get()), paramErr);
  EXPECT_EQ(dst.str(), "(3.0)");  // unchanged on failure
  EXPECT_EQ(FloatingPointValueToString(1, dst.get(), nullptr), paramErr);
  EXPECT_EQ(FloatingPointValueToString(1e300, dst.get(), PString("0").get()), paramErr);  // over 255 digits

  double value = 99;
  EXPECT_EQ(StringToFloatingPointValue(PString("1,234.50").get(), &value, PString("#,##0.00").get()), noErr);
  EXPECT_EQ(value, 1234.5);
  EXPECT_EQ(StringToFloatingPointValue(PString("(2.5)").get(), &value, PString("0.0;(0.0)").get()), noErr);
  EXPECT_EQ(value, -2.5);
  // A trailing character the format does not allow fails the whole read, and value keeps -2.5.
  EXPECT_EQ(StringToFloatingPointValue(PString("2.5x").get(), &value, PString("0.0").get()), paramErr);
  EXPECT_EQ(value, -2.5);
}

}  // namespace
