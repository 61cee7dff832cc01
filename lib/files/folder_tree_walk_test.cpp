/*
 * Exercises the folder walk and the helpers built on it against real folders made in temporary
 * storage. A Recorder rebuilds each item's relative path from the directory IDs of folders it has
 * already been handed, so order and nesting can be compared as plain strings, and its optional
 * answer decides what the callback returns. One fixture makes a small tree whose first file
 * carries a companion record; other tests build aliases, symbolic links, unreadable folders, items
 * changed mid-walk, and very deep or very wide trees, then check the reference list, per-item
 * processing and folder ID lookup.
 */
#include "lib/files/folder_tree_walk.h"

#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "platform/memory/handles.h"
#include "tests/support/alias_files.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/pascal_strings.hpp"
#include "tests/support/scoped_effective_user.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::testing::FileSpecOf;
using vigil::testing::PathOf;
using vigil::testing::RefOf;
using Paths = std::vector<std::string>;

// The record's name is a Pascal string: its first byte is the length and the characters follow, so
// the name pointer must be set when this is called.
std::string NameOf(const CInfoPBRec &block) {
  return std::string(reinterpret_cast<const char *>(block.hFileInfo.ioNamePtr + 1),
                     block.hFileInfo.ioNamePtr[0]);
}

// The record is a union of file and folder views; this attribute bit is what says which view
// applies.
bool IsFolder(const CInfoPBRec &block) {
  return (block.hFileInfo.ioFlAttrib & kioFlAttribDirMask) != 0;
}

// Records "name" for files and "name/" for folders, prefixed by the folders
// that lead there, which the walk shows through the level of each item.
struct Recorder {
  std::function<OSErr(const CInfoPBRec &, const std::string &)> answer;
  Paths paths;
  std::vector<std::pair<SInt32, std::string>> folders;  // directory ID, path

  // An item's prefix is the path of the recorded folder whose ID matches its parent ID, which
  // works only because the walk hands over a folder before its contents. Items of the start folder
  // itself, or of a folder never handed over, get no prefix. For example, sub is recorded with its
  // own ID, so b.txt, whose parent ID is that ID, becomes "sub/b.txt".
  static OSErr Callback(void *userData, CInfoPBRec *block) {
    auto *self = static_cast<Recorder *>(userData);
    const SInt32 parent = block->hFileInfo.ioFlParID;
    std::string prefix;
    // There is no break, so when several recorded folders share an ID the last one recorded wins.
    for (const auto &[id, path] : self->folders) {
      if (id == parent) prefix = path;
    }
    std::string path = prefix + NameOf(*block);
    if (IsFolder(*block)) {
      path += "/";
      // The folder's own ID comes from the folder view of the record; its children will carry this
      // ID as their parent.
      self->folders.emplace_back(block->dirInfo.ioDrDirID, path);
    }
    self->paths.push_back(path);
    // With no answer set, every item lets the walk go on.
    return self->answer ? self->answer(*block, path) : OSErr(noErr);
  }
};

class FSIterateFolderTest : public ::testing::Test {
 protected:
  // The tree is a.txt, sub/b.txt, sub/deeper/c.txt and an empty folder z. The companion puts 'T'
  // into the first byte of a.txt's Finder information, which the record test later finds in the
  // top byte of its file type.
  void SetUp() override {
    folder_.File("a.txt", "a");
    folder_.File("sub/b.txt", "b");
    folder_.File("sub/deeper/c.txt", "c");
    folder_.Folder("z");
    vigil::files::Companion companion;
    companion.finderInfo[0] = 'T';
    ASSERT_EQ(vigil::files::StoreCompanion(folder_ / "a.txt", companion), noErr);
  }

  // Starts at the fixture's folder; by default there is no level limit and no flag.
  OSErr Walk(Recorder *recorder, UInt32 levelLimit = 0, UInt32 flags = 0) {
    const FSRef start = RefOf(folder_.path());
    return FSRefIterateFolder(&start, levelLimit, flags, Recorder::Callback, recorder);
  }

  // The catalog's own record of an item of the folder, to compare the walk's with.
  CInfoPBRec CatalogRecordOf(const std::string &name) {
    // Asks the catalog directly, by the item's parent ID and name, for a record to compare with
    // the walk's.
    const FSSpec fileSpec = FileSpecOf(folder_ / name);
    CInfoPBRec block{};
    vigil::test::PString pascalName(name);
    block.dirInfo.ioNamePtr = pascalName.get();
    block.dirInfo.ioVRefNum = fileSpec.vRefNum;
    block.dirInfo.ioDrDirID = fileSpec.parID;
    // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_EQ(PBGetCatInfoSync(&block), noErr) << name;
    // The name buffer is destroyed on return, so the pointer is cleared rather than left dangling
    // in the copy handed back.
    block.dirInfo.ioNamePtr = nullptr;
    return block;
  }

