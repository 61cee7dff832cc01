/*
 * Runs the alias-file creators against a temporary folder that holds one target file, whose type,
 * creator and flags SetUp sets, and an empty aliases subfolder. Each test checks the result code,
 * the alias file's Finder information and where the file manager's own FSResolveAliasFile leads.
 * Removing the target afterwards shows that the alias really refers to it. Quiet resolution is
 * checked by replacing the target under its name.
 */
#include "lib/files/alias_files.h"

#include "platform/files/alias_matching.h"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"
#include "platform/text/cf_base.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::FileSpecOf;
using vigil::testing::PathOf;
using vigil::testing::RefOf;
using vigil::testing::TempFolder;

constexpr OSType kType = 0x54455354;     // 'TEST'
constexpr OSType kCreator = 0x43524541;  // 'CREA'
// Two flags are used so that flags copied from the target and ored with kIsAlias can be told apart
// from flags set to the alias bit alone.
constexpr UInt16 kTargetFlags = kHasBundle | kIsInvisible;


class AliasFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    target = folder.File("target.txt", "the target");
    const FSSpec targetSpec = FileSpecOf(target);
    FInfo info{};
    ASSERT_EQ(FSpGetFInfo(&targetSpec, &info), noErr);
    info.fdType = kType;
    info.fdCreator = kCreator;
    info.fdFlags = kTargetFlags;
    ASSERT_EQ(FSpSetFInfo(&targetSpec, &info), noErr);
    aliases = folder.Folder("aliases");
  }
  // Where an alias file leads, by the file manager's own resolution.
  std::string ResolvedPath(const std::string &aliasPath) {
    FSRef ref = RefOf(aliasPath);
    Boolean isFolder = true;
    Boolean wasAliased = false;
    // Chains are followed, and both a failure and a plain non-alias file give the marker string,
    // so tests can compare paths directly.
    if (FSResolveAliasFile(&ref, true, &isFolder, &wasAliased) != noErr || !wasAliased) {
      return "<not resolved>";
    }
    return PathOf(ref);
  }
  FInfo InfoOf(const std::string &path) {
    const FSSpec fileSpec = FileSpecOf(path);
    FInfo info{};
    EXPECT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
    return info;
  }
  TempFolder folder;
  std::string target;
  std::string aliases;
};

TEST_F(AliasFiles, AnAliasFileMadeByReferenceResolvesToItsTarget) {
  CFStringRef name = CFStringCreateWithCString(nullptr, "alias of target", kCFStringEncodingUTF8);
  const FSRef targetRef = RefOf(target);
  FSRef aliasRef = RefOf(aliases);  // the output may be the folder's own record
  // Passing the same FSRef as the folder and the output checks that the folder is copied before
  // the result is written.
  ASSERT_EQ(FSRefCreateFinderAliasFile(&targetRef, &aliasRef, name, &aliasRef), noErr);
  CFRelease(name);
  const std::string alias = aliases + "/alias of target";
  EXPECT_EQ(PathOf(aliasRef), alias);
  EXPECT_EQ(ResolvedPath(alias), target);
  const FInfo info = InfoOf(alias);
  EXPECT_EQ(info.fdFlags, kTargetFlags | kIsAlias);
  EXPECT_EQ(info.fdType, kType);
  EXPECT_EQ(info.fdCreator, kCreator);

  // With the target gone the alias no longer resolves.
  std::filesystem::remove(target);
  EXPECT_EQ(ResolvedPath(alias), "<not resolved>");
}

TEST_F(AliasFiles, MissingArgumentsAndLongNamesMakeNothing) {
  const FSRef targetRef = RefOf(target);
  const FSRef folderRef = RefOf(aliases);
  EXPECT_EQ(FSRefCreateFinderAliasFile(&targetRef, &folderRef, nullptr, nullptr), kLibMissingArgErr);
  // 256 units is one more than the 255-unit limit.
  CFStringRef tooLong = CFStringCreateWithCString(nullptr, std::string(256, 'n').c_str(),
                                                  kCFStringEncodingUTF8);
  EXPECT_EQ(FSRefCreateFinderAliasFile(&targetRef, &folderRef, tooLong, nullptr), kLibSizeErr);
  CFRelease(tooLong);
  // Neither rejected call leaves anything in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(aliases));
}

