/*
 * Tests SPrintF, the engine's own formatted print, along with the number conversions it shares
 * with the engine. Print1 floods its buffer with 'Z' before each call and checks the returned
 * length against strlen. The number table traces the directive rules: a precision replaces the
 * width and forces zero padding, the sign goes before any padding, a field stops at 32 characters,
 * and unknown or cut-off directives print nothing and take no argument.
 */
#include "lib/format/formatted_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/pascal_strings.hpp"

namespace {

std::string Print1(const char *format, UInt32 word) {
  char out[128];
  // Without a terminator, strlen would run on into the 'Z' bytes and disagree with the returned
  // length.
  std::memset(out, 'Z', sizeof out);
  const SInt32 length = SPrintF(out, format, word);
  EXPECT_EQ(static_cast<std::size_t>(length), std::strlen(out)) << format;
  return out;
}

std::string PrintString(const char *format, const void *pointer) {
  char out[128];
  SPrintF(out, format, pointer);
  return out;
}

TEST(SPrintF, Numbers) {
  // "%40d" shows the cap: the room is kFieldSize - 1 = 32 characters, so 31 spaces and the digit.
  // "%.0d" keeps the normal width, because only a precision above 0 replaces it.
  struct Case {
    const char *format;
    UInt32 value;
    const char *want;
  } cases[] = {
      {"a%db", 7, "a7b"},
      {"%5d", 42, "   42"},
      {"%05d", 42, "00042"},
      {"%.3d", 7, "007"},
      {"%8.3d", 7, "007"},  // the precision replaces the width
      {"%d", 0x80000000u, "-2147483648"},
      {"%5d", static_cast<UInt32>(-42), "-   42"},   // the sign stays outside the field
      {"%05d", static_cast<UInt32>(-42), "-00042"},
      {"%x", 255, "ff"},
      {"%X", 255, "FF"},
      {"%o", 8, "10"},
      {"%u", static_cast<UInt32>(-1), "4294967295"},
      {"%lu%%", 3, "3"},    // 'l' and '%' are skipped inside a directive
      {"100%%d", 5, "1005"},
      {"%-5d|", 42, "   42|"},  // numbers are always right-aligned
      {"%0d!", 5, "!"},    // vanishes and takes no argument
      {"%q!", 5, "!"},
      {"%.0d", 0, "0"},
      {"%40d", 1, "                               1"},  // cut to the 32-character field
      {"%.40x", 1, "00000000000000000000000000000001"},
      {"%", 1, ""},
      {"ab%5", 1, "ab"},   // the format ends inside a directive
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Print1(c.format, c.value), c.want) << c.format;
  }
}

TEST(SPrintF, StringsAndCharacters) {
  EXPECT_EQ(PrintString("%-5s|", "ab"), "ab   |");
  EXPECT_EQ(PrintString("%5s|", "ab"), "   ab|");
  EXPECT_EQ(PrintString("%.2s|", "abcdef"), "ab|");
  // A null %s argument prints nothing.
  EXPECT_EQ(PrintString("%s|", static_cast<const char *>(nullptr)), "|");
  vigil::test::PString hi("hi");
  EXPECT_EQ(PrintString("%P", hi.get()), "hi");
  EXPECT_EQ(PrintString("[%4P]", hi.get()), "[  hi]");
  // Precision 1 keeps only "h", and the '-' left-aligns it in a width of 4.
  EXPECT_EQ(PrintString("[%-4.1P]", hi.get()), "[h   ]");
  EXPECT_EQ(Print1("%3c", 'z'), "  z");
  EXPECT_EQ(Print1("%-3c|", 'z'), "z  |");
  // %c prints only the low byte, so 0x100 + 'y' prints 'y'.
  EXPECT_EQ(Print1("%c", 0x100 + 'y'), "y");

  char out[64];
  // '*' takes the precision from the arguments, 3 before the string. The result 5 counts "abc|9".
  EXPECT_EQ(SPrintF(out, "%.*s|%d", 3, "abcdef", 9), 5);
  EXPECT_STREQ(out, "abc|9");
  EXPECT_EQ(SPrintF(out, "%s=%5d, %-4s%c", "n", 12, "ok", '!'), 14);
  EXPECT_STREQ(out, "n=   12, ok  !");
}

TEST(SPrintF, NullArguments) {
  char out[8] = "keep";
  // A null destination or a null format returns -1 and leaves out untouched.
  EXPECT_EQ(SPrintF(nullptr, "x"), -1);
  EXPECT_EQ(SPrintF(out, nullptr), -1);
  EXPECT_STREQ(out, "keep");
}

TEST(NumberToString, DirectUse) {
  char out[40];
  // The call returns a pointer to the terminator. 255 in base 2 is eight digits, so it returns out
  // + 8.
  EXPECT_EQ(NumberToString(255, 2, 0, 0, 0, false, out), out + 8);
  EXPECT_STREQ(out, "11111111");
  // 100 in base 7 is 2·49 + 0·7 + 2, giving "202", padded with spaces to a width of 5.
  NumberToString(100, 7, ' ', 5, 0, false, out);  // any base 3 to 15
  EXPECT_STREQ(out, "  202");
  NumberToString(0xBEEF, 16, '0', 6, 0, true, out);
  EXPECT_STREQ(out, "00BEEF");
  // Base 1 fails the check for 2 to 16, so only the terminator is written and out itself is
  // returned.
  EXPECT_EQ(NumberToString(5, 1, 0, 0, 0, false, out), out);  // an unknown base writes nothing
  EXPECT_STREQ(out, "");
  // Base -10 means signed decimal. The minus takes one place of the 32, so the width of 1000
  // becomes 31 and the field ends at out + 32.
  char *end = NumberToString(static_cast<UInt32>(-7), -10, '0', 1000, 0, false, out);
  EXPECT_EQ(end - out, 32);  // never past the field
  EXPECT_EQ(out[0], '-');
}

TEST(StringToNumber, Table) {
  // "12" in base 8 is refused with end at the text's start. "\v7" stops at once because only
  // space, tab and newline are skipped. A lone "-" ends after the sign. "4294967298" wraps modulo
  // 2^32 to 2, and "FFg" stops at the 'g'.
  struct Case {
    const char *text;
    SInt32 base;
    SInt32 want;
    std::size_t end;
  } cases[] = {
      {"  -12x", 10, -12, 5}, {"ff", 16, 255, 2}, {"12", 8, 0, 0},   {"\t\n7", 10, 7, 3},
      {"\v7", 10, 0, 0},      {"-", 10, 0, 1},    {"4294967298", 10, 2, 10}, {"FFg", 16, 255, 2},
  };
  for (const Case &c : cases) {
    char *end = nullptr;
    EXPECT_EQ(StringToNumber(c.text, &end, c.base), c.want) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.end) << c.text;
  }
  // A null end pointer is accepted and the value is still returned.
  EXPECT_EQ(StringToNumber("42", nullptr, 10), 42);
}

}  // namespace
