/*
 * Tests the C string helpers: bounded length, the case-insensitive orders and their bounds on
 * reading, counted text compared with a C string, memrchr, file-extension lookup and in-place
 * removal of byte sets. Orders are checked as -1, 0 or 1, the only values the helpers return.
 */
#include "lib/text/c_string_extras.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(CStringExtras, BoundedLength) {
  EXPECT_EQ(strnlen("abc", 2), 2u);
  EXPECT_EQ(strnlen("abc", 10), 3u);
  const char unterminated[3] = {'a', 'b', 'c'};
  // An array with no terminator: strnlen must stop at max and return it.
  EXPECT_EQ(strnlen(unterminated, 3), 3u);
}

TEST(CStringExtras, CaseInsensitiveOrders) {
  EXPECT_EQ(stricmp("Hello", "hello"), 0);
  EXPECT_EQ(stricmp("a", "B"), -1);
  EXPECT_EQ(stricmp("abc", "ab"), 1);
  // Bytes compare as unsigned, so 0xE9 orders after 'e'.
  EXPECT_EQ(stricmp("\xE9", "e"), 1);  // unsigned bytes
  EXPECT_EQ(strnicmp("HELLO world", "hello there", 5), 0);
  // Seven bytes reach 'w' against 't', so the first string orders after the second.
  EXPECT_EQ(strnicmp("HELLO world", "hello there", 7), 1);
  EXPECT_EQ(strnicmp("ab", "AB", 10), 0);
  // A count of zero compares nothing and gives equal.
  EXPECT_EQ(strnicmp("x", "y", 0), 0);
}

// Exactly sized heap copies: the sanitizer reports any read past a terminator
// or past the count.
TEST(CStringExtras, CaseInsensitiveOrdersReadNothingBeyondTheirBytes) {
  // Each copy holds exactly size bytes on the heap, so a read of even one byte past it shows up
  // under the address sanitizer.
  const auto copy = [](const char *text, std::size_t size) {
    auto bytes = std::make_unique<char[]>(size);
    std::memcpy(bytes.get(), text, size);
    return bytes;
  };
  const auto shortWord = copy("Ab", 3);
  const auto longWord = copy("aBcdef", 7);
  // The terminator of "Ab" meets 'c' in the longer string, so the shorter one orders first, even
  // with a count of 1000.
  EXPECT_EQ(strnicmp(shortWord.get(), longWord.get(), 1000), -1);
  EXPECT_EQ(strnicmp(longWord.get(), shortWord.get(), 1000), 1);
  EXPECT_EQ(stricmp(shortWord.get(), copy("aB", 3).get()), 0);
  const auto unterminated = copy("ABCD", 4);
  // The count stops the comparison at the fourth byte, before the missing terminator.
  EXPECT_EQ(strnicmp(unterminated.get(), longWord.get(), 4), 0);
}

// strncmpx compares length bytes of text with the string, then requires the string to end there: a
// longer string gives -1, while {"abc", 2, "ab"} gives 0 because only "ab" is counted.
TEST(CStringExtras, CountedTextAgainstString) {
  struct Case {
    const char *text;
    UInt32 length;
    const char *string;
    int want;
  } cases[] = {
      {"abc", 3, "abc", 0}, {"ab", 2, "abc", -1}, {"abc", 3, "ab", 1}, {"abc", 2, "ab", 0},
      {"abd", 3, "abc", 1}, {"", 0, "", 0},       {"", 0, "a", -1},
  };
  for (const Case &c : cases) EXPECT_EQ(strncmpx(c.text, c.length, c.string), c.want) << c.text << "/" << c.string;
  EXPECT_EQ(strnicmpx("THE", 3, "the"), 0);
  // Exact comparison: 'T' orders before 't'.
  EXPECT_EQ(strncmpx("THE", 3, "the"), -1);
}

TEST(CStringExtras, Memrchr) {
  const char s[] = "a.b.c";
  EXPECT_EQ(memrchr(s, '.', 5), s + 3);
  EXPECT_EQ(memrchr(s, 'x', 5), nullptr);
  EXPECT_EQ(memrchr(s, 'a', 0), nullptr);
  // The byte 0xE9 is passed as an int and must still match the unsigned byte; the last 'x' is at
  // 39, just before it.
  const std::string high = std::string(40, 'x') + "\xE9" + std::string(20, 'y');
  EXPECT_EQ(memrchr(high.data(), 0xE9, high.size()), high.data() + 40);
  EXPECT_EQ(memrchr(high.data(), 'x', high.size()), high.data() + 39);
}

// The extension follows the last dot, unless a digit or space comes right after it (then it is
// ""). A trailing dot gives the terminator itself.
TEST(FileExtensions, Extension) {
  struct Case {
    const char *name;
    const char *want;
  } cases[] = {{"photo.jpeg", "jpeg"}, {"Version 1.5", ""}, {"notes", ""}, {"tar. gz", ""},
               {"notes.", ""},         {"a.b.TXT", "TXT"}};
  for (const Case &c : cases) EXPECT_STREQ(StringFileExtension(c.name), c.want) << c.name;
  const char dotted[] = "notes.";
  EXPECT_EQ(StringFileExtension(dotted), dotted + 6);  // at the terminator
}

TEST(FileExtensions, Match) {
  const char photo[] = "Photo.JPG";
  EXPECT_EQ(StringFileExtensionMatch(photo, "jpg"), photo + 6);
  EXPECT_EQ(StringFileExtensionMatch("photo", "jpg"), nullptr);
  const char release[] = "r1.5";
  // Match applies no digit rule, so the "5" of "r1.5" is accepted.
  EXPECT_EQ(StringFileExtensionMatch(release, "5"), release + 3);
  const char page[] = "a.htm";
  // The list ends with a null pointer cast to const char *, the type va_arg reads.
  EXPECT_EQ(StringFileExtensionMatchList(page, "html", "htm", static_cast<const char *>(nullptr)), page + 2);
  EXPECT_EQ(StringFileExtensionMatchList(page, "html", static_cast<const char *>(nullptr)), nullptr);
  EXPECT_EQ(StringFileExtensionMatchList("noext", "htm", static_cast<const char *>(nullptr)), nullptr);
}

TEST(RemoveSet, InPlace) {
  char a[] = "a-b_c";
  // The result is the number of bytes removed.
  EXPECT_EQ(StringRemoveSet(a, "-_"), 2u);
  EXPECT_STREQ(a, "abc");
  char b[] = "a1b2";
  EXPECT_EQ(StringRemoveNotSet(b, "0123456789"), 2u);
  EXPECT_STREQ(b, "12");
  char c[] = "keep";
  EXPECT_EQ(StringRemoveSet(c, ""), 0u);
  EXPECT_STREQ(c, "keep");
  // With an empty set every byte is outside it, so the not-set form removes all four.
  EXPECT_EQ(StringRemoveNotSet(c, ""), 4u);
  EXPECT_STREQ(c, "");
}

}  // namespace
