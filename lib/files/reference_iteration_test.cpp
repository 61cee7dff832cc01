/*
 * Tests FSRefIterate on a temporary tree built in SetUp, using Record to collect each visited item
 * as a path relative to the starting folder, with a trailing slash for folders. Walk runs one
 * iteration from the tree's root and returns the paths in visiting order, so each expectation
 * fixes both which items are reported and their depth-first order. The cases cover the visit
 * flags, the depth field, refused arguments, a routine that stops the walk, followed aliases and
 * links, an unreadable folder, changes made during the walk and a broken link.
 */
#include "lib/files/reference_iteration.h"

#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "tests/support/alias_files.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/scoped_effective_user.hpp"
#include "tests/support/temp_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vigil::testing::PathOf;
using vigil::testing::RefOf;

// Shared with Record through userData across every call of one walk; root must be spelled as
// PathOf spells the starting folder, or the prefix cut in Record is wrong.
struct Visits {
  std::string root;
  std::vector<std::string> paths;  // relative to root, "" for the root itself
  size_t stopAt = 0;               // answer 1 on this visit (1-based), 0: never
};

OSStatus Record(const FSRef *ref, const FSCatalogInfo *info, void *userData) {
  auto *visits = static_cast<Visits *>(userData);
  std::string path = PathOf(*ref);
  // Drops the root and its separating slash: with root /t, /t/sub/b.txt becomes sub/b.txt, while
  // the root itself, being no longer than root, becomes empty and then "/" once the folder slash
  // is added.
  path = path.size() > visits->root.size() ? path.substr(visits->root.size() + 1) : "";
  if ((info->nodeFlags & kFSNodeIsDirectoryMask) != 0) path += "/";
  visits->paths.push_back(path);
  // The count is taken after the push, so stopAt 3 answers 1 right after the third path is
  // recorded; with stopAt 0 this never matches, because the size is at least 1 here.
  return visits->paths.size() == visits->stopAt ? 1 : noErr;
}

// root: a.txt, sub/ (b.txt, deeper/ (c.txt)), .hidden/ (h.txt), .dotfile
class FSRefIterateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.File("a.txt", "a");
    folder_.File("sub/b.txt", "b");
    folder_.File("sub/deeper/c.txt", "c");
    folder_.File(".hidden/h.txt", "h");
    folder_.File(".dotfile", "d");
    // A companion beside a.txt is never an item of its own.
    vigil::files::Companion companion;
    companion.finderInfo[0] = 'T';
    ASSERT_EQ(vigil::files::StoreCompanion(folder_ / "a.txt", companion), noErr);
  }

  // With answer null any result but noErr fails the test; with it the caller checks the status
  // itself. Only kFSCatInfoNone is asked for, so Record depends on node flags being filled in
  // regardless.
  std::vector<std::string> Walk(UInt32 flags, size_t stopAt = 0, OSStatus *answer = nullptr) {
    Visits visits{folder_.path(), {}, stopAt};
    const FSRef start = RefOf(folder_.path());
    const OSStatus result = FSRefIterate(&start, flags, kFSCatInfoNone, Record, &visits);
    if (answer != nullptr) {
      *answer = result;
    } else {
      EXPECT_EQ(result, noErr);
    }
    return visits.paths;
  }

  vigil::testing::TempFolder folder_;
};

using Paths = std::vector<std::string>;

TEST_F(FSRefIterateTest, VisitsWhatTheFlagsAskForDepthFirst) {
  // Files only: folders are still entered but not reported, and without the invisible flag
  // .dotfile and all of .hidden are left out.
  EXPECT_EQ(Walk(kFSRefIterateFiles), (Paths{"a.txt", "sub/b.txt", "sub/deeper/c.txt"}));
  // The dot names sort before a.txt, and h.txt comes before a.txt because .hidden is walked as
  // soon as it is met.
  EXPECT_EQ(Walk(kFSRefIterateFiles | kFSRefIterateIncludeInvisible),
            (Paths{".dotfile", ".hidden/h.txt", "a.txt", "sub/b.txt", "sub/deeper/c.txt"}));
  EXPECT_EQ(Walk(kFSRefIterateStartingFolder | kFSRefIterateFolders | kFSRefIterateFiles),
            (Paths{"/", "a.txt", "sub/", "sub/b.txt", "sub/deeper/", "sub/deeper/c.txt"}));
  // Without the starting-folder flag the root's own "/" is absent.
  EXPECT_EQ(Walk(kFSRefIterateFolders), (Paths{"sub/", "sub/deeper/"}));
}

TEST_F(FSRefIterateTest, DepthCountsTheStartingFolderAsLevelOne) {
  const UInt32 all = kFSRefIterateStartingFolder | kFSRefIterateFolders | kFSRefIterateFiles;
  // Depth 1 is the starting folder alone.
  EXPECT_EQ(Walk(0x0100 | kFSRefIterateStartingFolder), (Paths{"/"}));
  // Depth 2 reaches the root's direct items; sub/ is reported but not entered.
  EXPECT_EQ(Walk(0x0200 | all), (Paths{"/", "a.txt", "sub/"}));
  // Depth 3 stops short of c.txt, which lies on level 4.
  EXPECT_EQ(Walk(0x0300 | all), (Paths{"/", "a.txt", "sub/", "sub/b.txt", "sub/deeper/"}));
}

