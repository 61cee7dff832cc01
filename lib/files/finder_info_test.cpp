/*
 * Exercises the Finder-info calls on real files and folders made in a temporary folder, reading
 * the results back through FSpGetFinderInfo, the catalog or the file system. The tests cover
 * partial type and creator changes, flag masks, the option flags of FSpChangeFinderInfo, dates,
 * locks and fork sizes, short and long renames, and parent lookups. They also cover the refresh's
 * one-second step and folder walks whose callback deletes items or stops the walk.
 */
#include "lib/files/finder_info.h"

#include "lib/files/folder_catalog.h"
#include "platform/core/clock.h"
#include "platform/core/clock_count.hpp"
#include "platform/files/catalog_changes.h"
#include "platform/files/item_changes.h"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::test::PString;
using vigil::testing::FileSpecOf;
using vigil::testing::TempFolder;

constexpr OSType kText = 0x54455854;  // 'TEXT'
constexpr OSType kTtxt = 0x74747874;  // 'ttxt'

// The call is checked with EXPECT, so a failure is reported while a zeroed FInfo is still
// returned.
FInfo FinderInfoOf(const FSSpec &fileSpec) {
  FInfo info{};
  EXPECT_EQ(FSpGetFinderInfo(&fileSpec, &info, nullptr, nullptr, nullptr), noErr);
  return info;
}

TEST(FinderInfo, TypeAndCreatorChangeOneAtATime) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("doc"));
  // With both values 0, the call succeeds without writing anything.
  EXPECT_EQ(FSpChangeTypeCreator(&file, 0, 0, true), noErr);
  EXPECT_FALSE(std::filesystem::exists(folder / "._doc"));  // nothing written
  EXPECT_EQ(FSpChangeTypeCreator(&file, kText, 0, true), noErr);
  EXPECT_EQ(FinderInfoOf(file).fdType, kText);
  EXPECT_EQ(FinderInfoOf(file).fdCreator, 0u);
  EXPECT_EQ(FSpChangeTypeCreator(&file, 0, kTtxt, false), noErr);
  EXPECT_EQ(FinderInfoOf(file).fdType, kText);
  EXPECT_EQ(FinderInfoOf(file).fdCreator, kTtxt);
  const FSSpec box = FileSpecOf(folder.Folder("box"));
  // A folder is refused with notAFileErr, whatever type and creator are given.
  EXPECT_EQ(FSpChangeTypeCreator(&box, kText, kTtxt, false), notAFileErr);
}

TEST(FinderInfo, FlagsAreSetAndClearedByMask) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("doc"));
  ASSERT_EQ(FSpChangeFinderFlags(&file, true, kIsInvisible | kIsStationery, false), noErr);
  EXPECT_EQ(FinderInfoOf(file).fdFlags, kIsInvisible | kIsStationery);
  ASSERT_EQ(FSpChangeFinderFlags(&file, false, kIsInvisible, true), noErr);
  EXPECT_EQ(FinderInfoOf(file).fdFlags, kIsStationery);
}

