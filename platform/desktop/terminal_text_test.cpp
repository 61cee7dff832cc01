/*
 * Table test of EscapeForTerminal: multi-byte UTF-8 and backslashes stay, C0, DEL and C1 controls
 * become escapes, and bytes that are not UTF-8 are escaped one by one.
 */
#include "platform/desktop/terminal_text.hpp"

#include <gtest/gtest.h>

namespace {

using vigil::desktop::EscapeForTerminal;

TEST(EscapeForTerminal, ControlCharactersBecomeEscapesAndTextStays) {
  struct Case {
    std::string text, shown;
  } const cases[] = {
      {"/data/\xC3\xA9t\xC3\xA9 \xE2\x9C\x93 \\ back", "/data/\xC3\xA9t\xC3\xA9 \xE2\x9C\x93 \\ back"},
      {"a\x1B]0;owned\x07\x1B[2Jb", "a\\x1B]0;owned\\x07\\x1B[2Jb"},  // retitle, clear screen
      {"line\nfake line\r\tz", "line\\nfake line\\r\\tz"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7F", "del\\x7F"},
      {"c1 \xC2\x9B" "2J \xC2\x80 \xC2\x9F \xC2\xA0", "c1 \\u009B2J \\u0080 \\u009F \xC2\xA0"},
      {"raw \x9B" "2J \xFF \xC3", "raw \\x9B2J \\xFF \\xC3"},  // not UTF-8: each byte
  };
  // The expected text is streamed on failure so that the failing case can be told apart.
  for (const Case &c : cases) EXPECT_EQ(EscapeForTerminal(c.text), c.shown) << c.shown;
}

}  // namespace
