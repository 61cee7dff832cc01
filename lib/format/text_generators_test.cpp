/*
 * Checks each producer through its C interface with gtest. The cases cover the random text's
 * alphabet and bounds, article moving into a second buffer and in place, and the address and
 * version texts. They also cover widening and narrowing in both byte orders and the byte-order
 * choice of SmartUnicodeToASCII. P and SetP convert between Pascal strings and std::string for the
 * expectations.
 */
#include "lib/format/text_generators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/random/random_generators.h"

namespace {

// Reads pascal[0] characters after the length byte.
std::string P(const unsigned char *pascal) { return std::string(reinterpret_cast<const char *>(pascal + 1), pascal[0]); }

// s must have at most 255 characters to fit the length byte.
void SetP(Str255 dst, const std::string &s) {
  dst[0] = UInt8(s.size());
  std::memcpy(dst + 1, s.data(), s.size());
}

TEST(TextGenerators, RandomTextStaysInItsAlphabet) {
  char text[600];
  // The '#' at position 512 shows that nothing, not even a terminator, is written beyond len.
  std::memset(text, '#', sizeof text);
  GenerateRandomText(512, text);
  EXPECT_EQ(text[512], '#');
  for (int i = 0; i < 512; ++i) {
    EXPECT_TRUE((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= '0' && text[i] <= '9')) << int(text[i]);
  }
  // A generator answering only zeros would give 'a' throughout, and the two halves would be equal.
  EXPECT_NE(std::string(text, 256), std::string(text + 256, 256));
  // A zero length must write nothing.
  GenerateRandomText(0, text);
}

TEST(TextGenerators, ArticlesMoveToTheEnd) {
  const struct {
    const char *title, *expected;
  } cases[] = {
      {"The Beatles", "Beatles, The"},
      {"  a Tale of Two Cities ", "Tale of Two Cities, a"},
      {"Another Day", "Another Day"},
      {"The", ", The"},
      {"AN  Apple\t", "Apple, AN"},
      {"  Theory ", "  Theory "},
      {"", ""},
  };
  // Each title is rearranged into a separate buffer and then over itself, and both must give the
  // same text.
  for (const auto &c : cases) {
    char out[64];
    RearrangeArticle(c.title, out);
    EXPECT_STREQ(out, c.expected) << c.title;
    char inPlace[64];
    std::strcpy(inPlace, c.title);
    RearrangeArticle(inPlace, inPlace);
    EXPECT_STREQ(inPlace, c.expected) << c.title;
  }
  Str255 title;
  SetP(title, "An Apple");
  PStringRearrangeArticle(title);
  EXPECT_EQ(P(title), "Apple, An");
  // The 255 characters are cut to 254, 'the ' plus 250 x, which becomes 250 x plus ', the', again
  // 255 characters.
  SetP(title, "the " + std::string(251, 'x'));  // a full string loses its last character first
  PStringRearrangeArticle(title);
  EXPECT_EQ(P(title), std::string(250, 'x') + ", the");
}

TEST(TextGenerators, AddressAndVersionTexts) {
  Str255 p;
  IPAddressToString(0xC0A80001, p);
  EXPECT_EQ(P(p), "192.168.0.1");
  char c[32];
  EXPECT_EQ(IPAddressToCString(0, c), 7);
  EXPECT_STREQ(c, "0.0.0.0");
  const UInt8 mac[6] = {0x00, 0x0A, 0x95, 0x9D, 0x68, 0x16};
  EXPECT_EQ(MACAddressToCString(mac, c), 17);
  EXPECT_STREQ(c, "00:0A:95:9D:68:16");
  SetP(p, "10.1.2.3:8080");
  UInt32 address = 0;
  UInt16 port = 0;
  EXPECT_EQ(StringToIPAddress(p, &address, &port), 1);
  EXPECT_EQ(address, 0x0A010203u);
  EXPECT_EQ(port, 8080);
  // An empty part between the dots makes the read fail.
  SetP(p, "10..2.3");
  EXPECT_EQ(StringToIPAddress(p, &address, &port), 0);
  // A final stage with release 0 gets no suffix ('1.0'), while development shows its release even
  // when it is 0 ('1.0d0'). Major 0x10 prints as 16.
  const struct {
    UInt32 version;
    const char *text;
  } versions[] = {{0x01008000, "1.0"}, {0x01108000, "1.1"},   {0x01118000, "1.1.1"}, {0x02006003, "2.0b3"},
                  {0x02008001, "2.0f1"}, {0x01002000, "1.0d0"}, {0x10008000, "16.0"}};
  for (const auto &v : versions) {
    NumVersionToPascalString(v.version, p);
    EXPECT_EQ(P(p), v.text);
  }
}

TEST(TextGenerators, WideningAndNarrowingInEitherOrder) {
  UInt16 unit[2];
  const UInt8 a[] = {'A', 'b'};
  // Big-endian puts the zero byte first, so 'A' is stored as 00 41.
  ASCIIToUnicode(a, 2, unit, 1);
  const auto *bytes = reinterpret_cast<const UInt8 *>(unit);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0x41);
  UInt8 back[2] = {};
  UnicodeToASCII(unit, 2, back, 1);
  EXPECT_EQ(std::memcmp(back, a, 2), 0);
  ASCIIToUnicode(a, 2, unit, 0);
  EXPECT_EQ(bytes[0], 0x41);
  EXPECT_EQ(bytes[1], 0x00);
  UnicodeToASCII(unit, 2, back, 0);
  EXPECT_EQ(std::memcmp(back, a, 2), 0);

  const UInt8 big[] = {0x00, 0x48, 0x00, 0x69};
  const UInt8 little[] = {0x48, 0x00, 0x69, 0x00};
  UInt16 units[2];
  // This is 'Hi' in both orders. Read big-endian, both units of big are printable and neither unit
  // of little is.
  std::memcpy(units, big, 4);
  EXPECT_EQ(IsUnicodeBigEndian(2, units), 1);
  std::memcpy(units, little, 4);
  EXPECT_EQ(IsUnicodeBigEndian(2, units), 0);
}

TEST(TextGenerators, SmartConversionFindsTheByteOrder) {
  // 'Caf', U+00E9 and U+2122 in both byte orders.
  const UInt8 big[] = {0x00, 'C', 0x00, 'a', 0x00, 'f', 0x00, 0xE9, 0x21, 0x22};
  const UInt8 little[] = {'C', 0x00, 'a', 0x00, 'f', 0x00, 0xE9, 0x00, 0x22, 0x21};
  UInt16 units[5];
  char out[300];
  const struct {
    const UInt8 *bytes;
    UInt32 flags;
  } cases[] = {{big, 1}, {big, 3}, {little, 0}, {little, 2}, {little, 1}, {little, 3}};
  for (const auto &c : cases) {
    std::memcpy(units, c.bytes, sizeof units);
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(SmartUnicodeToASCII(units, 5, c.flags, out), 5u) << c.flags;
    // Six bytes are compared, so the '#' after the five characters shows that no terminator was
    // written.
    EXPECT_EQ(std::string(out, 6), "Caf\x8E\xAA#") << c.flags;
  }
  // More than 256 units: only 256 are read, 255 characters written.
  UInt16 many[400];
  // With bigEndian 1 the units are built in the order that flags 1 states.
  ASCIIToUnicode(reinterpret_cast<const UInt8 *>(std::string(400, 'z').data()), 400, many, 1);
  EXPECT_EQ(SmartUnicodeToASCII(many, 400, 1, out), 255u);
}

}  // namespace
