/*
 * Tests the converter through its public C interface. The Converter helper owns one converter for
 * the life of a test and runs TECConvertText into a buffer one byte larger than the stated room.
 * That extra byte is prefilled with 0xEE, so a write past the room is caught. read and written
 * start at 99 so a call that leaves them unset shows up. Units turns a UTF-16 string into its
 * bytes in machine order, as the converter reads and writes them.
 */
#include "platform/text/text_encoding_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/result_codes.h"

namespace {

const TextEncoding kUtf8 = CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, kUnicodeUTF8Format);
const TextEncoding kUtf16 = CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, kUnicode16BitFormat);

class Converter {
 public:
  Converter(TextEncoding from, TextEncoding to) { EXPECT_EQ(TECCreateConverter(&ref_, from, to), noErr); }
  ~Converter() { TECDisposeConverter(ref_); }
  struct Result {
    OSStatus status;
    ByteCount read;
    std::string out;
  };
  Result Convert(const std::string &in, ByteCount room) {
    std::vector<UInt8> out(room + 1, 0xEE);
    ByteCount read = 99, written = 99;
    const OSStatus status = TECConvertText(ref_, reinterpret_cast<const UInt8 *>(in.data()), in.size(), &read,
                                           out.data(), room, &written);
    EXPECT_EQ(out[room], 0xEE) << "wrote past the room";
    // Only the written bytes are kept, so output strings compare exactly.
    return {status, read, std::string(out.begin(), out.begin() + long(written))};
  }

 private:
  TECObjectRef ref_ = nullptr;
};

std::string Units(std::u16string units) { return std::string(reinterpret_cast<const char *>(units.data()), 2 * units.size()); }

TEST(TextEncodingConverter, ConvertsWholeCharactersAndSaysWhyItStopped) {
  Converter toUtf16(kUtf8, kUtf16);
  // é needs two bytes in either encoding, so room 3 keeps only h. The four-byte character becomes
  // a 4-byte surrogate pair, which room 3 cannot hold. E2 82 ends inside a character, ED A0 80
  // encodes a surrogate and C0 80 is overlong, so the last two are malformed after the ASCII
  // before them.
  const struct {
    std::string in;
    ByteCount room;
    OSStatus status;
    ByteCount read;
    std::string out;
  } cases[] = {
      {"h\xC3\xA9", 10, noErr, 3, Units(u"h\u00E9")},
      {"h\xC3\xA9", 3, kTextOutputFullStatus, 1, Units(u"h")},
      {"\xF0\x9F\x98\x80", 3, kTextOutputFullStatus, 0, ""},  // a pair does not split
      {"ab\xE2\x82", 10, kTextPartialCharErr, 2, Units(u"ab")},
      {"ab\xED\xA0\x80", 10, kTextMalformedInputErr, 2, Units(u"ab")},
      {"a\xC0\x80", 10, kTextMalformedInputErr, 1, Units(u"a")},
  };
  for (const auto &c : cases) {
    const auto r = toUtf16.Convert(c.in, c.room);
    EXPECT_EQ(r.status, c.status) << c.in;
    EXPECT_EQ(r.read, c.read) << c.in;
    EXPECT_EQ(r.out, c.out) << c.in;
  }
  Converter toUtf8(kUtf16, kUtf8);
  EXPECT_EQ(toUtf8.Convert(Units(u"\U0001F600!"), 10).out, "\xF0\x9F\x98\x80!");
  // One unit plus an odd trailing byte ends inside a unit.
  EXPECT_EQ(toUtf8.Convert(Units(u"a") + "\x3D", 10).status, kTextPartialCharErr);
  // A low surrogate with nothing before it is malformed.
  EXPECT_EQ(toUtf8.Convert(Units(std::u16string(u"a") + char16_t(0xDC00)), 10).status, kTextMalformedInputErr);
  Converter toLatin1(kUtf8, kTextEncodingISOLatin1);
  // é becomes 0xE9; the three-byte character after it lies above 0xFF, so conversion stops there
  // and keeps what came before.
  const auto r = toLatin1.Convert("caf\xC3\xA9\xE2\x82\xAC", 10);
  EXPECT_EQ(r.status, kTextUnmappableErr);
  EXPECT_EQ(r.out, "caf\xE9");
}

