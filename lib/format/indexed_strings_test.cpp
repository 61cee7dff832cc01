/*
 * Tests indexed string fetching and printing in three setups: with no lookup, with a fake lookup,
 * and with the default lookup over the resource chain. The fixture removes the installed lookup in
 * SetUp and restores it in TearDown, so each test starts with none and the global never leaks into
 * other tests. The last test writes a real 'STR#' list into a resource file in a temporary folder.
 */
#include "lib/format/indexed_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using vigil::test::PString;

// List 128 holds "%d files" and a 300-character format's worth of output.
OSErr FakeLookup(SInt16 listID, SInt16 index, StringPtr out) {
  // Only entries 1 and 2 of list 128 exist. Anything else returns resNotFound, which the callers
  // turn into an empty entry.
  if (listID != 128 || index < 1 || index > 2) return resNotFound;
  const char *entry = index == 1 ? "%d files" : "%s%s";
  out[0] = static_cast<UInt8>(std::strlen(entry));
  std::memcpy(out + 1, entry, out[0]);
  return noErr;
}

class IndexedStrings : public testing::Test {
 protected:
  // SetIndexedStringLookup returns the previous lookup, which is kept so TearDown can put it back.
  void SetUp() override { chainLookup_ = SetIndexedStringLookup(nullptr); }
  void TearDown() override { SetIndexedStringLookup(chainLookup_); }
  IndexedStringLookup chainLookup_ = nullptr;
};

TEST_F(IndexedStrings, WithoutLookupAnswerNotFound) {
  PString dst("junk");
  // Even on not-found the Pascal destination is emptied, not left as "junk".
  EXPECT_EQ(GetIndStringFormatted(128, 1, dst.get(), 3), kLibNotFoundErr);
  EXPECT_EQ(dst.str(), "");
  char c[16] = "junk";
  EXPECT_EQ(GetIndCString(128, 1, c), c);
  EXPECT_STREQ(c, "");
  std::strcpy(c, "junk");
  EXPECT_EQ(GetIndCStringFormatted(128, 1, c, 3), kLibNotFoundErr);
  EXPECT_STREQ(c, "");
}

TEST_F(IndexedStrings, WithLookup) {
  // Getting nullptr back confirms that SetUp removed the lookup.
  EXPECT_EQ(SetIndexedStringLookup(FakeLookup), nullptr);
  PString dst;
  EXPECT_EQ(GetIndStringFormatted(128, 1, dst.get(), 3), 7);
  EXPECT_EQ(dst.str(), "3 files");
  char c[64];
  EXPECT_STREQ(GetIndCString(128, 1, c), "%d files");
  // The result is vsprintf's count, 8 for "12 files".
  EXPECT_EQ(GetIndCStringFormatted(128, 1, c, 12), 8);
  EXPECT_STREQ(c, "12 files");
  // A missing entry prints as empty.
  EXPECT_EQ(GetIndStringFormatted(128, 9, dst.get(), 3), 0);
  EXPECT_EQ(dst.str(), "");
  EXPECT_STREQ(GetIndCString(1, 1, c), "");
  // A result longer than 255 characters keeps its first 255 and stops at byte 255.
  const std::string half(150, 'h');
  // Two halves of 150 make 300 characters. The Pascal result is cut to 255 and its length byte
  // says 255.
  EXPECT_EQ(GetIndStringFormatted(128, 2, dst.get(), half.c_str(), half.c_str()), 255);
  EXPECT_EQ(dst.str(), std::string(255, 'h'));
  EXPECT_EQ(SetIndexedStringLookup(nullptr), FakeLookup);
}

// Without a lookup of the caller's, the entries are those of the 'STR#'
// resources in the resource chain.
TEST_F(IndexedStrings, ReadTheStringListsOfTheResourceChain) {
  // Puts back the resource-chain lookup that SetUp saved.
  SetIndexedStringLookup(chainLookup_);
  vigil::testing::TempFolder folder;
  const FSSpec file = vigil::testing::FileSpecOf(folder.File("strings"));
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  ASSERT_GT(refNum, 0);
  // The list is a 16-bit big-endian count (2), then each entry as a length byte and its
  // characters: 8 for "%d files" and 3 for "%s!".
  const std::string list = std::string("\0\2", 2) + "\x08%d files" + "\x03%s!";
  Handle data = NewHandle(Size(list.size()));
  std::memcpy(*data, list.data(), list.size());
  AddResource(data, VIGIL_FOUR_CHAR_CODE('S', 'T', 'R', '#'), 500, nullptr);
  PString dst;
  EXPECT_EQ(GetIndStringFormatted(500, 1, dst.get(), 4), 7);
  EXPECT_EQ(dst.str(), "4 files");
  char c[64];
  EXPECT_EQ(GetIndCStringFormatted(500, 2, c, "Done"), 5);
  EXPECT_STREQ(c, "Done!");
  // Entry 3 is past the count of 2 and list 501 does not exist, so both come back empty.
  EXPECT_STREQ(GetIndCString(500, 3, c), "");
  EXPECT_STREQ(GetIndCString(501, 1, c), "");
  CloseResFile(refNum);
}

}  // namespace
