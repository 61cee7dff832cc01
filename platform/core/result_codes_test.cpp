/*
 * Checks a few names directly, then reads the header source and checks every enumerator definition
 * in it against the name table.
 */
#include "platform/core/result_codes.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ResultCodes, NamesKnownCodes) {
  EXPECT_STREQ(ResultCodeName(noErr), "noErr");
  EXPECT_STREQ(ResultCodeName(fnfErr), "fnfErr");
  EXPECT_STREQ(ResultCodeName(kLibRangeErr), "kLibRangeErr");
  EXPECT_EQ(ResultCodeName(-32767), nullptr);
  EXPECT_EQ(ResultCodeName(12345), nullptr);
}

// Every code the header defines has exactly its own name in the table, and no
// two codes share a value (a name would then be ambiguous).
TEST(ResultCodes, TableCoversEveryCodeOfTheHeader) {
  std::ifstream header(VIGIL_SOURCE_DIR "/platform/core/result_codes.h");
  ASSERT_TRUE(header) << "cannot read result_codes.h";
  std::stringstream text;
  text << header.rdbuf();
  const std::string contents = text.str();
  // Matches lines that begin with an identifier, '=' and a decimal number, so enumerator lines
  // such as "fnfErr = -43," count while comment lines do not.
  const std::regex definition(R"(^\s*([A-Za-z]\w*)\s*=\s*(-?\d+))", std::regex::multiline);
  std::map<long, std::string> seen;
  int count = 0;
  for (auto it = std::sregex_iterator(contents.begin(), contents.end(), definition);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const long value = std::stol((*it)[2]);
    ++count;
    const char *named = ResultCodeName(static_cast<OSStatus>(value));
    EXPECT_STREQ(named, name.c_str()) << name << " = " << value << " needs its line in result_codes.cpp";
    // emplace refuses a value already in the map, so a second name for the same value is reported
    // next to the first.
    const auto [previous, fresh] = seen.emplace(value, name);
    EXPECT_TRUE(fresh) << name << " and " << previous->second << " share the value " << value;
  }
  // Guards against the pattern matching nothing, which would let the loop pass without checking
  // anything.
  EXPECT_GT(count, 50);
}

}  // namespace