TEST_F(FSRefIterateTest, RefusesUndefinedFlagsAndMissingArguments) {
  OSStatus answer = noErr;
  // 0x20 is no defined flag, so the walk is refused before any visit.
  EXPECT_TRUE(Walk(kFSRefIterateFiles | 0x20, 0, &answer).empty());
  EXPECT_EQ(answer, kLibBadValueErr);
  const FSRef start = RefOf(folder_.path());
  EXPECT_EQ(FSRefIterate(nullptr, 0, 0, Record, nullptr), kLibMissingArgErr);
  EXPECT_EQ(FSRefIterate(&start, 0, 0, nullptr, nullptr), kLibMissingArgErr);
  EXPECT_EQ(FSPathIterate(nullptr, 0, 0, Record, nullptr), kLibMissingArgErr);
  // The path names nothing, so the platform's error comes back rather than kLibMissingArgErr.
  EXPECT_EQ(FSPathIterate((folder_ / "missing").c_str(), 0, 0, Record, nullptr), fnfErr);
}

TEST_F(FSRefIterateTest, TheRoutinesAnswerStopsTheWalk) {
  OSStatus answer = noErr;
  // The third visit, sub/b.txt, answers 1; nothing after it is visited and FSRefIterate passes
  // that 1 on.
  EXPECT_EQ(Walk(kFSRefIterateFolders | kFSRefIterateFiles, 3, &answer),
            (Paths{"a.txt", "sub/", "sub/b.txt"}));
  EXPECT_EQ(answer, 1);
}

TEST_F(FSRefIterateTest, AliasesBackUpTheTreeAreNotFollowedTwice) {
  // A symbolic link from inside sub back to the starting folder makes a loop.
  ASSERT_EQ(symlink(folder_.path().c_str(), (folder_ / "sub/up-link").c_str()), 0);
  vigil::testing::MakeAliasFile(folder_ / "sub/deeper/up-alias", folder_ / "sub");
  vigil::testing::MakeAliasFile(folder_ / "to-c", folder_ / "sub/deeper/c.txt");
  const UInt32 flags = kFSRefIterateResolveAliases | kFSRefIterateFolders | kFSRefIterateFiles;
  // to-c leads to c.txt, which is seen there first; both aliases to folders
  // lead to folders already entered.
  EXPECT_EQ(Walk(flags), (Paths{"a.txt", "sub/", "sub/b.txt", "sub/deeper/", "sub/deeper/c.txt"}));
  // Without following, alias files are files and links are items of their own.
  EXPECT_EQ(Walk(kFSRefIterateFiles), (Paths{"a.txt", "sub/b.txt", "sub/deeper/c.txt",
                                             "sub/deeper/up-alias", "sub/up-link", "to-c"}));
}

TEST_F(FSRefIterateTest, AFolderThatCannotBeReadEndsTheWalkWithItsError) {
  ASSERT_EQ(chmod(folder_.path().c_str(), 0755), 0);
  // deeper becomes unreadable, while the root was opened to others just above.
  ASSERT_EQ(chmod((folder_ / "sub/deeper").c_str(), 0), 0);
  OSStatus answer = noErr;
  Paths paths;
  {
    vigil::testing::ScopedEffectiveUser nobody;
    // A process that still runs as root ignores the permissions, so the case cannot be shown.
    if (geteuid() == 0) GTEST_SKIP() << "no ordinary user to act as";
    paths = Walk(kFSRefIterateFiles, 0, &answer);
  }
  // Access is given back after the user scope ends, so the tree can be removed afterwards.
  chmod((folder_ / "sub/deeper").c_str(), 0755);
  EXPECT_EQ(answer, afpAccessDenied);
  // The items met before deeper is opened are kept; c.txt is never reached.
  EXPECT_EQ(paths, (Paths{"a.txt", "sub/b.txt"}));
}

TEST_F(FSRefIterateTest, ItemsRemovedOrAddedDuringTheWalkDoNotDisturbIt) {
  // zz sorts last, so its file is the walk's final visit whatever the changes do.
  folder_.File("zz/late.txt", "l");
  struct Changing {
    Visits visits;
    vigil::testing::TempFolder *folder;
    static OSStatus Routine(const FSRef *ref, const FSCatalogInfo *info, void *userData) {
      auto *self = static_cast<Changing *>(userData);
      // Only on the first visit, which is a.txt.
      if (self->visits.paths.empty()) {
        std::filesystem::remove_all(*self->folder / "sub");  // listed already, not yet entered
        self->folder->File("added.txt", "n");
      }
      return Record(ref, info, &self->visits);
    }
  } changing{{folder_.path(), {}, 0}, &folder_};
  const FSRef start = RefOf(folder_.path());
  EXPECT_EQ(FSRefIterate(&start, kFSRefIterateFolders | kFSRefIterateFiles, kFSCatInfoNone,
                         Changing::Routine, &changing),
            noErr);
  // Only the ends are checked, so whether sub's items or added.txt appear is left open; the walk
  // must still end with noErr.
  EXPECT_EQ(changing.visits.paths.front(), "a.txt");
  EXPECT_EQ(changing.visits.paths.back(), "zz/late.txt");
}

TEST_F(FSRefIterateTest, ABrokenAliasEndsAFollowingWalkWithItsError) {
  ASSERT_EQ(symlink((folder_ / "nowhere").c_str(), (folder_ / "sub/dangling").c_str()), 0);
  OSStatus answer = noErr;
  Walk(kFSRefIterateResolveAliases | kFSRefIterateFiles, 0, &answer);
  // Following the dangling link fails, and that failure ends the walk.
  EXPECT_EQ(answer, fnfErr);
}

}  // namespace
