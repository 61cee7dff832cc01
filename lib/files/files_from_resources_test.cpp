/*
 * Tests files built from the running program's resources, working in temporary folders. A single
 * test writes a picture file and checks its bytes, its type and creator, and the handle's state
 * afterwards. The BuildingFiles fixture points TMPDIR at its own folder so that the temporary
 * standard folder resolves there. It then writes a program resource file holding two 'TMPL' data
 * resources and a resource-fork image with one icon, and keeps that file open for the whole test
 * so its resources are the current ones. The tests build files into that folder and check the
 * replace and overwrite flags, the naming rules, and the search by type and creator.
 */
#include "lib/files/files_from_resources.h"

#include "lib/resources/resource_data.h"
#include "platform/core/four_char_code.h"
#include "platform/files/catalog_changes.h"
#include "platform/files/resource_fork_format.hpp"
#include "platform/files/standard_folders.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

constexpr ResType kTemplate = VIGIL_FOUR_CHAR_CODE('T', 'M', 'P', 'L');
constexpr ResType kForkImage = VIGIL_FOUR_CHAR_CODE('R', 'F', 'R', 'K');
constexpr ResType kIcon = VIGIL_FOUR_CHAR_CODE('I', 'C', 'O', 'N');
constexpr OSType kType = VIGIL_FOUR_CHAR_CODE('T', 'Y', 'P', 'E');
constexpr OSType kCreator = VIGIL_FOUR_CHAR_CODE('C', 'R', 'E', 'A');

TEST(FilesFromResources, PictureFilesStartWith512ZeroBytes) {
  TempFolder folder;
  // The spec is taken while the file exists and the file is then removed, so FSpWritePictureFile
  // has to create it, which gives it type 'PICT' and creator 'ttxt'.
  const FSSpec file = [&] {
    FSSpec made = FileSpecOf(folder.File("picture"));
    std::filesystem::remove(folder / "picture");
    return made;
  }();
  Handle picture = NewHandle(5);
  std::memcpy(*picture, "PICTS", 5);
  ASSERT_EQ(FSpWritePictureFile(&file, picture), noErr);
  // The file must be the 512-byte zero header followed by the 5 picture bytes, 517 bytes in all.
  EXPECT_EQ(FileContents(folder / "picture"), std::string(512, '\0') + "PICTS");
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&file, &info), noErr);
  EXPECT_EQ(info.fdType, VIGIL_FOUR_CHAR_CODE('P', 'I', 'C', 'T'));
  EXPECT_EQ(info.fdCreator, VIGIL_FOUR_CHAR_CODE('t', 't', 'x', 't'));
  // After the write the picture handle must not be left locked.
  EXPECT_EQ(HGetState(picture) & kHandleStateLocked, 0);
  DisposeHandle(picture);
}

class BuildingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // TMPDIR is set before anything else so that every temporary-folder lookup in these tests
    // lands in `standard`.
    environment.set("TMPDIR", standard.path());
    // The program's resources: a data-fork template and a whole resource fork.
    const FSSpec program = FileSpecOf(programFolder.File("program"));
    // ID 1 is named "Template" and later names the built file; ID 2 has no name and serves the
    // test where no name can be found.
    ASSERT_EQ(FSpWriteResourceData(&program, kTemplate, 1, PString("Template").get(), "template", 8, 0),
              noErr);
    ASSERT_EQ(FSpWriteResourceData(&program, kTemplate, 2, nullptr, "unnamed", 7, 0), noErr);
    const std::string name;
    const vigil::files::ForkResource icon{kIcon, 5, 0, &name, std::span<const uint8_t>()};
    // The result is a whole resource fork with one empty 'ICON' resource, ID 5. It is stored as a
    // 'RFRK' resource, and its bytes become the built file's resource fork.
    const auto fork = vigil::files::BuildResourceFork(0, std::span(&icon, 1));
    ASSERT_TRUE(fork);
    ASSERT_EQ(FSpWriteResourceData(&program, kForkImage, 1, nullptr, fork->data(),
                                   long(fork->size()), 0),
              noErr);
    // The program file is opened after it has been written, so the build calls find these
    // resources in the current resource file.
    programFile = FSpOpenResFile(&program, fsRdPerm);
    ASSERT_GT(programFile, 0);
  }
  void TearDown() override { CloseResFile(programFile); }

  // The resource fork comes from 'RFRK' 1 and the data fork from 'TMPL' 1, on volume -1 in the
  // temporary folder.
  OSErr Build(UInt32 flags, ConstStr255Param name = nullptr) {
    return BuildFileFromResourcesInSpecialFolder(kForkImage, 1, kTemplate, 1, flags, kType,
                                                 kCreator, -1, kTemporaryFolderType, name);
  }

  vigil::testing::ScopedEnvironment environment;
  TempFolder standard;
  TempFolder programFolder;
  SInt16 programFile = 0;
};

