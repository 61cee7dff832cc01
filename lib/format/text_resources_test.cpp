/*
 * Tests GetTextFormatted against formats served by ProgramTexts, which SetUp installs. TearDown
 * puts back the lookup found at SetUp, and the last test reinstalls that lookup itself to read a
 * real resource file in a temporary folder. Results are read with Contents.
 */
#include "lib/format/text_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"
#include "platform/memory/zone_limit.hpp"
#include "platform/memory/zones.h"
#include "platform/core/four_char_code.h"
#include "platform/resources/resources.h"
#include "tests/support/file_references.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using vigil::platform::ScopedZoneLimit;

// 'TEXT' 128 is a terminated format, 129 one without its terminating zero.
OSErr ProgramTexts(SInt16 resourceID, Handle *outText) {
  std::string bytes;
  // The format is 14 characters plus the zero byte, 15 bytes, the size the next test expects
  // before its 20 extra bytes.
  if (resourceID == 128) bytes = std::string("%d files in %s") + '\0';
  else if (resourceID == 129) bytes = "%s!";
  else return resNotFound;
  Handle text = NewHandle(Size(bytes.size()));
  if (text == nullptr) return memFullErr;
  std::memcpy(*text, bytes.data(), bytes.size());
  *outText = text;
  return noErr;
}

class TextResources : public testing::Test {
 protected:
  void SetUp() override { chainLookup_ = SetTextResourceLookup(ProgramTexts); }
  void TearDown() override { SetTextResourceLookup(chainLookup_); }
  TextResourceLookup chainLookup_ = nullptr;
};

// Stops at the first zero byte or at the handle's end, whichever comes first.
std::string Contents(Handle h) { return std::string(*h, strnlen(*h, std::size_t(GetHandleSize(h)))); }

TEST_F(TextResources, PrintsIntoANewUnlockedHandleOfTheResourceSizePlusExtra) {
  Handle text = nullptr;
  ASSERT_EQ(GetTextFormatted(128, 20, &text, 3, "Inbox"), noErr);
  EXPECT_EQ(Contents(text), "3 files in Inbox");
  EXPECT_EQ(GetHandleSize(text), Size(15 + 20));
  // The handle comes back unlocked.
  EXPECT_EQ(HGetState(text) & kHandleStateLocked, 0);
  DisposeHandle(text);
}

TEST_F(TextResources, MissingResourcesAndNoMemory) {
  Handle text = nullptr;
  EXPECT_EQ(GetTextFormatted(130, 0, &text), resNotFound);
  // outHandle stays untouched when the resource is missing.
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(GetTextFormatted(128, 0, nullptr), paramErr);
  {
    // With the temporary zone limited, a request for 15 plus 1000 bytes fails with memFullErr and
    // leaves text null.
    ScopedZoneLimit limit(TempZone(), 8);
    EXPECT_EQ(GetTextFormatted(128, 1000, &text, 1, "x"), memFullErr);
    EXPECT_EQ(text, nullptr);
  }
  // TearDown installs the previous lookup again, so removing the lookup here does not carry into
  // other tests.
  SetTextResourceLookup(nullptr);
  EXPECT_EQ(GetTextFormatted(128, 0, &text), resNotFound);
}

// Values the caller did not leave room for are cut at the handle's end, and a
// format without its zero byte stops at the resource's end.
TEST_F(TextResources, StaysInsideTheHandleAndTheResource) {
  Handle text = nullptr;
  ASSERT_EQ(GetTextFormatted(128, 0, &text, 123456, "a long folder name"), noErr);
  // The handle holds 15 bytes, so 14 characters and the terminator: '123456 files i'.
  EXPECT_EQ(Contents(text), "123456 files i");
  DisposeHandle(text);
  // 'TEXT' 129 is 3 bytes with no zero byte. Its format ends there, and the 13-byte handle holds
  // 'Hello!'.
  ASSERT_EQ(GetTextFormatted(129, 10, &text, "Hello"), noErr);
  EXPECT_EQ(Contents(text), "Hello!");
  DisposeHandle(text);
}

// Without a lookup of the caller's, the formats are the current resource
// file's 'TEXT' resources.
TEST_F(TextResources, ReadTheCurrentResourceFilesTexts) {
  SetTextResourceLookup(chainLookup_);
  vigil::testing::TempFolder folder;
  const FSSpec file = vigil::testing::FileSpecOf(folder.File("texts"));
  const SInt16 refNum = FSpOpenResFile(&file, fsRdWrPerm);
  ASSERT_GT(refNum, 0);
  // '%d ok' with its terminator is 6 bytes, so the printed handle is 6 plus 4 bytes.
  Handle format = NewHandle(6);
  std::memcpy(*format, "%d ok", 6);
  AddResource(format, VIGIL_FOUR_CHAR_CODE('T', 'E', 'X', 'T'), 300, nullptr);
  Handle text = nullptr;
  ASSERT_EQ(GetTextFormatted(300, 4, &text, 42), noErr);
  EXPECT_EQ(Contents(text), "42 ok");
  DisposeHandle(text);
  EXPECT_EQ(GetTextFormatted(301, 4, &text, 42), resNotFound);
  CloseResFile(refNum);
}

}  // namespace
