#include "platform/files/item_names.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Stored(std::string_view posixName, size_t capacity = 64) {
  unsigned char field[256];
  vigil::files::StorePlatformName(posixName, 0x2A, field, capacity);
  return std::string(reinterpret_cast<const char *>(field + 1), field[0]);
}

// Names stored straight into a field match the platform name made as a string:
// ASCII with separators exchanged, other text converted, long names shortened.
TEST(StorePlatformName, MatchesThePlatformNameForEveryKindOfName) {
  const std::string longAscii(63, 'a');
  const std::string tooLongAscii(64, 'b');
  for (const std::string name : {std::string("report.txt"), std::string("a:b"), std::string("x/y"),
                                 std::string("caf\xC3\xA9"), std::string("\xFF" "bad"), longAscii,
                                 tooLongAscii, std::string(""), std::string("\xE2\x82\xAC") + longAscii}) {
    EXPECT_EQ(Stored(name), vigil::files::PlatformNameFromPosix(name, 0x2A)) << name;
  }
  EXPECT_EQ(Stored("a:b/c"), "a/b:c");
  // A field too small for the name keeps what fits.
  EXPECT_EQ(Stored("report.txt", 7), "report");
}

}  // namespace
