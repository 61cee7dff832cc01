/*
 * Tests the hardware-address and IPv4 parsers and writers with table cases and seeded random round
 * trips. Each table row pairs an input text with the expected result and out-values. Outputs are
 * preset to zero or to sentinels before each call, so a failing case also shows that nothing was
 * written. The round-trip tests feed the writers' text back to both parsers, so any change to the
 * written form must still parse the same way.
 */
#include "lib/format/network_addresses.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/result_codes.h"

namespace {

using Address = std::array<UInt8, 6>;

// The first argument becomes the most significant byte, as the header lays out the value: IP(192,
// 168, 1, 10) is 0xC0A8010A.
constexpr UInt32 IP(UInt32 a, UInt32 b, UInt32 c, UInt32 d) { return a << 24 | b << 16 | c << 8 | d; }

// After twelve digits the scan stops without reading further, so the space before "rest" stays
// unread. A ';' after only eight digits is consumed and ends the scan with 0, leaving
// "2b:3c:4d:5e" as the tail.
TEST(HardwareAddresses, ParseTwelveDigits) {
  const struct {
    const char *text;
    SInt32 result;
    Address address;
    const char *rest;
  } cases[] = {
      {"00:1a:2B:3c:4D:5e", 1, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, ""},
      {"  001a2b3c4d5e rest", 1, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, " rest"},
      {"00-1a 2b::3c4d-5e", 1, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, ""},
      {"00:1a:2b", 0, {}, ""},
      {"00:1a;2b:3c:4d:5e", 0, {}, "2b:3c:4d:5e"},
      {"", 0, {}, ""},
  };
  for (const auto &c : cases) {
    // Zero-filled so failing rows, whose expected address is {}, show the output was left alone.
    Address a{};
    const char *next = nullptr;
    UInt32 remaining = 0;
    EXPECT_EQ(ParseIEEE802Address(c.text, UInt32(std::strlen(c.text)), a.data(), &next, &remaining), c.result) << c.text;
    EXPECT_EQ(a, c.address) << c.text;
    EXPECT_STREQ(next, c.rest) << c.text;
    // remaining must equal the length of the tail, so next and remaining describe the same unread
    // bytes.
    EXPECT_EQ(remaining, std::strlen(c.rest)) << c.text;
  }
}

// Groups may have any number of leading zeros as long as the value fits in a byte. Unlike
// ParseIEEE802Address, '.' and a doubled separator are malformed here.
TEST(HardwareAddresses, WholeText) {
  const struct {
    const char *text;
    OSStatus status;
    Address address;
  } cases[] = {
      {"0:1a:2b:3:4d:5e", noErr, {0x00, 0x1A, 0x2B, 0x03, 0x4D, 0x5E}},
      {" 00-1A 2b:3c:4d:5e trailing", noErr, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
      {"00:1a:2b:3c:4d", kLibMalformedErr, {}},
      {"100:1a:2b:3c:4d:5e", kLibRangeErr, {}},
      {"00.1a.2b.3c.4d.5e", kLibMalformedErr, {}},
      {"00::1a:2b:3c:4d:5e", kLibMalformedErr, {}},
      {"00000000000000001:1:2:3:4:5", noErr, {1, 1, 2, 3, 4, 5}},
      {"", kLibMalformedErr, {}},
  };
  for (const auto &c : cases) {
    Address a{};
    // UInt32(-1) as the length means the text is zero-terminated.
    EXPECT_EQ(TextToMACAddress(c.text, UInt32(-1), a.data()), c.status) << c.text;
    EXPECT_EQ(a, c.address) << c.text;
    // A null address must give the same status, since the call then only validates.
    EXPECT_EQ(TextToMACAddress(c.text, UInt32(-1), nullptr), c.status) << c.text;
  }
  // The length bounds the text: the sixth group is cut off.
  EXPECT_EQ(TextToMACAddress("1:2:3:4:5:6", 10, nullptr), kLibMalformedErr);
}

TEST(HardwareAddresses, Writing) {
  const UInt8 a[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  char text[20];
  // The '#' fill shows that the writer adds no terminator after the 17 characters.
  std::memset(text, '#', sizeof text);
  UInt32 length = 0;
  IEEE802AddressToText(a, text, &length);
  EXPECT_EQ(length, 17u);
  EXPECT_EQ(std::string(text, 18), "00:1A:2B:3C:4D:5E#");
  // A null text buffer still reports the length.
  MACAddressToText(a, nullptr, &length);
  EXPECT_EQ(length, 17u);
  EXPECT_STREQ(MACAddressToString(a, text), "00:1A:2B:3C:4D:5E");
}

TEST(HardwareAddresses, RandomAddressesRoundTrip) {
  // The fixed seed makes the 2000 addresses the same on every run.
  std::mt19937 rng(1);
  for (int i = 0; i < 2000; ++i) {
    Address a;
    for (UInt8 &b : a) b = UInt8(rng());
    char text[18];
    MACAddressToString(a.data(), text);
    Address read{}, parsed{};
    // Length 17 leaves out the terminator written by MACAddressToString.
    ASSERT_EQ(TextToMACAddress(text, 17, read.data()), noErr);
    // Null outNext and outRemaining are accepted.
    ASSERT_EQ(ParseIEEE802Address(text, 17, parsed.data(), nullptr, nullptr), 1);
    ASSERT_EQ(read, a);
    ASSERT_EQ(parsed, a);
  }
}

// Holds the four out-values of one parse. Brace initialisation follows the field order: address,
// mask, first host, then port.
struct IPv4 {
  UInt32 address, mask, firstHost;
  UInt16 port;
};

// Worked rows: "/0" gives mask 0 and first host (address AND 0) OR 1 = 1. "/33" and "/x" act as if
// no prefix were given. Port 99999 wraps to 34463 in 16 bits. "0b101/31" gives 5, mask 0xFFFFFFFE
// and first host (5 AND ~1) OR 1 = 5. "16909060" is 0x01020304.
TEST(IPv4Addresses, TextToAddress) {
  const struct {
    const char *text;
    OSStatus status;
    IPv4 expected;
  } cases[] = {
      {"192.168.1.10:8080/24", noErr, {IP(192, 168, 1, 10), IP(255, 255, 255, 0), IP(192, 168, 1, 1), 8080}},
      {"10.0.0.1", noErr, {IP(10, 0, 0, 1), 0, 0, 80}},
      {" 10.0.0.1/32", noErr, {IP(10, 0, 0, 1), 0xFFFFFFFF, IP(10, 0, 0, 1), 80}},
      {"10.0.0.1/0", noErr, {IP(10, 0, 0, 1), 0, 1, 80}},
      {"10.0.0.1/33", noErr, {IP(10, 0, 0, 1), 0, 0, 80}},
      {"10.0.0.1/x", noErr, {IP(10, 0, 0, 1), 0, 0, 80}},
      {"10.0.0.1:99999", noErr, {IP(10, 0, 0, 1), 0, 0, UInt16(99999)}},
      {"0x7f0a", noErr, {IP(0, 0, 127, 10), 0, 0, 80}},
      {"0b101/31", noErr, {5, 0xFFFFFFFE, 5, 80}},
      {"16909060", noErr, {IP(1, 2, 3, 4), 0, 0, 80}},
      {"1.2.3.4garbage", noErr, {IP(1, 2, 3, 4), 0, 0, 80}},
      {"10.0.300.1", kLibRangeErr, {}},
      {"10.0.1", kLibMalformedErr, {}},
      {"10..0.1", kLibMalformedErr, {}},
      {"10.0.0.", kLibMalformedErr, {}},
      {"99999999999.1.1.1", kLibRangeErr, {}},
      {"", kLibMalformedErr, {}},
      {"7", kLibMalformedErr, {}},
  };
  for (const auto &c : cases) {
    // The sentinels 1, 2, 3, 4 reveal any write made on a failing parse.
    IPv4 got{1, 2, 3, 4};
    EXPECT_EQ(TextToIPv4Address(c.text, UInt32(-1), 80, &got.address, &got.port, &got.mask, &got.firstHost), c.status)
        << c.text;
    const IPv4 expected = c.status == noErr ? c.expected : IPv4{1, 2, 3, 4};
    EXPECT_EQ(got.address, expected.address) << c.text;
    EXPECT_EQ(got.port, expected.port) << c.text;
    EXPECT_EQ(got.mask, expected.mask) << c.text;
    EXPECT_EQ(got.firstHost, expected.firstHost) << c.text;
  }
  // The length bounds the text: the fourth group is cut to '1'.
  UInt32 address = 0;
  // A length of 7 cuts "45" down to "4".
  EXPECT_EQ(TextToIPv4Address("1.2.3.45", 7, 0, &address, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(address, IP(1, 2, 3, 4));
}

TEST(IPv4Addresses, InfoForms) {
  const struct {
    const char *text;
    SInt32 result;
    IPv4 expected;
  } cases[] = {
      {"10.0.0.1/0", 1, {IP(10, 0, 0, 1), 0, 1, 0}},
      {"10.0.0.1/33", 1, {IP(10, 0, 0, 1), 0, 0, 0}},
      {"$0a000001", 1, {IP(10, 0, 0, 1), 0, 0, 0}},
      {"#167772161", 1, {IP(10, 0, 0, 1), 0, 0, 0}},
      {"0x0A000001:21", 1, {IP(10, 0, 0, 1), 0, 0, 21}},
      {"10.1.2.3:80:8080/16", 1, {IP(10, 1, 2, 3), IP(255, 255, 0, 0), IP(10, 1, 0, 1), 8080}},
      {"10..0.1", 0, {}},
      {"10.0.256.1", 0, {}},
  };
  for (const auto &c : cases) {
    IPv4 got{1, 2, 3, 4};
    EXPECT_EQ(TextToIPv4Info(c.text, UInt32(std::strlen(c.text)), &got.address, &got.port, &got.mask, &got.firstHost),
              c.result)
        << c.text;
    const IPv4 expected = c.result ? c.expected : IPv4{1, 2, 3, 4};
    EXPECT_EQ(got.address, expected.address) << c.text;
    EXPECT_EQ(got.port, expected.port) << c.text;
    EXPECT_EQ(got.mask, expected.mask) << c.text;
    EXPECT_EQ(got.firstHost, expected.firstHost) << c.text;
  }
  UInt32 address = 0;
  UInt16 port = 0;
  // Length 13 covers the whole text, so the port 631 is read.
  EXPECT_EQ(TextToIPAddress("127.0.0.1:631", 13, &address, &port), 1);
  EXPECT_EQ(address, IP(127, 0, 0, 1));
  EXPECT_EQ(port, 631);
}

TEST(IPv4Addresses, RandomAddressesRoundTrip) {
  std::mt19937 rng(4);
  char text[16];
  EXPECT_STREQ(IPv4AddressToString(IP(192, 168, 1, 10), text), "192.168.1.10");
  for (int i = 0; i < 5000; ++i) {
    const UInt32 address = rng();
    const UInt16 port = UInt16(rng());
    // rng() % 33 gives prefixes from 0 to 32 inclusive.
    const UInt32 bits = rng() % 33;
    const std::string written =
        std::string(IPv4AddressToString(address, text)) + ":" + std::to_string(port) + "/" + std::to_string(bits);
    // The 0 case is kept apart because shifting a 32-bit value by 32 is undefined in C++.
    const UInt32 mask = bits == 0 ? 0 : ~0u << (32 - bits);
    IPv4 got{}, info{};
    ASSERT_EQ(TextToIPv4Address(written.c_str(), UInt32(-1), 0, &got.address, &got.port, &got.mask, &got.firstHost),
              noErr);
    ASSERT_EQ(TextToIPv4Info(written.data(), UInt32(written.size()), &info.address, &info.port, &info.mask,
                             &info.firstHost),
              1);
    // Both parsers must agree on every field of the same written text.
    for (const IPv4 &r : {got, info}) {
      ASSERT_EQ(r.address, address) << written;
      ASSERT_EQ(r.port, port) << written;
      ASSERT_EQ(r.mask, mask) << written;
      ASSERT_EQ(r.firstHost, (address & mask) | 1) << written;
    }
  }
}

}  // namespace
