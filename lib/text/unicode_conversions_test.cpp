/*
 * Checks the conversions against fixed cases and seeded random text: both directions under each
 * byte-order code, strict and lossy Latin-1, out-of-memory answers, the bounded converters, and
 * Mac OS Roman Pascal names. ToUtf8 and ToUtf16 wrap the calls that hand back malloc buffers. On
 * success they check the terminator, copy the text and free the buffer; on failure they check that
 * no buffer came back. Each case then compares only a status and plain text.
 */
#include "lib/text/unicode_conversions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "lib/text/unicode_text.h"
#include "platform/core/result_codes.h"
#include "platform/memory/process_heap.hpp"
#include "platform/text/unicode_reference_test_util.hpp"

namespace {

namespace reference = vigil::text::reference;
using Units = std::vector<UInt16>;

Units U(const std::u16string &s) { return Units(s.begin(), s.end()); }
// Reverses a unit's two bytes: 0x00E9 becomes 0xE900.
UInt16 Swap(UInt16 u) { return UInt16(u << 8 | u >> 8); }

struct Utf8Result {
  OSStatus status;
  std::string text;
};

Utf8Result ToUtf8(const Units &units, UInt32 flags) {
  char *out = nullptr;
  // A nonzero start value, so a length of zero can only come from the call.
  UInt32 length = 77;
  const OSStatus status = UTF16toUTF8(units.data(), UInt32(units.size()), flags, &out, &length);
  Utf8Result r{status, {}};
  if (status == noErr) {
    EXPECT_EQ(out[length], '\0');
    r.text.assign(out, length);
    std::free(out);
  } else {
    EXPECT_EQ(out, nullptr);
  }
  return r;
}

struct Utf16Result {
  OSStatus status;
  Units units;
};

Utf16Result ToUtf16(const std::string &text, UInt32 flags) {
  UInt16 *out = nullptr;
  UInt32 count = 77;
  const OSStatus status = UTF8toUTF16(text.data(), UInt32(text.size()), flags, &out, &count);
  Utf16Result r{status, {}};
  if (status == noErr) {
    EXPECT_EQ(out[count], 0);
    r.units.assign(out, out + count);
    std::free(out);
  } else {
    EXPECT_EQ(out, nullptr);
  }
  return r;
}

// A leading 0xFFFE marks the rest as swapped, so 0x6800 reads as 'h'. Flags 0 reads as native
// order. Swapped, 0x00D8 is the high surrogate 0xD800, left unpaired by the 0 unit that the
// explicit count keeps inside the text.
TEST(UnicodeConversions, Utf16ToUtf8ByteOrders) {
  const struct {
    Units units;
    UInt32 flags;
    OSStatus status;
    std::string text;
  } cases[] = {
      {{0xFEFF, u'h', u'i'}, kUTF16ByteOrderMark, noErr, "hi"},
      {{0xFFFE, 0x6800, 0x6900}, kUTF16ByteOrderMark, noErr, "hi"},
      {{u'h', u'i'}, kUTF16ByteOrderMark, kLibMalformedErr, ""},
      {{}, kUTF16ByteOrderMark, kLibMalformedErr, ""},
      {{0xFEFF}, kUTF16ByteOrderMark, noErr, ""},
      {{}, kUTF16NativeOrder, noErr, ""},
      {{0x6800, 0xA900}, kUTF16SwappedOrder, noErr, "h\xC2\xA9"},
      {U(u"caf\u00E9 \U0001F600"), kUTF16NativeOrder, noErr, "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {U(u"caf\u00E9"), 0, noErr, "caf\xC3\xA9"},
      {{u'a', 0xD800}, kUTF16NativeOrder, kLibTextConversionErr, ""},  // unpaired high surrogate
      {{0xDC00, u'a'}, kUTF16NativeOrder, kLibTextConversionErr, ""},  // unpaired low surrogate
      {{0x00D8, 0x0000}, kUTF16SwappedOrder, kLibTextConversionErr, ""},
  };
  for (const auto &c : cases) {
    const Utf8Result r = ToUtf8(c.units, c.flags);
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.units);
    EXPECT_EQ(r.text, c.text) << testing::PrintToString(c.units);
  }
  const UInt16 terminated[] = {u'o', u'k', 0, u'x'};
  char *out = nullptr;
  UInt32 length = 0;
  // UInt32(-1) asks for a terminated count, so conversion stops at the 0 unit and 'x' is never
  // read.
  ASSERT_EQ(UTF16toUTF8(terminated, UInt32(-1), kUTF16NativeOrder, &out, &length), noErr);
  EXPECT_STREQ(out, "ok");
  std::free(out);
  EXPECT_EQ(UTF16toUTF8(terminated, 2, kUTF16NativeOrder, nullptr, &length), noErr);  // made, measured, released
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(UTF16toUTF8(nullptr, 3, 2, &out, &length), paramErr);
}

TEST(UnicodeConversions, Utf8ToUtf16ByteOrders) {
  EXPECT_EQ(ToUtf16("hi", kUTF16ByteOrderMark).units, (Units{0xFEFF, u'h', u'i'}));
  EXPECT_EQ(ToUtf16("hi", kUTF16SwappedOrder).units, (Units{0x6800, 0x6900}));
  // The mark is written even for empty text, so the result has one unit.
  EXPECT_EQ(ToUtf16("", kUTF16ByteOrderMark).units, (Units{0xFEFF}));
  EXPECT_EQ(ToUtf16("", kUTF16NativeOrder).units, Units{});
  EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80", kUTF16NativeOrder).units, (Units{0xD83D, 0xDE00}));
  // An overlong NUL, an encoded surrogate, a sequence cut short, and a byte that never occurs in
  // UTF-8; each must fail the whole call.
  for (const std::string bad : {"\xC0\x80", "a\xED\xA0\x80", "\xE2\x82", "\xFF"}) {
    EXPECT_EQ(ToUtf16(bad, kUTF16NativeOrder).status, kLibTextConversionErr);
  }
  UInt16 *out = nullptr;
  UInt32 count = 0;
  // 'é' takes two bytes but one unit, so the five bytes before the terminator give four units.
  ASSERT_EQ(UTF8toUTF16("caf\xC3\xA9", UInt32(-1), 2, &out, &count), noErr);
  EXPECT_EQ(count, 4u);
  std::free(out);
}

TEST(UnicodeConversions, Latin1) {
  char *out = nullptr;
  UInt32 length = 0;
  ASSERT_EQ(Latin1toUTF8("caf\xE9\xFF", UInt32(-1), &out, &length), noErr);
  EXPECT_EQ(std::string(out, length), "caf\xC3\xA9\xC3\xBF");
  std::free(out);
  ASSERT_EQ(Latin1toUTF8("", 0, &out, &length), noErr);
  EXPECT_EQ(length, 0u);
  EXPECT_STREQ(out, "");
  std::free(out);

  // U+20AC (E2 82 AC) has no Latin-1 form. The emoji is one character and yields one '?'. C4 80 is
  // U+0100, just above Latin-1. "a\xC3" stops mid-sequence, so it fails even with the loss flag.
  const struct {
    std::string text;
    UInt32 flags;
    OSStatus status;
    std::string latin1;
  } cases[] = {
      {"caf\xC3\xA9", 0, noErr, "caf\xE9"},
      {"a\xE2\x82\xAC", 0, kLibTextConversionErr, ""},  // no silent cut to 'a'
      {"a\xE2\x82\xAC", kUTF8ToLatin1Lossy, noErr, "a?"},
      {"\xF0\x9F\x98\x80\xC4\x80z", kUTF8ToLatin1Lossy, noErr, "??z"},
      {"\xE2\x82\xAC", 0, kLibTextConversionErr, ""},
      {"a\xC3", kUTF8ToLatin1Lossy, kLibTextConversionErr, ""},
      {"", 0, noErr, ""},
  };
  for (const auto &c : cases) {
    char *latin1 = nullptr;
    EXPECT_EQ(UTF8toLatin1(c.text.data(), UInt32(c.text.size()), c.flags, &latin1, &length), c.status) << c.text;
    if (c.status == noErr) {
      EXPECT_EQ(std::string(latin1, length), c.latin1);
      EXPECT_EQ(latin1[length], '\0');
      std::free(latin1);
    } else {
      EXPECT_EQ(latin1, nullptr);
    }
  }
}

TEST(UnicodeConversions, EveryAllocationFailureAnswersNoMemory) {
  const Units units = U(u"swap me");
  // While ceiling is in scope, every call below must fail with kLibNoMemoryErr, whichever
  // allocation inside it runs out.
  vigil::platform::ScopedHeapBlockLimit ceiling(4);
  EXPECT_EQ(ToUtf8(units, kUTF16NativeOrder).status, kLibNoMemoryErr);
  EXPECT_EQ(ToUtf8(units, kUTF16SwappedOrder).status, kLibNoMemoryErr);  // the swapped copy
  EXPECT_EQ(ToUtf16("long enough", kUTF16NativeOrder).status, kLibNoMemoryErr);
  char *out = nullptr;
  UInt32 length = 0;
  EXPECT_EQ(Latin1toUTF8("long enough", UInt32(-1), &out, &length), kLibNoMemoryErr);
  EXPECT_EQ(UTF8toLatin1("long enough", UInt32(-1), 0, &out, &length), kLibNoMemoryErr);
  // Neither failed call may store a buffer in out.
  EXPECT_EQ(out, nullptr);
}

TEST(UnicodeConversions, BoundedConversions) {
  const Units units = U(u"h\u00E9\U0001F600");
  char utf8[16];
  std::memset(utf8, '#', sizeof utf8);
  UInt32 length = 0;
  // byteCount is in bytes, so three units are 6 bytes. 'h', 'é' and the emoji need 1 + 2 + 4 = 7
  // bytes of UTF-8.
  EXPECT_EQ(UnicodeToUTF8(units.data(), UInt32(2 * units.size()), 16, utf8, &length), noErr);
  EXPECT_EQ(std::string(utf8, length), "h\xC3\xA9\xF0\x9F\x98\x80");
  // With 6 bytes, 'h' and 'é' take 3 and the emoji's 4 would end at 7. Conversion therefore stops
  // after 3 bytes with the output-full status.
  EXPECT_EQ(UnicodeToUTF8(units.data(), UInt32(2 * units.size()), 6, utf8, &length), kTextOutputFullStatus);
  EXPECT_EQ(length, 3u);  // the pair does not split
  EXPECT_EQ(UnicodeToUTF8(nullptr, 2, 16, utf8, &length), paramErr);
  // A missing output buffer has its own status, distinct from paramErr for missing input.
  EXPECT_EQ(UnicodeToUTF8(units.data(), 2, 16, nullptr, &length), kTextMissingOutputErr);

  UInt16 back[8] = {};
  // Capacity and the returned length are in bytes: sizeof back is 16, and the four units take 8.
  EXPECT_EQ(UTF8ToUnicode("h\xC3\xA9\xF0\x9F\x98\x80", 7, sizeof back, back, &length), noErr);
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(Units(back, back + 4), units);
  EXPECT_EQ(UTF8ToUnicode("h\xC3\xA9", 3, 2, back, &length), kTextOutputFullStatus);
  EXPECT_EQ(length, 2u);
  // The bounded converters report bad UTF-8 with the converter's own code, not
  // kLibTextConversionErr.
  EXPECT_EQ(UTF8ToUnicode("a\xFF", 2, 16, back, &length), kTextMalformedInputErr);
  EXPECT_EQ(UTF8ToUnicode(nullptr, 2, 16, back, &length), paramErr);
  EXPECT_EQ(UTF8ToUnicode("a", 1, 16, nullptr, &length), kTextMissingOutputErr);
}

TEST(UnicodeConversions, FileNamePascalStrings) {
  const Units name = U(u"R\u00E9sum\u00E9\u2122");
  Str255 pascal;
  EXPECT_EQ(ConvertUnicodeToPString(name.data(), UInt32(name.size()), pascal), noErr);
  // As the expected bytes show, 'é' is 0x8E and U+2122 is 0xAA in Mac OS Roman; the length byte is
  // 6.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(pascal + 1), pascal[0]), "R\x8Esum\x8E\xAA");
  UInt16 units[16];
  UInt32 count = 0;
  EXPECT_EQ(ConvertPStringToUnicode(pascal, 16, &count, units), noErr);
  EXPECT_EQ(Units(units, units + count), name);
  EXPECT_EQ(ConvertPStringToUnicode(pascal, 3, &count, units), kTextOutputFullStatus);
  EXPECT_EQ(count, 3u);
  const Units cjk = U(u"\u4E2D");
  // U+4E2D has no Mac OS Roman byte, so the call fails and leaves an empty Pascal string.
  EXPECT_EQ(ConvertUnicodeToPString(cjk.data(), 1, pascal), kTextUnmappableErr);
  EXPECT_EQ(pascal[0], 0);
}

TEST(UnicodeConversions, RandomTextRoundTripsThroughEveryPair) {
  std::mt19937 rng(31);
  for (int round = 0; round < 1500; ++round) {
    std::vector<char32_t> scalars(rng() % 60);
    for (char32_t &c : scalars) c = reference::RandomScalar(rng);
    const std::string utf8 = reference::EncodeUtf8(scalars);
    const Units units = U(reference::EncodeUtf16(scalars));
    for (const UInt32 order : {UInt32(kUTF16NativeOrder), UInt32(kUTF16SwappedOrder), UInt32(kUTF16ByteOrderMark)}) {
      const Utf16Result wide = ToUtf16(utf8, order);
      ASSERT_EQ(wide.status, noErr);
      // Each order must round-trip, since the same order code is used to read back what was
      // written.
      ASSERT_EQ(ToUtf8(wide.units, order).text, utf8);
    }
    ASSERT_EQ(ToUtf16(utf8, kUTF16NativeOrder).units, units);
    // Reversed units behind a 0xFFFE mark must decode to the same UTF-8.
    Units swapped = units;
    for (UInt16 &u : swapped) u = Swap(u);
    swapped.insert(swapped.begin(), 0xFFFE);
    ASSERT_EQ(ToUtf8(swapped, kUTF16ByteOrderMark).text, utf8);

    // out and back each have one spare element, so the text always fits within the capacity given.
    std::vector<char> out(utf8.size() + 1);
    UInt32 length = 0;
    static const UInt16 kNoUnits[1] = {};
    const UInt16 *source = units.empty() ? kNoUnits : units.data();  // null means missing
    ASSERT_EQ(UnicodeToUTF8(source, UInt32(2 * units.size()), UInt32(out.size()), out.data(), &length), noErr);
    ASSERT_EQ(std::string(out.data(), length), utf8);
    Units back(units.size() + 1);
    // Capacity is in bytes, twice the unit count; length also comes back in bytes, so it is
    // halved.
    ASSERT_EQ(UTF8ToUnicode(utf8.data(), UInt32(utf8.size()), UInt32(2 * back.size()), back.data(), &length), noErr);
    ASSERT_EQ(Units(back.begin(), back.begin() + length / 2), units);

    // Latin-1: every byte value there and back.
    std::string latin1(rng() % 40, '\0');
    // Random bytes cover every value from 0 to 255; each is a Latin-1 character that must survive
    // the UTF-8 trip unchanged.
    for (char &b : latin1) b = char(rng());
    char *viaUtf8 = nullptr, *again = nullptr;
    UInt32 utf8Length = 0, latin1Length = 0;
    ASSERT_EQ(Latin1toUTF8(latin1.data(), UInt32(latin1.size()), &viaUtf8, &utf8Length), noErr);
    ASSERT_EQ(UTF8Valid(viaUtf8, utf8Length), noErr);
    ASSERT_EQ(UTF8toLatin1(viaUtf8, utf8Length, 0, &again, &latin1Length), noErr);
    ASSERT_EQ(std::string(again, latin1Length), latin1);
    std::free(viaUtf8);
    std::free(again);

    // Mac OS Roman Pascal strings: every byte value there and back.
    Str255 pascal, returned;
    // A random length from 0 to 255 with random content. Every byte value must map to one unit and
    // back, and the length byte is compared too.
    pascal[0] = UInt8(rng() % 256);
    for (int i = 1; i <= pascal[0]; ++i) pascal[i] = UInt8(rng());
    UInt16 wide[255];
    UInt32 count = 0;
    ASSERT_EQ(ConvertPStringToUnicode(pascal, 255, &count, wide), noErr);
    ASSERT_EQ(count, pascal[0]);
    ASSERT_EQ(ConvertUnicodeToPString(wide, count, returned), noErr);
    ASSERT_EQ(std::memcmp(pascal, returned, pascal[0] + 1), 0);
  }
}

}  // namespace