TEST(FinderInfo, ChangeFinderInfoFollowsItsFlags) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("doc"));
  FInfo first{};
  first.fdType = kText;
  first.fdLocation = {5, 6};
  // The flags lack kFinderInfoKeepDates, so both dates are written as 0 here; the next call sets
  // them.
  ASSERT_EQ(FSpChangeFinderInfo(&file, kFinderInfoSetLocation, &first, 0, 0, nullptr), noErr);

  const UInt32 created = vigil::ClockCountFromUnix(1'000'000'000);
  const UInt32 modified = vigil::ClockCountFromUnix(1'000'000'100);
  FInfo info{};
  info.fdType = kText;
  info.fdCreator = kTtxt;
  info.fdFlags = kHasBeenInited | kIsShared;
  info.fdLocation = {50, 60};
  // With flags 0, the inited flag is cleared, the location {50, 60} is not stored so {5, 6}
  // remains, and the dates and the comment are written.
  ASSERT_EQ(FSpChangeFinderInfo(&file, 0, &info, created, modified, PString("Draft").get()), noErr);
  FInfo back{};
  UInt32 backCreated = 0, backModified = 0;
  PString comment;
  ASSERT_EQ(FSpGetFinderInfo(&file, &back, &backCreated, &backModified, comment.get()), noErr);
  EXPECT_EQ(back.fdCreator, kTtxt);
  EXPECT_EQ(back.fdFlags, kIsShared);  // the inited flag is cleared
  EXPECT_EQ(back.fdLocation.v, 5);     // the location is kept
  EXPECT_EQ(backCreated, created);
  EXPECT_EQ(backModified, modified);
  EXPECT_EQ(comment.str(), "Draft");

  info.fdCreator = 0x3F3F3F3F;
  // kFinderInfoKeepDates makes the dates 1 and 1 be ignored, kFinderInfoKeepInitedFlag keeps the
  // inited bit, and the null comment leaves "Draft" in place.
  ASSERT_EQ(FSpChangeFinderInfo(&file, kFinderInfoKeepDates | kFinderInfoKeepInitedFlag, &info,
                                1, 1, nullptr),
            noErr);
  ASSERT_EQ(FSpGetFinderInfo(&file, &back, &backCreated, &backModified, comment.get()), noErr);
  EXPECT_EQ(back.fdFlags, kIsShared | kHasBeenInited);
  EXPECT_EQ(backCreated, created);
  EXPECT_EQ(backModified, modified);
  EXPECT_EQ(comment.str(), "Draft");
}

TEST(FinderInfo, DatesLocksAndForkSizes) {
  TempFolder folder;
  // The file holds 5 bytes, so its data fork is 5 long and its resource fork is empty.
  const FSSpec file = FileSpecOf(folder.File("doc", "12345"));
  const UInt32 created = vigil::ClockCountFromUnix(900'000'000);
  // A modification date of 0 leaves it alone, so the test only checks that it is non-zero.
  ASSERT_EQ(FSpChangeDate(&file, created, 0, true), noErr);
  UInt32 backCreated = 0, backModified = 0;
  ASSERT_EQ(FSpGetFinderInfo(&file, nullptr, &backCreated, &backModified, nullptr), noErr);
  EXPECT_EQ(backCreated, created);
  EXPECT_NE(backModified, 0u);

  SInt32 data = -1, resource = -1;
  ASSERT_EQ(FSpGetFileForkSize(&file, &data, &resource), noErr);
  EXPECT_EQ(data, 5);
  EXPECT_EQ(resource, 0);

  ASSERT_EQ(FSpChangeLockState(&file, true, true), noErr);
  // A locked file refuses the rename with fLckdErr.
  EXPECT_EQ(FSpChangeName(&file, PString("other").get(), false, nullptr), fLckdErr);
  ASSERT_EQ(FSpChangeLockState(&file, false, false), noErr);
}

TEST(FinderInfo, NamesChangeShortAndLong) {
  TempFolder folder;
  const FSSpec file = FileSpecOf(folder.File("doc"));
  ASSERT_EQ(FSpChangeTypeCreator(&file, kText, kTtxt, false), noErr);
  // At 40 characters, which is 32 or more, the name takes the reference rename when HFS Plus calls
  // exist.
  const std::string longName(40, 'L');
  FSSpec renamed{};
  ASSERT_EQ(FSpChangeName(&file, PString(longName).get(), true, &renamed), noErr);
  EXPECT_TRUE(std::filesystem::exists(folder / longName));
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(renamed.name + 1), renamed.name[0]), longName);
  EXPECT_EQ(FinderInfoOf(renamed).fdCreator, kTtxt);  // the companion came along

  // A '/' in the platform's name is a ':' in the file system's.
  ASSERT_EQ(HChangeName(renamed.vRefNum, renamed.parID, renamed.name, PString("a/b").get(), true),
            noErr);
  EXPECT_TRUE(std::filesystem::exists(folder / "a:b"));
  // The "._" companion file is renamed along with the file.
  EXPECT_TRUE(std::filesystem::exists(folder / "._a:b"));
}