TEST_F(BuildingFiles, BuildsBothForksNamedAfterTheResourceAndHonoursTheFlags) {
  ASSERT_EQ(Build(0, PString("Template").get()), noErr);
  const std::string built = standard / "Template";
  EXPECT_EQ(FileContents(built), "template");
  const FSSpec file = FileSpecOf(built);
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&file, &info), noErr);
  EXPECT_EQ(info.fdType, kType);
  const SInt16 refNum = FSpOpenResFile(&file, fsRdPerm);
  // Opening the built file makes it the current resource file, so the count covers only its fork,
  // which holds the single icon.
  EXPECT_EQ(Count1Resources(kIcon), 1);
  CloseResFile(refNum);

  // The new content is longer than "template", so the later exact match also proves that an
  // overwrite truncates the old data.
  std::ofstream(built, std::ios::binary) << "changed by the user, longer";
  // Named after the data-fork resource, the resource-fork one having no name.
  EXPECT_EQ(Build(0), dupFNErr);
  EXPECT_EQ(FileContents(built), "changed by the user, longer");
  EXPECT_EQ(Build(kWriteOverExistingFile), noErr);
  EXPECT_EQ(FileContents(built), "template");
  std::filesystem::remove(built);
  std::ofstream(built, std::ios::binary) << "again";
  // The file was removed and written again as a plain file; kReplaceExistingFile swaps it for a
  // freshly built one.
  EXPECT_EQ(Build(kReplaceExistingFile), noErr);
  EXPECT_EQ(FileContents(built), "template");

  FSSpec found{};
  EXPECT_EQ(FindSpecialFolderFile(kTemporaryFolderType, kType, kCreator, &found), noErr);
  // found.name is a Pascal string: a length byte followed by that many characters.
  EXPECT_EQ(std::string(found.name + 1, found.name + 1 + found.name[0]), "Template");
  // No file in the folder has type 'ICON', and a creator of 0 matches any creator, so the search
  // answers fnfErr.
  EXPECT_EQ(FindSpecialFolderFile(kTemporaryFolderType, kIcon, 0, &found), fnfErr);
}

TEST_F(BuildingFiles, AResourceWithoutANameNamesNoFile) {
  // 'TMPL' 2 has no name and the resource-fork type is 0, so nothing can name the file.
  EXPECT_EQ(BuildFileFromResourcesInSpecialFolder(0, 0, kTemplate, 2, kReplaceExistingFile, kType,
                                                  kCreator, -1, kTemporaryFolderType, nullptr),
            bdNamErr);
  // With both types 0 there is no resource to build from.
  EXPECT_EQ(BuildFileFromResourcesInSpecialFolder(0, 0, 0, 0, 0, kType, kCreator, -1,
                                                  kTemporaryFolderType, nullptr),
            resNotFound);
  // Neither failing call leaves anything in the folder.
  EXPECT_TRUE(std::filesystem::exists(standard.path()));
  EXPECT_TRUE(std::filesystem::is_empty(standard.path()));
}

}  // namespace