TEST(TextEncodingConverter, RefusesWhatItCannotDo) {
  TECObjectRef ref = nullptr;
  // 0x0FFF is not one of the four encodings.
  EXPECT_EQ(TECCreateConverter(&ref, 0x0FFF, kUtf8), kTextNoConversionPathErr);
  EXPECT_EQ(TECCreateConverter(nullptr, kUtf8, kUtf16), paramErr);
  ASSERT_EQ(TECCreateConverter(&ref, kUtf8, kUtf16), noErr);
  // A null output with non-zero room is refused before any conversion.
  EXPECT_EQ(TECConvertText(ref, reinterpret_cast<const UInt8 *>("a"), 1, nullptr, nullptr, 4, nullptr),
            kTextMissingOutputErr);
  // A null converter is reported before the missing output.
  EXPECT_EQ(TECConvertText(nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr), paramErr);
  EXPECT_EQ(TECDisposeConverter(ref), noErr);
}

TEST(TextEncodingConverter, PascalStringsInMacRoman) {
  const UnicodeMapping mapping = {kUtf16, kTextEncodingMacRoman, kUnicodeUseLatestMapping};
  UnicodeToTextInfo toMac = nullptr;
  ASSERT_EQ(CreateUnicodeToTextInfo(&mapping, &toMac), noErr);
  Str255 name;
  const std::u16string cafe = u"Caf\u00E9 \u2122";
  EXPECT_EQ(ConvertFromUnicodeToPString(toMac, 2 * cafe.size(), reinterpret_cast<const UniChar *>(cafe.data()), name),
            noErr);
  // Each of the six characters takes one byte, so the length byte is 6.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(name + 1), name[0]), "Caf\x8E \xAA");
  const std::u16string cjk = u"a\u4E2D";
  EXPECT_EQ(ConvertFromUnicodeToPString(toMac, 4, reinterpret_cast<const UniChar *>(cjk.data()), name), kTextUnmappableErr);
  // The a converts before the character outside Mac OS Roman stops the conversion, so the length
  // is 1.
  EXPECT_EQ(name[0], 1);
  const std::u16string longName(300, u'x');
  EXPECT_EQ(ConvertFromUnicodeToPString(toMac, 600, reinterpret_cast<const UniChar *>(longName.data()), name),
            kTextOutputFullStatus);
  // 600 bytes are 300 units; only 255 fit.
  EXPECT_EQ(name[0], 255);
  EXPECT_EQ(DisposeUnicodeToTextInfo(&toMac), noErr);
  EXPECT_EQ(toMac, nullptr);

  TextToUnicodeInfo fromMac = nullptr;
  ASSERT_EQ(CreateTextToUnicodeInfoByEncoding(kTextEncodingMacRoman, &fromMac), noErr);
  const UInt8 pascal[] = {3, 'C', 0x8E, 0xAA};
  UniChar units[8] = {};
  ByteCount length = 0;
  // Three one-byte characters become three units, 6 bytes; units[1] and units[2] check the two
  // upper-half bytes.
  EXPECT_EQ(ConvertFromPStringToUnicode(fromMac, pascal, sizeof units, &length, units), noErr);
  EXPECT_EQ(length, 6u);
  EXPECT_EQ(units[1], 0xE9);
  EXPECT_EQ(units[2], 0x2122);
  // Room for two units only: the third character is not written and the length says 4.
  EXPECT_EQ(ConvertFromPStringToUnicode(fromMac, pascal, 4, &length, units), kTextOutputFullStatus);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(DisposeTextToUnicodeInfo(&fromMac), noErr);
}

}  // namespace