TEST_F(AliasFiles, TripleAliasFilesCarryTheTargetsFlagsOrExactlyTheAliasFlag) {
  const FSSpec targetSpec = FileSpecOf(target);
  const FSSpec folderSpec = FileSpecOf(aliases);
  // HCreateFinderAliasFile takes a directory ID, so the aliases folder's own ID is fetched through
  // PBGetCatInfo: the parent ID goes in and the folder's ID comes back in the same field.
  SInt32 aliasesID = 0;
  {
    CInfoPBRec record{};
    Str255 name;
    std::memcpy(name, folderSpec.name, 64);
    record.dirInfo.ioNamePtr = name;
    record.dirInfo.ioVRefNum = folderSpec.vRefNum;
    record.dirInfo.ioDrDirID = folderSpec.parID;
    ASSERT_EQ(PBGetCatInfoSync(&record), noErr);
    aliasesID = record.dirInfo.ioDrDirID;
  }
  // A 5-byte name takes the FSSpec path and a 40-byte name the reference path, which starts at 32
  // bytes.
  for (const std::string &name : {std::string("short"), std::string(40, 'l')}) {
    ASSERT_EQ(HCreateFinderAliasFile(targetSpec.vRefNum, targetSpec.parID, targetSpec.name,
                                     folderSpec.vRefNum, aliasesID, PString(name).get()),
              noErr)
        << name;
    EXPECT_EQ(InfoOf(aliases + "/" + name).fdFlags, kTargetFlags | kIsAlias) << name;
    EXPECT_EQ(ResolvedPath(aliases + "/" + name), target) << name;
  }
  // An existing file with contents shows that FSpCreateFinderAliasFile replaces it.
  const FSSpec existing = FileSpecOf(folder.File("aliases/replaced", "old contents"));
  ASSERT_EQ(FSpCreateFinderAliasFile(&existing, &targetSpec), noErr);
  const FInfo info = InfoOf(aliases + "/replaced");
  EXPECT_EQ(info.fdFlags, kIsAlias);
  EXPECT_EQ(info.fdType, kType);
  // The data fork is empty; the alias lives only in the resource fork.
  EXPECT_EQ(std::filesystem::file_size(aliases + "/replaced"), 0u);
  EXPECT_EQ(ResolvedPath(aliases + "/replaced"), target);
  // A target that does not exist makes no alias file.
  std::filesystem::remove(target);
  // folder.File makes the spec valid, then the file is removed so the spec names a missing item;
  // with the target gone, FSpGetFInfo fails with fnfErr before anything is created.
  const FSSpec again = FileSpecOf(folder.File("aliases/again"));
  std::filesystem::remove(aliases + "/again");
  EXPECT_EQ(FSpCreateFinderAliasFile(&again, &targetSpec), fnfErr);
  EXPECT_FALSE(std::filesystem::exists(aliases + "/again"));
}

TEST_F(AliasFiles, QuietResolutionFindsAReplacedTargetAndUpdatesTheRecord) {
  const FSRef targetRef = RefOf(target);
  AliasHandle alias = nullptr;
  ASSERT_EQ(FSNewAliasCompat(nullptr, &targetRef, &alias), noErr);
  // A null target is rejected without touching alias, so the handle from the first call stays
  // usable.
  EXPECT_EQ(FSNewAliasCompat(nullptr, nullptr, &alias), paramErr);
  EXPECT_TRUE(HasAliasManagerHFSPlusSupport());
  FSSpec found{};
  Boolean changed = true;
  ASSERT_EQ(ResolveAliasQuietly(nullptr, alias, &found, &changed), noErr);
  // Right after creation the record needs no update.
  EXPECT_FALSE(changed);
  const SInt32 foundParent = found.parID;
  const SInt32 targetParent = FileSpecOf(target).parID;
  EXPECT_EQ(foundParent, targetParent);

  // Replaced under its name (as editors save): found, and the record updated.
  std::filesystem::rename(folder.File("saved.txt", "new contents"), target);
  ASSERT_EQ(ResolveAliasQuietly(nullptr, alias, &found, &changed), noErr);
  EXPECT_TRUE(changed);
  ASSERT_EQ(ResolveAliasQuietly(nullptr, alias, &found, &changed), noErr);
  EXPECT_FALSE(changed);
  std::filesystem::remove(target);
  // Once the target is removed, quiet resolution answers fnfErr.
  EXPECT_EQ(ResolveAliasQuietly(nullptr, alias, &found, &changed), fnfErr);
  DisposeHandle(reinterpret_cast<Handle>(alias));
}

}  // namespace