TEST(FinderInfo, ParentsOfItems) {
  TempFolder folder;
  const FSSpec box = FileSpecOf(folder.Folder("box"));
  const FSSpec file = FileSpecOf(folder.File("box/doc"));
  FSSpec parent{};
  ASSERT_EQ(FSpGetParentFolder(&file, &parent), noErr);
  // The folder "box" and its spec share a parent, the temporary folder, so the parent IDs match.
  EXPECT_EQ(SInt32{parent.parID}, SInt32{box.parID});
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(parent.name + 1), parent.name[0]), "box");

  const FSRef fileRef = vigil::testing::RefOf(folder / "box/doc");
  FSRef parentRef{};
  ASSERT_EQ(FSRefGetParentFolder(&fileRef, &parentRef), noErr);
  EXPECT_EQ(vigil::testing::PathOf(parentRef), folder / "box");
}

TEST(FinderInfo, RefreshingMovesTheFoldersDateOnward) {
  TempFolder folder;
  const FSSpec box = FileSpecOf(folder.Folder("box"));
  CInfoPBRec record{};
  ASSERT_EQ(FSpGetCatInfo(&box, &record), noErr);
  const SInt32 boxID = record.dirInfo.ioDrDirID;
  // A directory ID of fsRtParID returns noErr without touching anything.
  EXPECT_EQ(FSRefreshFinderDisplay(box.vRefNum, fsRtParID, nullptr, true), noErr);
  for (int attempt = 0; attempt < 5; ++attempt) {
    UInt32 before = 0, after = 0;
    GetDateTime(&before);
    // The folder already holds the current time: it moves one second on.
    const timespec times[2] = {{0, UTIME_OMIT}, {vigil::UnixFromClockCount(before), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "box").c_str(), times, 0), 0);
    ASSERT_EQ(FSRefreshFinderDisplay(box.vRefNum, boxID, nullptr, true), noErr);
    GetDateTime(&after);
    if (after != before) continue;  // the clock ticked in between: try again
    ASSERT_EQ(FSpGetCatInfo(&box, &record), noErr);
    // The equal date must have moved exactly one second on.
    EXPECT_EQ(record.dirInfo.ioDrMdDat, before + 1);
    return;
  }
  FAIL() << "the clock never held still for a refresh";
}

// The walk's user data: names collects each visited name, and remove makes every visit delete its
// item.
struct Visits {
  std::vector<std::string> names;
  bool remove = false;
  std::string root;
};

OSErr Visit(const FSSpec *item, void *data) {
  auto &visits = *static_cast<Visits *>(data);
  const std::string name(reinterpret_cast<const char *>(item->name + 1), item->name[0]);
  visits.names.push_back(name);
  if (visits.remove) return FSpDelete(item);
  // The answer -1 for an item named "stop" ends the walk with that answer.
  return name == "stop" ? OSErr{-1} : OSErr{noErr};
}

TEST(FinderInfo, FolderWalksSurviveTheCallbacksChanges) {
  TempFolder folder;
  for (const char *name : {"a", "b", "c", "d"}) folder.File(std::string("box/") + name);
  folder.Folder("empty");
  const FSSpec box = FileSpecOf(folder / "box");

  Visits look;
  EXPECT_EQ(FSpProcessFolderContents(&box, &look, Visit), noErr);
  EXPECT_EQ(look.names, std::vector<std::string>({"a", "b", "c", "d"}));

  Visits remove;
  remove.remove = true;
  // Each deletion slides the next item into the same index, and the walk still visits all four.
  EXPECT_EQ(FSpProcessFolderContents(&box, &remove, Visit), noErr);
  EXPECT_EQ(remove.names, std::vector<std::string>({"a", "b", "c", "d"}));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "box"));

  Visits none;
  const FSSpec empty = FileSpecOf(folder / "empty");
  // In an empty folder, index 1 already gives fnfErr, so proc is never called and the result is
  // noErr.
  EXPECT_EQ(FSpProcessFolderContents(&empty, &none, Visit), noErr);
  EXPECT_TRUE(none.names.empty());

  folder.File("box/stop");
  folder.File("box/z");
  Visits stopped;
  // The box now holds "stop" and "z"; the walk ends at "stop" with -1, so "z" is never visited.
  EXPECT_EQ(FSpProcessFolderContents(&box, &stopped, Visit), -1);
  EXPECT_EQ(stopped.names, std::vector<std::string>({"stop"}));
}

}  // namespace
