/*
 * Tests the line-ending routines against a byte-by-byte reference conversion. It covers detecting
 * the kind of ending, sizing and converting into a buffer, converting in place, into a fresh copy
 * and inside a handle, and skipping lines. Converted pairs the size query with the conversion and
 * checks that nothing lands past the computed size. HandleOf and Contents move bytes into and out
 * of handles. The randomized test runs every conversion path over the same texts, compares each
 * result with Reference, then checks that converting back and forth returns the same text.
 */
#include "lib/text/line_endings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"
#include "platform/memory/zone_limit.hpp"
#include "platform/memory/zones.h"

namespace {

using vigil::platform::ScopedZoneLimit;

// The conversion written as plainly as possible, byte by byte.
std::string Reference(const std::string &text, int type) {
  // Maps 1 to CR, 2 to CRLF and every other value to LF; the randomized test passes only 1 to 3.
  const std::string ending = type == 1 ? "\r" : type == 2 ? "\r\n" : "\n";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // A CR directly followed by LF counts as one ending, so "a\r\nb" with type 1 gives "a\rb",
      // not "a\r\rb"; lone CR and lone LF each become one ending too.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ending;
    } else if (text[i] == '\n') {
      out += ending;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Converted(const std::string &text, int type) {
  const UInt32 size = GetChangedLineEndingsSize(text.data(), UInt32(text.size()), type);
  // Eight '#' guard bytes follow the computed size so an overrun shows up in the check below.
  std::string out(size + 8, '#');
  // 99 is a sentinel, so the test sees that the function really stores the written count.
  UInt32 written = 99;
  ChangeLineEndings(text.data(), UInt32(text.size()), type, out.data(), &written);
  EXPECT_EQ(written, size);
  EXPECT_EQ(out.substr(size), std::string(8, '#')) << "wrote past the computed size";
  out.resize(written);
  return out;
}

Handle HandleOf(const std::string &bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  // An empty string has nothing to copy; the handle is still created with size 0.
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// Reads back exactly GetHandleSize bytes, so a handle that a conversion resized shows its new
// length.
std::string Contents(Handle h) { return std::string(*h, std::size_t(GetHandleSize(h))); }

TEST(LineEndings, DetectsTheKind) {
  struct Case {
    std::string text;
    SInt32 type;
  } cases[] = {
      {"a\r\nb\r\n", kLineEndingCRLF}, {"a\n", kLineEndingLF},          {"a\r", kLineEndingCR},
      {"abc", kLineEndingNone},         {"a\rb\n", kLineEndingMixed},    {"", kLineEndingNone},
      {"a\r\nb\n", kLineEndingMixed},   {"\r\r\n", kLineEndingMixed},    {std::string(40, 'x') + "\r", kLineEndingCR},
      {std::string(33, 'x') + "\r\n" + std::string(30, 'y') + "\r\n", kLineEndingCRLF},
  };
  for (const Case &c : cases) EXPECT_EQ(GetLineEndingType(c.text.data(), UInt32(c.text.size())), c.type) << c.text;
  // A length of 0xFFFFFFFF is expected to measure the zero-terminated text, so "a\r\n" still reads
  // as CRLF.
  EXPECT_EQ(GetLineEndingType("a\r\n", 0xFFFFFFFFu), kLineEndingCRLF);
  // A null text with a nonzero length is expected to report no endings.
  EXPECT_EQ(GetLineEndingType(nullptr, 5), kLineEndingNone);
}

TEST(LineEndings, ConvertsEveryForm) {
  // Each of the two LF gains one byte as CRLF: 4 becomes 6.
  EXPECT_EQ(GetChangedLineEndingsSize("a\nb\n", 4, kLineEndingCRLF), 6u);
  EXPECT_EQ(GetChangedLineEndingsSize("a\r\n", 3, kLineEndingLF), 2u);
  EXPECT_EQ(Converted("a\r\nb\r", kLineEndingLF), "a\nb\n");
  // This variant takes the length first and the text second.
  EXPECT_EQ(TextCalcChangedLineEndingSize(4, "a\nb\n", kLineEndingCRLF), 6u);

  char *copy = nullptr;
  UInt32 length = 0;
  // The length 3 excludes a zero byte that the copy is expected to carry after the text; reading 4
  // bytes below checks it.
  ASSERT_EQ(ChangeLineEndingsCopy("x\n", 0xFFFFFFFFu, kLineEndingCRLF, &copy, &length), noErr);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(std::string(copy, 4), std::string("x\r\n\0", 4));
  // The copy is released with std::free, so the test treats it as malloc-compatible memory.
  std::free(copy);
  // A null destination pointer is expected to fail with kLibMissingArgErr.
  EXPECT_EQ(ChangeLineEndingsCopy("x", 1, kLineEndingLF, nullptr, &length), kLibMissingArgErr);

  // The spare '#' slot gives in-place growth room: a lone CR becomes CRLF, length 1 to 2.
  char lone[2] = {'\r', '#'};
  ChangeLineEndingsInPlace(lone, 1, kLineEndingCRLF, &length);
  EXPECT_EQ(std::string(lone, length), "\r\n");

  char pairs[] = "a\r\nb\r\nc";
  // Shrinking in place: two CRLF become CR, so 7 bytes become 5.
  EXPECT_EQ(TextChangeLineEndings(7, pairs, kLineEndingCR), 5u);
  EXPECT_EQ(std::string(pairs, 5), "a\rb\rc");
}

// Types 7, 0, -1, 4 and 9 are all expected to act as unknown: the size stays, a conversion writes
// 0 bytes, in-place reports the full length, and the copy is empty.
TEST(LineEndings, UnknownTypeChangesNothing) {
  char text[] = "a\r\nb";
  UInt32 length = 99;
  EXPECT_EQ(GetChangedLineEndingsSize(text, 4, 7), 4u);
  ChangeLineEndings(text, 4, 0, text, &length);
  EXPECT_EQ(length, 0u);
  ChangeLineEndingsInPlace(text, 4, -1, &length);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(TextChangeLineEndings(4, text, 4), 4u);
  EXPECT_STREQ(text, "a\r\nb");
  char *copy = nullptr;
  EXPECT_EQ(ChangeLineEndingsCopy(text, 4, 9, &copy, &length), noErr);
  EXPECT_EQ(length, 0u);
  EXPECT_STREQ(copy, "");
  std::free(copy);
  ChangeLineEndings(text, 4, kLineEndingLF, nullptr, &length);  // no destination: nothing written
  EXPECT_EQ(length, 0u);
}

TEST(LineEndings, HandleGrowsAndShrinks) {
  // A null handle is expected to give nilHandleErr.
  EXPECT_EQ(TextHandleChangeLineEndings(nullptr, kLineEndingLF), nilHandleErr);
  Handle h = HandleOf("a\n");
  // LF to CR keeps the size, CR to CRLF grows the handle by one, and CRLF back to LF shrinks it.
  EXPECT_EQ(TextHandleChangeLineEndings(h, kLineEndingCR), noErr);
  EXPECT_EQ(Contents(h), "a\r");
  EXPECT_EQ(TextHandleChangeLineEndings(h, kLineEndingCRLF), noErr);
  EXPECT_EQ(Contents(h), "a\r\n");
  EXPECT_EQ(TextHandleChangeLineEndings(h, kLineEndingLF), noErr);
  EXPECT_EQ(Contents(h), "a\n");
  DisposeHandle(h);
}

TEST(LineEndings, HandleOutOfMemoryIsLeftAsItWas) {
  Handle h = HandleOf("one\ntwo\nthree\n");
  {
    // Two bytes are allowed while three CRLF need three more, so growth must fail with memFullErr
    // and the handle must keep its bytes.
    ScopedZoneLimit limit(ApplicationZone(), 2);  // three more bytes are needed
    EXPECT_EQ(TextHandleChangeLineEndings(h, kLineEndingCRLF), memFullErr);
    EXPECT_EQ(Contents(h), "one\ntwo\nthree\n");
    EXPECT_EQ(TextHandleChangeLineEndings(h, kLineEndingCR), noErr);  // shrinking needs nothing
    EXPECT_EQ(Contents(h), "one\rtwo\rthree\r");
  }
  DisposeHandle(h);
}

TEST(LineEndings, SkipsLines) {
  UInt32 remaining = 0;
  const char *text = "one\r\ntwo";
  // The result points past the CRLF, and remaining counts the 3 bytes of "two" after it.
  EXPECT_EQ(SkipLine(text, 8, &remaining), text + 5);
  EXPECT_EQ(remaining, 3u);
  const char *single = "one";
  EXPECT_EQ(SkipLine(single, 3, &remaining), single + 3);
  EXPECT_EQ(remaining, 0u);
  const char *cr = "a\rb";
  // A lone CR ends a line, so the result points at 'b'.
  EXPECT_EQ(SkipLine(cr, 3, &remaining), cr + 2);
  const char *crLast = "a\r\n";
  EXPECT_EQ(SkipLine(crLast, 2, &remaining), crLast + 2);  // the line feed lies past the length
  EXPECT_EQ(remaining, 0u);
  const char *lf = "ab\n";
  // SkipToLineEnd stops at the ending rather than past it, leaving the LF as the 1 remaining byte.
  EXPECT_EQ(SkipToLineEnd(lf, 3, &remaining), lf + 2);
  EXPECT_EQ(remaining, 1u);
  // A null text is expected to yield null with remaining set to 0.
  EXPECT_EQ(SkipToLineEnd(nullptr, 3, &remaining), nullptr);
  EXPECT_EQ(remaining, 0u);
}

// Random texts over a small alphabet rich in line endings, with lengths around
// the 16- and 32-byte blocks of the fast paths.
std::string RandomText(std::mt19937 &rng) {
  // CR and LF each appear twice, so half the bytes are line-ending bytes; the zero byte checks
  // that embedded zeros pass through unchanged.
  static const char kAlphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', 'c', '\0'};
  // Lengths run from 0 to 199.
  std::string text(rng() % 200, ' ');
  for (char &c : text) c = kAlphabet[rng() % sizeof kAlphabet];
  return text;
}

TEST(LineEndings, AgreeWithThePlainConversion) {
  // A fixed seed makes a failing round reproducible from the round number in the message.
  std::mt19937 rng(20);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(rng);
    for (int type = 1; type <= 3; ++type) {
      const std::string want = Reference(text, type);
      ASSERT_EQ(Converted(text, type), want) << round;
      ASSERT_EQ(TextCalcChangedLineEndingSize(UInt32(text.size()), text.data(), type), want.size());

      // Conversion at most doubles the text, since each ending grows from one byte to at most two,
      // so text.size()+1 guard bytes give enough room; the check below confirms nothing past the
      // longer length was touched.
      std::string inPlace = text + std::string(text.size() + 1, '#');
      const UInt32 newLength = TextChangeLineEndings(UInt32(text.size()), inPlace.data(), type);
      ASSERT_EQ(inPlace.substr(0, newLength), want) << round;
      ASSERT_EQ(inPlace.find_first_not_of('#', std::max(text.size(), want.size())), std::string::npos);

      Handle h = HandleOf(text);
      ASSERT_EQ(TextHandleChangeLineEndings(h, type), noErr);
      ASSERT_EQ(Contents(h), want);
      DisposeHandle(h);

      // Every conversion of text with one kind of ending can be undone.
      for (int other = 1; other <= 3; ++other) ASSERT_EQ(Converted(Converted(want, other), type), want);
    }
  }
}

}  // namespace