  vigil::testing::TempFolder folder_;
};

// Items come in name order within each folder, and each folder comes just before its own contents,
// which is why z comes last.
TEST_F(FSIterateFolderTest, VisitsEveryItemOnceFolderBeforeItsContents) {
  Recorder recorder;
  ASSERT_EQ(Walk(&recorder), noErr);
  EXPECT_EQ(recorder.paths,
            (Paths{"a.txt", "sub/", "sub/b.txt", "sub/deeper/", "sub/deeper/c.txt", "z/"}));
}

TEST_F(FSIterateFolderTest, HandsOverCompleteCatalogRecords) {
  // a.txt was written long before sub: each record has its own dates.
  const timespec longAgo[2] = {{978307200, 0}, {978307200, 0}};
  // Setting both access and modification times of a.txt to a fixed earlier time makes its dates
  // differ from sub's, so a record carrying the wrong item's dates would be caught.
  ASSERT_EQ(utimensat(AT_FDCWD, (folder_ / "a.txt").c_str(), longAgo, 0), 0);
  std::vector<CInfoPBRec> records;
  Recorder recorder;
  recorder.answer = [&](const CInfoPBRec &block, const std::string &) {
    records.push_back(block);
    return noErr;
  };
  // A limit of 1 yields only the three top-level items: a.txt, sub and z, in that order.
  ASSERT_EQ(Walk(&recorder, 1), noErr);
  ASSERT_EQ(records.size(), 3u);
  // a.txt: its companion's Finder information, size and parent.
  // Fields of the packed block are copied before they are compared.
  const HFileInfo &file = records[0].hFileInfo;
  // The file holds the single byte "a", so its logical length is 1.
  EXPECT_EQ(SInt32{file.ioFlLgLen}, 1);
  EXPECT_EQ(OSType{file.ioFlFndrInfo.fdType} >> 24, static_cast<UInt32>('T'));
  EXPECT_EQ(SInt32{file.ioFlParID}, SInt32{FileSpecOf(folder_ / "a.txt").parID});
  // a.txt comes first in name order, so its index within the folder is 1.
  EXPECT_EQ(SInt16{file.ioFDirIndex}, 1);
  const CInfoPBRec fileDirect = CatalogRecordOf("a.txt");
  EXPECT_EQ(UInt32{file.ioFlMdDat}, UInt32{fileDirect.hFileInfo.ioFlMdDat});
  EXPECT_EQ(UInt32{file.ioFlCrDat}, UInt32{fileDirect.hFileInfo.ioFlCrDat});
  // sub: its directory ID and item count, the same as the catalog gives.
  const CInfoPBRec direct = CatalogRecordOf("sub");
  EXPECT_EQ(SInt32{records[1].dirInfo.ioDrDirID}, SInt32{direct.dirInfo.ioDrDirID});
  // sub holds b.txt and the folder deeper, so its count is 2; z, the third record, is empty and
  // counts 0.
  EXPECT_EQ(UInt16{records[1].dirInfo.ioDrNmFls}, 2);
  EXPECT_EQ(UInt32{records[1].dirInfo.ioDrMdDat}, UInt32{direct.dirInfo.ioDrMdDat});
  EXPECT_EQ(UInt16{records[2].dirInfo.ioDrNmFls}, 0);
}

// A skip answer still records sub itself but keeps the walk out of it, while any other non-zero
// answer ends the whole walk at once and is returned as is.
TEST_F(FSIterateFolderTest, LevelLimitAndSkippedFoldersKeepTheWalkShallow) {
  Recorder limited;
  ASSERT_EQ(Walk(&limited, 1), noErr);
  EXPECT_EQ(limited.paths, (Paths{"a.txt", "sub/", "z/"}));

  Recorder skipping;
  skipping.answer = [](const CInfoPBRec &, const std::string &path) {
    return path == "sub/" ? OSErr(kLibSkipItemErr) : OSErr(noErr);
  };
  ASSERT_EQ(Walk(&skipping), noErr);
  EXPECT_EQ(skipping.paths, (Paths{"a.txt", "sub/", "z/"}));

  Recorder stopping;
  stopping.answer = [](const CInfoPBRec &, const std::string &path) {
    return path == "sub/b.txt" ? OSErr(-1234) : OSErr(noErr);
  };
  EXPECT_EQ(Walk(&stopping), -1234);
  EXPECT_EQ(stopping.paths, (Paths{"a.txt", "sub/", "sub/b.txt"}));

  // Both a null starting reference and a null callback are rejected before anything is visited.
  EXPECT_EQ(FSRefIterateFolder(nullptr, 0, 0, Recorder::Callback, nullptr), paramErr);
  const FSRef start = RefOf(folder_.path());
  EXPECT_EQ(FSRefIterateFolder(&start, 0, 0, nullptr, nullptr), paramErr);
}

