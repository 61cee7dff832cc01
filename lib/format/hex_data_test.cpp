/*
 * Tests the hex data conversions. Read wraps the parser and puts a 0xEE sentinel just past
 * maxBytes to catch writes beyond the limit. It pre-fills the count and remaining with 99 so that
 * stale values show, checks that remaining matches next, and returns the stored bytes and the
 * unread rest. The tables cover digit case, lone digits, space between pairs and the byte cap. A
 * random round trip then feeds the writer's output back to the reader.
 */
#include "lib/format/hex_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct HexRead {
  SInt32 whole;
  std::vector<UInt8> bytes;
  std::string rest;
};

HexRead Read(const std::string &text, UInt32 maxBytes) {
  // Only the extra last byte matters; the parser writes bytes only up to count.
  std::vector<UInt8> buffer(maxBytes + 1, 0xEE);
  UInt32 count = 99, remaining = 99;
  const char *next = nullptr;
  HexRead r;
  r.whole = ParseHexEncodedData(text.data(), UInt32(text.size()), maxBytes, buffer.data(), &count, &next, &remaining);
  EXPECT_EQ(buffer[maxBytes], 0xEE) << "stored past maxBytes";
  EXPECT_EQ(remaining, UInt32(text.data() + text.size() - next));
  r.bytes.assign(buffer.begin(), buffer.begin() + count);
  r.rest.assign(next, remaining);
  return r;
}

// "abc" reads one byte and then consumes the lone 'c', so the rest is empty. White space is
// skipped only before the first pair, so "0a 0b" stops at the space. In "0g" the '0' is consumed
// before 'g' fails.
TEST(HexData, Reading) {
  const struct {
    std::string text;
    UInt32 maxBytes;
    SInt32 whole;
    std::vector<UInt8> bytes;
    std::string rest;
  } cases[] = {
      {" 0aFF", 4, 1, {0x0A, 0xFF}, ""},
      {"abc", 4, 0, {0xAB}, ""},
      {"0a 0b", 4, 0, {0x0A}, " 0b"},
      {"   ", 4, 1, {}, ""},
      {"0102030405", 2, 1, {1, 2}, ""},
      {"01g2", 4, 0, {1}, "g2"},
      {"0g", 4, 0, {}, "g"},
  };
  for (const auto &c : cases) {
    const HexRead r = Read(c.text, c.maxBytes);
    EXPECT_EQ(r.whole, c.whole) << c.text;
    EXPECT_EQ(r.bytes, c.bytes) << c.text;
    EXPECT_EQ(r.rest, c.rest) << c.text;
  }
  UInt32 count = 9;
  // With a null buffer every pair is still read and the text counts as whole, but count is 0.
  EXPECT_EQ(ParseHexEncodedData("0102", 4, 8, nullptr, &count, nullptr, nullptr), 1);
  EXPECT_EQ(count, 0u);
}

TEST(HexData, Writing) {
  const UInt8 data[] = {0xDE, 0xAD};
  char out[8] = "#######";
  UInt32 count = 0;
  // maxChars 3 stops after the high digit of 0xAD. The '#' left behind shows that no terminator is
  // written.
  DataToHexEncodedText(2, data, 3, out, &count);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(std::string(out, 4), "DEA#");
  DataToHexEncodedText(2, data, 100, out, &count);
  EXPECT_EQ(std::string(out, 5), "DEAD#");
  DataToHexEncodedText(2, data, 100, nullptr, &count);
  EXPECT_EQ(count, 0u);
  // Null data counts as zero length.
  DataToHexEncodedText(5, nullptr, 100, out, &count);
  EXPECT_EQ(count, 0u);
}

TEST(HexData, RandomDataRoundTrips) {
  // A fixed seed keeps the run repeatable. Sizes from 0 to 63 include empty data.
  std::mt19937 rng(9);
  for (int i = 0; i < 500; ++i) {
    std::vector<UInt8> data(rng() % 64);
    for (UInt8 &b : data) b = UInt8(rng());
    std::string text(2 * data.size(), '\0');
    UInt32 count = 0;
    DataToHexEncodedText(UInt32(data.size()), data.data(), UInt32(text.size()), text.data(), &count);
    ASSERT_EQ(count, text.size());
    const HexRead r = Read(text, UInt32(data.size()));
    ASSERT_EQ(r.whole, 1);
    ASSERT_EQ(r.bytes, data);
  }
}

}  // namespace
