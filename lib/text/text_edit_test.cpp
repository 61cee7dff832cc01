/*
 * Checks the in-place text editing routines against fixed inputs and expected bytes. Most cases
 * run on a Guarded string: the text, then optional spare zero bytes, then eight '#' guard bytes,
 * so a write past the length plus the spare room breaks GuardIntact. Output lengths and indexes
 * are often seeded with 99, so a test can tell a value the routine wrote from one it left alone.
 */
#include "lib/text/text_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/text/iso9660_names.h"
#include "lib/text/text_delete.h"
#include "lib/text/white_space.h"

namespace {

// A text with guard bytes after it, so that a write past the length shows.
struct Guarded {
  // Guarded("headtail", 3) holds the 8 text bytes, 3 zeros a routine may fill, then the 8 guard
  // bytes.
  explicit Guarded(const std::string &text, std::size_t room = 0)
      : bytes(text + std::string(room, '\0') + "########"), length(UInt32(text.size())), room(room) {}
  char *data() { return bytes.data(); }
  std::string first(UInt32 n) const { return bytes.substr(0, n); }
  bool GuardIntact() const { return bytes.substr(length + room) == "########"; }
  std::string bytes;
  UInt32 length;
  std::size_t room;
};

TEST(TextByteReplace, FirstOrEvery) {
  Guarded text("banana");
  UInt32 index = 99;
  // With the fifth argument 1, every 'a' at 1, 3 and 5 changes and index ends at the last one, 5;
  // with 0, only offset 1 changes and index is 1.
  EXPECT_EQ(TextByteReplace(text.data(), 6, 'a', 'o', 1, 0, &index), 3u);
  EXPECT_EQ(text.first(6), "bonono");
  EXPECT_EQ(index, 5u);
  Guarded once("banana");
  EXPECT_EQ(TextByteReplace(once.data(), 6, 'a', 'o', 0, 0, &index), 1u);
  EXPECT_EQ(once.first(6), "bonana");
  EXPECT_EQ(index, 1u);
  char terminated[] = "aAa";
  EXPECT_EQ(TextByteReplace(terminated, 0, 'A', 'x', 1, 1, &index), 3u);  // 0: zero-terminated; 1: ignore case
  EXPECT_STREQ(terminated, "xxx");
  EXPECT_EQ(TextByteReplace(terminated, 3, 'q', 'x', 1, 0, &index), 0u);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(TextByteReplace(nullptr, 3, 'q', 'x', 1, 0, nullptr), 0u);
}

TEST(TextCopyExcluding, StopsAtTheCapacity) {
  char out[8] = "#######";
  // Capacity 2 stops the copy after 'a' and 'b'. out[2] keeps its '#', so not even a terminator is
  // written past the capacity.
  EXPECT_EQ(TextCopyExcluding("a-b-c", 5, out, 2, "-", 1, 1), 2u);
  EXPECT_EQ(std::string(out, 3), "ab#");
  EXPECT_EQ(TextCopyExcluding("aAbB", 4, out, 8, "a", 1, 0), 2u);
  EXPECT_EQ(std::string(out, 2), "bB");
  EXPECT_EQ(TextCopyExcluding("abc", 3, out, 8, nullptr, 0, 1), 3u);
}

// TextInsert returns the new length: offset, plus insertion, plus the bytes after the offset. It
// returns 0, leaving the text as it was, when that total exceeds the capacity or the insertion is
// null.
TEST(TextInsert, OpensAGapWithoutLosingBytes) {
  Guarded buffer("headtail", 3);
  EXPECT_EQ(TextInsert(buffer.data(), 4, 4, 11, "***", 3), 11u);  // four bytes after offset 4
  EXPECT_EQ(buffer.first(11), "head***tail");
  EXPECT_TRUE(buffer.GuardIntact());
  Guarded full("abcdef", 1);
  EXPECT_EQ(TextInsert(full.data(), 4, 2, 7, "xy", 2), 0u);  // 2 + 4 + 2 > 7
  EXPECT_EQ(full.first(6), "abcdef");
  EXPECT_EQ(TextInsert(full.data(), 0, 0, 0, "xy", 2), 0u);
  EXPECT_EQ(TextInsert(full.data(), 4, 0, 7, nullptr, 2), 0u);
  EXPECT_EQ(TextInsert(full.data(), 0xFFFFFFFFu, 2, 7, "xy", 2), 0u);  // no wrap-around
  Guarded self("abc", 3);
  EXPECT_EQ(TextInsert(self.data(), 3, 0, 6, self.data(), 3), 6u);  // the insertion is the text itself
  EXPECT_EQ(self.first(6), "abcabc");
}

TEST(TextDelete, Family) {
  using Delete = UInt32 (*)(char *, UInt32, UInt32 *);
  struct Case {
    Delete function;
    const char *text;
    UInt32 removed;
    const char *kept;
  } cases[] = {
      {TextDeleteNumbers, "a1b22c", 3, "abc"},
      {TextDeleteLeadingNumbers, "12ab", 2, "ab"},
      {TextDeleteLeadingNumbers, "ab12", 0, "ab12"},
      {TextDeleteTrailingNumbers, "ab12", 2, "ab"},
      {TextDeleteTrailingNumbers, "123", 3, ""},
      {TextDeleteLeadingZeroes, "000", 3, ""},
      {TextDeleteLeadingZeroes, "0070", 2, "70"},
      {TextDeleteTrailingZeroes, "7000", 3, "7"},
      {TextDeleteNonStandardChars, "Hello, World!", 2, "Hello World"},
      {TextDeleteNonStandardChars, "a-b.c\xE9_", 2, "a-b.c"},
  };
  // In every case, removed plus the new length equals the input length; e.g. 'Hello, World!' loses
  // ',' and '!' and keeps 11 of 13 bytes.
  for (const Case &c : cases) {
    Guarded text(c.text);
    UInt32 length = 99;
    EXPECT_EQ(c.function(text.data(), text.length, &length), c.removed) << c.text;
    EXPECT_EQ(text.first(length), c.kept) << c.text;
    EXPECT_TRUE(text.GuardIntact());
    UInt32 untouched = 99;
    EXPECT_EQ(c.function(nullptr, 5, &untouched), 0u);
    if (c.function != TextDeleteNonStandardChars) {
      EXPECT_EQ(c.function(text.data(), 0, &untouched), 0u);
    }
    // TextDeleteNonStandardChars writes 0 through the length pointer even for null text. The other
    // routines leave 99 there after both the null call and the zero-length call.
    EXPECT_EQ(untouched, c.function == TextDeleteNonStandardChars ? 0u : 99u);
  }
}

TEST(TextDeleteFilenameExtension, LastDotUnlessSpaceFollows) {
  struct Case {
    const char *name;
    UInt32 length;
  } cases[] = {{"report.pdf", 6}, {"my file. old copy", 17}, {"noext", 5}, {"a.b.c", 3}, {".hidden", 0}, {"x.", 1}};
  // The length is cut before the last dot, unless there is no dot or a space follows it; '.hidden'
  // gives 0 and 'x.' gives 1.
  for (const Case &c : cases) {
    UInt32 length = 99;
    TextDeleteFilenameExtension(c.name, UInt32(std::string(c.name).size()), &length);
    EXPECT_EQ(length, c.length) << c.name;
  }
}

TEST(TextReplaceCharacterSet, ReplacesOrRemoves) {
  Guarded text("a b/c");
  UInt32 length = 0;
  // The space and the slash are outside the allowed 'abc' and become '_'. The result counts
  // removed bytes, so replacing gives 0.
  EXPECT_EQ(TextReplaceCharacterSet(text.data(), 5, "abc", '_', &length), 0u);
  EXPECT_EQ(text.first(length), "a_b_c");
  Guarded removing("a b/c");
  EXPECT_EQ(TextReplaceCharacterSet(removing.data(), 5, "abc", -1, &length), 2u);
  EXPECT_EQ(removing.first(length), "abc");
  std::string withZero("a\0b", 3);
  EXPECT_EQ(TextReplaceCharacterSet(withZero.data(), 3, "ab", -1, &length), 1u);  // a zero byte is never allowed
  EXPECT_EQ(withZero.substr(0, length), "ab");
}

TEST(ISO9660Names, FileAndDirectoryForms) {
  struct Case {
    const char *name, *file, *directory;
  } cases[] = {
      {"readme.txt", "README.TXT", "READMETXT"},
      {"photo.jpeg", "PHOTOJ.PEG", "PHOTOJPEG"},
      {"archive.tar.gz", "ARCHIVET.RGZ", "ARCHIVETARGZ"},
      {"a.b", "AB", "AB"},
      {"abc", ".ABC", "ABC"},  // three bytes: the dot goes before all of them
      {"a very long directory name", "AVERYLON.AME", "AVERYLONGDIR"},
      {"", "", ""},
  };
  // In these cases the file form upper-cases and drops dots and spaces. From three bytes up, it
  // joins at most eight leading bytes to the last three with a dot, e.g. 'ARCHIVETARGZ' to
  // 'ARCHIVET.RGZ'. The directory form keeps at most the first twelve.
  for (const Case &c : cases) {
    const std::string name = c.name;
    Guarded file(name, 1);
    UInt32 length = 99;
    TextRestrictToISO9660(file.data(), file.length, &length);
    EXPECT_EQ(file.first(length), c.file) << c.name;
    EXPECT_TRUE(file.GuardIntact());
    Guarded directory(name);
    TextRestrictToISO9660Directory(directory.data(), directory.length, &length);
    EXPECT_EQ(directory.first(length), c.directory) << c.name;
  }
}

TEST(TextInPlace, SwapPadAndRomanNumerals) {
  Guarded path("a/b:c");
  TextSwapSlashAndColon(path.data(), 5);
  EXPECT_EQ(path.first(5), "a:b/c");

  Guarded number("42", 3);
  // Right-aligns the two bytes in a five-byte field and fills the three in front with '0', staying
  // inside the 2 text bytes and 3 spare ones.
  PadText(2, number.data(), 5, '0');
  EXPECT_EQ(number.first(5), "00042");
  EXPECT_TRUE(number.GuardIntact());
  PadText(5, number.data(), 3, '*');  // narrower: nothing
  EXPECT_EQ(number.first(5), "00042");

  Guarded title("louis xiv and pius xi, civil i've mix2 MDC");
  // Here only words made wholly of Roman-numeral letters change: 'civil' does, while the
  // apostrophe in 'i've' and the digit in 'mix2' keep those words as they are.
  TextUppercaseRomanNumerals(title.length, title.data());
  EXPECT_EQ(title.first(title.length), "louis XIV and pius XI, CIVIL i've mix2 MDC");
}

TEST(WhiteSpace, Views) {
  const char *text = "  a b  ";
  UInt32 length = 0;
  // These take const text and only return a start and a length: '  a b  ' strips to 'a b' at
  // offset 2, length 3.
  EXPECT_EQ(StripLeadingAndTrailingWhiteSpace(text, 7, &length), text + 2);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(SkipLeadingWhiteSpace(text, 7, &length), text + 2);
  EXPECT_EQ(length, 5u);
  SkipTrailingWhiteSpace(text, 7, &length);
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(RemoveTrailingWhiteSpace(text, 7, &length), text);
  EXPECT_EQ(length, 5u);
  const char *blank = " \t\r\n\v\f";
  EXPECT_EQ(SkipLeadingWhiteSpace(blank, 6, &length), blank + 6);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(StripLeadingAndTrailingWhiteSpace(blank, 6, &length), blank + 6);
  EXPECT_EQ(length, 0u);
  SkipTrailingWhiteSpace(blank, 6, &length);
  EXPECT_EQ(length, 0u);
  const char *high = "\xA0x\xCA";  // bytes above 127 are not white space
  EXPECT_EQ(StripLeadingAndTrailingWhiteSpace(high, 3, &length), high);
  EXPECT_EQ(length, 3u);
}

}  // namespace