// to-top points at the start folder, to-deeper at a folder already entered, and sub-link at an
// ancestor of where it stands, so when aliases are followed none of the three may be entered and
// the walk must equal the plain one.
TEST_F(FSIterateFolderTest, FollowedAliasesNeverEnterAFolderTwice) {
  vigil::testing::MakeAliasFile(folder_ / "sub/deeper/to-top", folder_.path());
  vigil::testing::MakeAliasFile(folder_ / "z/to-deeper", folder_ / "sub/deeper");
  ASSERT_EQ(symlink((folder_ / "sub").c_str(), (folder_ / "sub/deeper/sub-link").c_str()), 0);

  Recorder following;
  ASSERT_EQ(Walk(&following, 0, kFSIterateFolderFollowAliases), noErr);
  EXPECT_EQ(following.paths,
            (Paths{"a.txt", "sub/", "sub/b.txt", "sub/deeper/", "sub/deeper/c.txt",
                   "sub/deeper/sub-link", "sub/deeper/to-top", "z/", "z/to-deeper"}));

  // Not following, the alias files are ordinary files.
  Recorder plain;
  ASSERT_EQ(Walk(&plain), noErr);
  EXPECT_EQ(plain.paths, following.paths);

  // An alias to a folder outside the tree is entered once, where it stands.
  vigil::testing::TempFolder outside;
  outside.File("far.txt", "f");
  vigil::testing::MakeAliasFile(folder_ / "z/to-outside", outside.path());
  Recorder far;
  ASSERT_EQ(Walk(&far, 0, kFSIterateFolderFollowAliases), noErr);
  // Following the alias in z adds both z/to-outside and far.txt, and far.txt gets no prefix
  // because its parent's ID was never recorded.
  EXPECT_EQ(far.paths.back(), "far.txt");  // its parent is outside the recorded folders
  EXPECT_EQ(far.paths.size(), following.paths.size() + 2);
}

// The dangling link is handed to the callback first; only then does its failed resolution end the
// walk with fnfErr.
TEST_F(FSIterateFolderTest, BrokenAliasesEndTheWalkUnlessPassedOver) {
  ASSERT_EQ(symlink((folder_ / "nowhere").c_str(), (folder_ / "sub/dangling").c_str()), 0);
  Recorder strict;
  EXPECT_EQ(Walk(&strict, 0, kFSIterateFolderFollowAliases), fnfErr);
  EXPECT_EQ(strict.paths.back(), "sub/dangling");

  Recorder lenient;
  EXPECT_EQ(Walk(&lenient, 0,
                 kFSIterateFolderFollowAliases | kFSIterateFolderSkipUnresolvedAliases),
            noErr);
  // Seven paths: the six items of the fixture plus the dangling link itself.
  EXPECT_EQ(lenient.paths.size(), 7u);
}

