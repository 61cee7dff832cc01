/*
 * Tests the number writers against tables and against the C library. The digit writer is read back
 * with strtoull, and byte sizes are checked against printf's "%.2f" with trailing zeros removed,
 * over seeded random values. The output buffers are pre-filled and lengths preset, so a write past
 * the reported length or a missing length write shows up as a mismatch.
 */
#include "lib/format/number_writing.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/result_codes.h"
#include "platform/memory/process_heap.hpp"

namespace {

std::string Text(UInt64 value, bool isSigned, UInt64 base, UInt32 maxLength, bool wide) {
  // Filled with '#' so the byte just after the reported length must still be '#'.
  char out[80];
  std::memset(out, '#', sizeof out);
  // 999 exposes a call that never sets the length.
  UInt32 length = 999;
  if (wide) {
    NumberToText64(value, isSigned, base, maxLength, out, &length);
  } else {
    // The narrow function gets only the low 32 bits of the value and base.
    NumberToText(static_cast<UInt32>(value), isSigned, static_cast<UInt32>(base), maxLength, out, &length);
  }
  EXPECT_EQ(out[length], '#') << "wrote past the length";
  return std::string(out, length);
}

TEST(NumberWriting, DigitsInAnyBase) {
  static const std::string kSixtyFourOnes(64, '1');
  const struct {
    UInt64 value;
    bool isSigned;
    UInt64 base;
    UInt32 maxLength;
    bool wide;
    const char *expected;
  } cases[] = {
      {255, false, 16, 10, false, "FF"},
      {UInt32(-255), true, 16, 10, false, "-FF"},
      {UInt32(-1), false, 16, 10, false, "FFFFFFFF"},
      {123456, false, 10, 3, false, "123"},
      {0, false, 2, 5, false, "0"},
      {0x80000000u, true, 10, 20, false, "-2147483648"},
      {35, false, 36, 5, false, "Z"},
      {UInt32(-5), true, 10, 1, false, "-"},
      {UInt64{1} << 40, false, 10, 20, true, "1099511627776"},
      {UInt64{1} << 63, true, 10, 30, true, "-9223372036854775808"},
      {~UInt64{0}, false, 2, 70, true, kSixtyFourOnes.c_str()},
      {1, false, 1, 10, false, ""},
      {1, false, 37, 10, true, ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Text(c.value, c.isSigned, c.base, c.maxLength, c.wide), c.expected) << c.value << " base " << c.base;
  }
  UInt32 length = 0;
  // A null text pointer still yields the length.
  NumberToText(1234, 0, 10, 10, nullptr, &length);
  EXPECT_EQ(length, 4u);
}

TEST(NumberWriting, DigitsReadBackWithStrtoull) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 2000; ++i) {
    // Shifting by a random amount spreads the values over all magnitudes, so both short and long
    // digit strings occur.
    const UInt64 value = rng() >> (rng() % 64);
    const int base = 2 + int(rng() % 35);
    const std::string text = Text(value, false, UInt64(base), 80, true);
    // strtoull accepts the upper-case letters the writer uses, in every base up to 36.
    EXPECT_EQ(std::strtoull(text.c_str(), nullptr, base), value) << text << " base " << base;
  }
}

TEST(NumberWriting, GroupedDecimals) {
  char buffer[32];
  EXPECT_STREQ(UInt32ToSeparatedString(1234567, buffer), "1,234,567");
  EXPECT_STREQ(UInt32ToSeparatedString(123, buffer), "123");
  EXPECT_STREQ(UInt32ToSeparatedString(1000, buffer), "1,000");
  EXPECT_STREQ(UInt32ToSeparatedString(0, buffer), "0");
  EXPECT_STREQ(SInt32ToSeparatedString(INT32_MIN, buffer), "-2,147,483,648");
  EXPECT_STREQ(SInt32ToSeparatedString(-999, buffer), "-999");
  EXPECT_STREQ(UInt64ToSeparatedString(~UInt64{0}, buffer), "18,446,744,073,709,551,615");
  EXPECT_STREQ(SInt64ToSeparatedString(INT64_MIN, buffer), "-9,223,372,036,854,775,808");
  // INT64_MIN needs exactly the 27 bytes the header gives for the 64-bit forms.
  EXPECT_EQ(std::strlen(SInt64ToSeparatedString(INT64_MIN, buffer)) + 1, 27u);
}

TEST(NumberWriting, DecimalAsUnits) {
  // Twelve units cover the eleven the header asks for.
  UInt16 units[12];
  UInt32 length = 0;
  EXPECT_EQ(UInt32ToUTF16String(42, units, &length), units);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(units[0], u'4');
  EXPECT_EQ(units[1], u'2');
  EXPECT_EQ(units[2], 0);
  UInt32ToUTF16String(4294967295u, units, &length);
  EXPECT_EQ(length, 10u);
  EXPECT_EQ(units[10], 0);
}

TEST(NumberWriting, ByteSizes) {
  const struct {
    UInt64 size;
    const char *expected;
  } cases[] = {
      {0, "0 Bytes"},         {512, "512 Bytes"},         {1023, "1023 Bytes"},
      {1024, "1 KB"},         {1536, "1.5 KB"},           {2048, "2 KB"},
      {1100000, "1.05 MB"},   {1048575, "1024 KB"},       {UInt64{1} << 40, "1 TB"},
      {~UInt64{0}, "16777216 TB"},
  };
  char buffer[32];
  for (const auto &c : cases) EXPECT_STREQ(SizeToFormattedString(c.size, buffer), c.expected) << c.size;
}

// The steps as stated: a single-precision quotient, "%.2f", trailing zeros off.
std::string SizeByPrintf(UInt64 size) {
  const char *units[] = {"Bytes", "KB", "MB", "GB", "TB"};
  int i = 0;
  while (i < 4 && size >= (UInt64{1} << (10 * (i + 1)))) ++i;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", double(float(size) / float(UInt64{1} << (10 * i))));
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // When the whole fraction was zeros, only '.' remains, and it becomes the separating space.
  if (s.back() == '.') s.back() = ' ';
  else s += ' ';
  return s + units[i];
}

TEST(NumberWriting, ByteSizesAgreeWithPrintfOverRandomSizes) {
  std::mt19937_64 rng(11);
  char buffer[32];
  for (int i = 0; i < 20000; ++i) {
    // The same shifting spread as above, over 20000 sizes.
    const UInt64 size = rng() >> (rng() % 64);
    ASSERT_EQ(SizeToFormattedString(size, buffer), SizeByPrintf(size)) << size;
  }
}

TEST(NumberWriting, DecimalCopy) {
  char *copy = nullptr;
  UInt32 length = 0;
  ASSERT_EQ(SInt32ToStringCopy(-5, &copy, &length), noErr);
  EXPECT_STREQ(copy, "-5");
  EXPECT_EQ(length, 2u);
  // The copy is released with free, as the header says.
  std::free(copy);
  ASSERT_EQ(SInt32ToStringCopy(INT32_MIN, &copy, nullptr), noErr);
  EXPECT_STREQ(copy, "-2147483648");
  std::free(copy);
  EXPECT_EQ(SInt32ToStringCopy(1, nullptr, &length), kLibMissingArgErr);
  // Under this heap limit the allocation is expected to fail, and copy must stay null.
  vigil::platform::ScopedHeapBlockLimit ceiling(2);
  copy = nullptr;
  EXPECT_EQ(SInt32ToStringCopy(123, &copy, &length), kLibNoMemoryErr);
  EXPECT_EQ(copy, nullptr);
}

}  // namespace