TEST_F(FSIterateFolderTest, AFolderThatCannotBeReadEndsOnlyItsOwnLevel) {
  // The top folder is opened up so that an ordinary user can still reach it; only deeper is made
  // unreadable.
  ASSERT_EQ(chmod(folder_.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((folder_ / "sub/deeper").c_str(), 0), 0);
  Recorder recorder;
  {
    // The superuser reads everything: the walk runs as an ordinary user then.
    vigil::testing::ScopedEffectiveUser nobody;
    // If switching user left the process as superuser, the unreadable folder would be read anyway,
    // so the test is skipped.
    if (geteuid() == 0) GTEST_SKIP() << "no ordinary user to act as";
    EXPECT_EQ(Walk(&recorder), noErr);
  }
  // Permissions are given back so the temporary folder and its contents can be removed afterwards.
  chmod((folder_ / "sub/deeper").c_str(), 0755);
  // deeper is itself handed over but its contents are not, and z, on the level above, is still
  // visited.
  EXPECT_EQ(recorder.paths, (Paths{"a.txt", "sub/", "sub/b.txt", "sub/deeper/", "z/"}));
}

TEST_F(FSIterateFolderTest, ItemsChangedWhileTheWalkRunsDoNotDisturbIt) {
  folder_.File("sub/e.txt", "e");
  Recorder recorder;
  // All changes happen while a.txt is being handled, before sub, deeper or z is entered.
  recorder.answer = [&](const CInfoPBRec &, const std::string &path) {
    if (path == "a.txt") {
      std::filesystem::remove_all(folder_ / "sub/deeper");  // read already with sub
      std::remove((folder_ / "sub/e.txt").c_str());
      folder_.File("sub/new.txt", "n");
      std::filesystem::remove_all(folder_ / "z");
    }
    return noErr;
  };
  EXPECT_EQ(Walk(&recorder), noErr);
  // What existed throughout is visited; what vanished is passed over or ends quietly.
  const std::set<std::string> seen(recorder.paths.begin(), recorder.paths.end());
  // Only items that existed throughout are required; new.txt and z may or may not show up.
  for (const char *kept : {"a.txt", "sub/", "sub/b.txt"}) EXPECT_TRUE(seen.contains(kept)) << kept;
  EXPECT_FALSE(seen.contains("sub/deeper/c.txt"));
}

// Counts items by the folder bit alone, without keeping any names.
struct Count {
  size_t files = 0, folders = 0;
  static OSErr Callback(void *userData, CInfoPBRec *block) {
    auto *count = static_cast<Count *>(userData);
    ++(IsFolder(*block) ? count->folders : count->files);
    return noErr;
  }
};

// The file is created empty and its descriptor closed at once.
void MakeEmptyFile(const std::string &path) {
  close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
}

// Trees of many items are made in memory where the machine offers it: making
// and removing them on a disk takes far longer than walking them.
class FSIterateFolderTrees : public ::testing::Test {
 protected:
  void SetUp() override {
    // TMPDIR is pointed at /dev/shm only when that place is writable; otherwise the default
    // temporary folder is used.
    if (access("/dev/shm", W_OK) == 0) environment_.set("TMPDIR", "/dev/shm");
  }
  vigil::testing::ScopedEnvironment environment_;
};

// Each of the 1000 nested folders d holds one empty file f, so each count is 1000; following
// aliases also keeps the set of entered folders growing to 1000.
TEST_F(FSIterateFolderTrees, ATreeOfAThousandLevelsIsWalkedCompletely) {
  vigil::testing::TempFolder folder;
  std::string deep = folder.path();
  for (int level = 0; level < 1000; ++level) {
    deep += "/d";
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    MakeEmptyFile(deep + "/f");
  }
  Count count;
  const FSRef start = RefOf(folder.path());
  ASSERT_EQ(FSRefIterateFolder(&start, 0, kFSIterateFolderFollowAliases, Count::Callback, &count),
            noErr);
  EXPECT_EQ(count.folders, 1000u);
  EXPECT_EQ(count.files, 1000u);
  UInt32 items = 0;
  // With a null list the block is disposed of, yet the count of 2000 items is still returned.
  ASSERT_EQ(FSRefBuildSubItemList(&start, nullptr, &items), noErr);
  EXPECT_EQ(items, 2000u);
}

// All 100000 files sit on a single level, so this exercises reading one very large folder.
TEST_F(FSIterateFolderTrees, AFolderOfAHundredThousandItemsIsWalkedCompletely) {
  vigil::testing::TempFolder folder;
  for (int i = 0; i < 100000; ++i) MakeEmptyFile(folder / std::to_string(i));
  Count count;
  const FSRef start = RefOf(folder.path());
  ASSERT_EQ(FSRefIterateFolder(&start, 0, 0, Count::Callback, &count), noErr);
  EXPECT_EQ(count.files, 100000u);
}

TEST(FSRefBuildSubItemList, ListsEveryItemInWalkOrder) {
  vigil::testing::TempFolder folder;
  folder.Folder("empty");
  // The count starts at 99 to show that an empty folder overwrites it with 0.
  UInt32 count = 99;
  Handle list = nullptr;
  const FSRef empty = RefOf(folder / "empty");
  ASSERT_EQ(FSRefBuildSubItemList(&empty, &list, &count), noErr);
  EXPECT_EQ(count, 0u);
  ASSERT_NE(list, nullptr);
  // An empty folder still yields a block, of zero size.
  EXPECT_EQ(GetHandleSize(list), 0);
  DisposeHandle(list);

  folder.File("tree/one.txt", "1");
  folder.File("tree/sub/two.txt", "2");
  folder.File("tree/sub/three.txt", "3");
  const FSRef tree = RefOf(folder / "tree");
  ASSERT_EQ(FSRefBuildSubItemList(&tree, &list, &count), noErr);
  ASSERT_EQ(count, 4u);
  // Four items of 80 bytes each, packed one after another.
  ASSERT_EQ(GetHandleSize(list), 4 * 80);
  Paths paths;
  for (UInt32 i = 0; i < count; ++i) {
    FSRef ref;
    std::memcpy(&ref, *list + i * sizeof ref, sizeof ref);
    // The offset adds 6 to skip "/tree/" after the temporary folder's path, leaving paths relative
    // to tree.
    paths.push_back(PathOf(ref).substr(folder.path().size() + 6));
  }
  DisposeHandle(list);
  // sub comes before its contents, and three.txt before two.txt by name order.
  EXPECT_EQ(paths, (Paths{"one.txt", "sub", "sub/three.txt", "sub/two.txt"}));

  struct Collected {
    Paths paths;
    static OSErr Proc(const FSRef *ref, void *userData) {
      auto *self = static_cast<Collected *>(userData);
      self->paths.push_back(PathOf(*ref));
      // Returning -7 for the second item makes processing stop there and hand -7 back.
      return self->paths.size() == 2 ? -7 : noErr;
    }
  } collected;
  EXPECT_EQ(FSRefProcessItems(&tree, Collected::Proc, &collected), -7);
  EXPECT_EQ(collected.paths.size(), 2u);
  EXPECT_EQ(FSRefProcessItems(&tree, nullptr, nullptr), paramErr);
}

// The list knows a file by its folder and name; its references are the same
// bytes as any other reference to the file, and lead to it after its folder moves.
TEST(FSRefBuildSubItemList, ReferencesAreTheFilesOwnAndFollowTheirFolder) {
  vigil::testing::TempFolder folder;
  const std::string file = folder.File("tree/sub/two.txt", "2");
  const FSRef tree = RefOf(folder / "tree");
  const auto listed = [&] {
    Handle list = nullptr;
    UInt32 count = 0;
    EXPECT_EQ(FSRefBuildSubItemList(&tree, &list, &count), noErr);
    EXPECT_EQ(count, 2u);
    FSRef ref{};
    // The walk order is sub, then sub/two.txt, so the second 80-byte slot holds the file's
    // reference.
    if (count == 2) std::memcpy(&ref, *list + sizeof ref, sizeof ref);
    DisposeHandle(list);
    return ref;
  };
  FSRef two = listed();
  EXPECT_EQ(PathOf(two), file);
  const FSRef direct = RefOf(file);
  // The listed reference is compared byte for byte with one made directly for the same file.
  EXPECT_EQ(std::memcmp(&two, &direct, sizeof two), 0);

  // A fresh list is taken before the folder is renamed, so the reference predates the move.
  two = listed();
  std::filesystem::rename(folder / "tree/sub", folder / "tree/moved");
  RefOf(folder / "tree/moved");  // the folder is seen at its new place
  EXPECT_EQ(PathOf(two), folder / "tree/moved/two.txt");
}

// For a folder the ID returned is its own, which equals the parent ID of the file inside it; for
// that file it is the same folder's ID, and a missing name gives fnfErr even with a null folder
// flag.
TEST(FSGetFolderID, AnswersFoldersAndTheFolderOfAFile) {
  vigil::testing::TempFolder folder;
  folder.File("docs/note.txt", "n");
  const FSSpec docs = FileSpecOf(folder / "docs");
  SInt32 id = 0;
  Boolean isFolder = false;
  ASSERT_EQ(FSGetFolderID(docs.vRefNum, docs.parID, docs.name, &id, &isFolder), noErr);
  EXPECT_TRUE(isFolder);
  const FSSpec note = FileSpecOf(folder / "docs/note.txt");
  EXPECT_EQ(id, SInt32{note.parID});
  SInt32 parent = 0;
  ASSERT_EQ(FSGetFolderID(note.vRefNum, note.parID, note.name, &parent, &isFolder), noErr);
  EXPECT_FALSE(isFolder);
  EXPECT_EQ(parent, id);
  const vigil::test::PString missing("missing");
  EXPECT_EQ(FSGetFolderID(note.vRefNum, note.parID, missing.get(), &parent, nullptr), fnfErr);

  FSRef made{};
  // HMakeFSRef takes the Pascal name from the file's specification and must lead back to the same
  // path.
  ASSERT_EQ(HMakeFSRef(note.vRefNum, note.parID, note.name, &made), noErr);
  EXPECT_EQ(PathOf(made), folder / "docs/note.txt");
}

}  // namespace
