/*
 * Tests WriteFileAtomically on new and replaced files and their modes and owner, on symbolic links
 * (dangling, chained, looping), on leftover temporaries of interrupted saves, and on refusals and
 * failures. Checks that need a file size limit, another identity or a private mount run in a child
 * through RunInChild, so the test process keeps its own; a child answers 0, 1 or kSkip. Every
 * failure case goes through FailedCleanly, which requires the expected errno, a message naming the
 * file, the old contents and no other file in the folder.
 */
#include "platform/desktop/atomic_file.hpp"

#include "tests/support/private_mounts.hpp"
#include "tests/support/temp_folder.hpp"

#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vigil {
namespace {

namespace fs = std::filesystem;

// A view of the text's bytes, not a copy: the text must outlive the call, as a temporary argument
// does until the end of its full expression.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// Plain names in one folder, not recursive, so a leftover temporary shows up as an extra entry.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Masks off the file type but keeps the set-ID and sticky bits, which the owner test compares.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  return status.st_mode & 07777;
}

// Checks run in a child process (for limits, identities and mounts that must
// not touch the test process); kSkip when the machine cannot set up the situation.
using testing::EnterPrivateMounts;
using testing::RunInChild;
constexpr int kSkip = testing::kChildSkipped;

// Runs a check in a child that has a 64 KiB file system of its own mounted at
// mount_point, and gives it the path of a document there.
int RunOnSmallDisk(const fs::path& mount_point, const std::function<int(const fs::path&)>& check) {
  fs::create_directory(mount_point);
  return RunInChild([&] {
    if (!EnterPrivateMounts() ||
        ::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return kSkip;
    }
    return check(mount_point / "doc.vigil");
  });
}

// What a failed save must leave: the expected error naming the file, the old
// contents, and no temporary file. Reported on stderr so a child can use it.
bool FailedCleanly(const std::optional<FileWriteError>& error, int expected_errno,
                   const fs::path& file, std::string_view old_contents) {
  // Collects every problem rather than stopping at the first, and returns true only when there are
  // none; a wrong errno also prints the message to show which step failed.
  std::ostringstream problems;
  if (!error) {
    problems << "the save succeeded";
  } else {
    if (error->error_number != expected_errno) {
      problems << "errno " << error->error_number << " (" << error->message << ") ";
    }
    if (error->message.find(file.string()) == std::string::npos) {
      problems << "message without the file: " << error->message << ' ';
    }
  }
  if (ReadFile(file) != old_contents) problems << "old contents lost ";
  // The folder must hold exactly the file: a temporary left behind, or anything else the save
  // created, counts as a problem.
  if (Names(file.parent_path()) != std::set<std::string>{file.filename()}) {
    problems << "other files left in the folder ";
  }
  if (!problems.str().empty()) std::fprintf(stderr, "%s\n", problems.str().c_str());
  return problems.str().empty();
}

class AtomicFileTest : public ::testing::Test {
 protected:
  // Mode 0711: others may pass through the folder to its files but may not list or write it.
  void SetUp() override {
    // Reachable by the unprivileged identity that some tests take.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }

  // temp_ is declared first so that it exists before folder_ is initialised from it.
  vigil::testing::TempFolder temp_;
  const fs::path folder_{temp_.path()};
};

TEST_F(AtomicFileTest, CreatesANewFileWithTheUmaskPermissions) {
  const fs::path file = folder_ / "new.vigil";
  // New files are opened with mode 0666, so umask 027 gives 0640. The umask is restored before any
  // assertion can return early.
  const mode_t saved_umask = ::umask(027);
  const auto error = WriteFileAtomically(file, AsBytes("settings"));
  ::umask(saved_umask);
  ASSERT_FALSE(error.has_value()) << error->message;
  EXPECT_EQ(ReadFile(file), "settings");
  EXPECT_EQ(ModeOf(file), 0640u);
  EXPECT_EQ(Names(folder_), std::set<std::string>{"new.vigil"});
}

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsItsPermissions) {
  const fs::path file = folder_ / "doc.vigil";
  // Longer old contents show that the new file keeps no bytes of the old.
  WriteFile(file, "old settings, longer than the new ones");
  ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
  const auto error = WriteFileAtomically(file, AsBytes("new"));
  ASSERT_FALSE(error.has_value()) << error->message;
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(ModeOf(file), 0604u);
  EXPECT_EQ(Names(folder_), std::set<std::string>{"doc.vigil"});

  // An empty span writes nothing and still replaces the file.
  ASSERT_FALSE(WriteFileAtomically(file, {}).has_value());  // an empty document is a document
  EXPECT_EQ(ReadFile(file), "");
}

TEST_F(AtomicFileTest, KeepsTheOwnerWhenTheProcessMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give files away";
  const fs::path file = folder_ / "theirs.vigil";
  WriteFile(file, "old");
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  // The set-group-ID bit is included because changing the owner clears it; it survives only if the
  // mode is set after the owner.
  ASSERT_EQ(::chmod(file.c_str(), 02664), 0);
  ASSERT_FALSE(WriteFileAtomically(file, AsBytes("new")).has_value());
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 65534u);
  EXPECT_EQ(status.st_gid, 65534u);
  EXPECT_EQ(status.st_mode & 07777, 02664u);
}

TEST_F(AtomicFileTest, WritesThroughASymbolicLinkAndKeepsIt) {
  fs::create_directory(folder_ / "real");
  const fs::path file = folder_ / "real" / "doc.vigil";
  const fs::path link = folder_ / "link.vigil";
  WriteFile(file, "old");
  fs::create_symlink(file, link);
  // The temporary goes beside the target, so the real folder must hold only the document
  // afterwards.
  ASSERT_FALSE(WriteFileAtomically(link, AsBytes("new")).has_value());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(Names(folder_ / "real"), std::set<std::string>{"doc.vigil"});
}

TEST_F(AtomicFileTest, CreatesTheTargetOfADanglingLink) {
  fs::create_directory(folder_ / "real");
  const fs::path link = folder_ / "link.vigil";
  // A relative target is resolved against the link's own folder.
  fs::create_symlink("real/doc.vigil", link);  // relative, as links often are
  ASSERT_FALSE(WriteFileAtomically(link, AsBytes("new")).has_value());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(folder_ / "real" / "doc.vigil"), "new");

  // A chain of links reaches the same file.
  const fs::path chain = folder_ / "chain.vigil";
  fs::create_symlink(link, chain);
  ASSERT_FALSE(WriteFileAtomically(chain, AsBytes("newer")).has_value());
  EXPECT_TRUE(fs::is_symlink(chain));
  EXPECT_EQ(ReadFile(folder_ / "real" / "doc.vigil"), "newer");

  // A link into a folder that does not exist is refused and left as it is.
  const fs::path nowhere = folder_ / "nowhere.vigil";
  fs::create_symlink(folder_ / "missing" / "doc.vigil", nowhere);
  // The target's folder is missing, so the save fails with ENOENT on reaching it, before anything
  // is created.
  const auto error = WriteFileAtomically(nowhere, AsBytes("new"));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->error_number, ENOENT);
  EXPECT_NE(error->message.find("symbolic link points into"), std::string::npos) << error->message;
  EXPECT_TRUE(fs::is_symlink(nowhere));
  EXPECT_FALSE(fs::exists(folder_ / "missing"));

  // A loop of links is refused.
  fs::create_symlink(folder_ / "loop-b", folder_ / "loop-a");
  fs::create_symlink(folder_ / "loop-a", folder_ / "loop-b");
  // Following stops after a fixed number of hops and answers ELOOP.
  const auto loop = WriteFileAtomically(folder_ / "loop-a", AsBytes("new"));
  ASSERT_TRUE(loop.has_value());
  EXPECT_EQ(loop->error_number, ELOOP);
  EXPECT_TRUE(fs::is_symlink(folder_ / "loop-a"));
}

// In a folder others may write, a file its owner may write is still not theirs
// to replace.
TEST_F(AtomicFileTest, AnotherUserMayNotReplaceAFileTheyCannotWrite) {
  const fs::path shared = folder_ / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  const fs::path file = shared / "doc.vigil";
  WriteFile(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  const int status = RunInChild([&] {
    // setgid comes before setuid: once the user ID is dropped the process could no longer change
    // its group. The folder would let nobody rename over the file; only the write-permission check
    // stops it.
    if (::geteuid() != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return kSkip;
    const auto error = WriteFileAtomically(file, AsBytes("new"));
    if (!error || error->message.find("the file is read-only") == std::string::npos) return 1;
    return FailedCleanly(error, EACCES, file, "old") ? 0 : 1;
  });
  if (status == kSkip) GTEST_SKIP() << "needs root to act as another user";
  EXPECT_EQ(status, 0);
}

// A save killed half-way leaves its temporary file, recognisably named; the
// next save in the folder removes it once it is an hour old, and leaves alone
// what is recent, someone else's, or held by a save in progress.
TEST_F(AtomicFileTest, TemporariesOfInterruptedSavesAreRemovedLater) {
  const fs::path file = folder_ / "doc.vigil";
  WriteFile(file, "old");
  const int status = RunInChild([&] {
    const rlimit limit{1000, 1000};
    // With a 1000-byte limit the 64 KiB write raises SIGXFSZ, whose default action ends the child
    // mid-save, so its temporary is never removed; 128 plus the signal number is the status
    // expected for that death.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kSkip;
    WriteFileAtomically(file, AsBytes(std::string(64 * 1024, 'x')));  // SIGXFSZ ends it
    return 0;
  });
  ASSERT_EQ(status, 128 + SIGXFSZ);
  std::set<std::string> names = Names(folder_);
  ASSERT_EQ(names.size(), 2u);
  names.erase("doc.vigil");
  const std::string left = *names.begin();
  EXPECT_TRUE(left.starts_with(".doc.vigil~vigil-save-")) << left;
  EXPECT_EQ(ReadFile(file), "old");

  const auto makeOld = [](const fs::path& path) {
    // Two hours back puts the file past the one-hour age at which leftovers are removed.
    const timespec twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), twoHoursAgo, 0), 0);
  };
  makeOld(folder_ / left);
  const fs::path recent = folder_ / ".other.vigil~vigil-save-abcd1234";
  WriteFile(recent, "recent");
  const fs::path locked = folder_ / ".other.vigil~vigil-save-locked00";
  WriteFile(locked, "in progress");
  makeOld(locked);
  // A lock held through another open file stands for a save in progress; flock works on a
  // read-only descriptor.
  const int held = ::open(locked.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const fs::path notOurs = folder_ / ".other.vigil~vigil-save-others00";
  WriteFile(notOurs, "theirs");
  makeOld(notOurs);
  // Upper-case letters never occur in generated names, so this name is not taken for a temporary.
  const fs::path lookalike = folder_ / ".other.vigil~vigil-save-NOTOURS1";
  WriteFile(lookalike, "a name of the user's own");
  makeOld(lookalike);
  const bool root = ::geteuid() == 0;
  // Only root can give the file to another user; otherwise it stays the test user's own and, being
  // old, is expected to go.
  if (root) ASSERT_EQ(::chown(notOurs.c_str(), 65534, 65534), 0);

  ASSERT_FALSE(WriteFileAtomically(file, AsBytes("new")).has_value());
  ::close(held);
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_FALSE(fs::exists(folder_ / left));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_TRUE(fs::exists(locked));
  EXPECT_TRUE(fs::exists(lookalike));
  EXPECT_EQ(fs::exists(notOurs), root) << "removed only when it is the user's own";
}

TEST_F(AtomicFileTest, RefusesWhatItMustNotReplace) {
  const fs::path locked = folder_ / "locked.vigil";
  WriteFile(locked, "locked");
  // 0444 clears the owner's write bit, which is refused even for root, who would pass the access
  // check.
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  fs::create_directory(folder_ / "a folder");
  const fs::path missing = folder_ / "no such folder" / "doc.vigil";

  const auto locked_error = WriteFileAtomically(locked, AsBytes("new"));
  ASSERT_TRUE(locked_error.has_value());
  EXPECT_EQ(locked_error->error_number, EACCES);
  EXPECT_EQ(ReadFile(locked), "locked");

  const auto folder_error = WriteFileAtomically(folder_ / "a folder", AsBytes("new"));
  ASSERT_TRUE(folder_error.has_value());
  EXPECT_EQ(folder_error->error_number, EISDIR);
  EXPECT_TRUE(fs::is_directory(folder_ / "a folder"));

  // Nothing exists at the path or in its folder, so the failure comes when the temporary file
  // cannot be created there.
  const auto missing_error = WriteFileAtomically(missing, AsBytes("new"));
  ASSERT_TRUE(missing_error.has_value());
  EXPECT_EQ(missing_error->error_number, ENOENT);
  EXPECT_NE(missing_error->message.find(missing.string()), std::string::npos) << missing_error->message;

  EXPECT_EQ(Names(folder_), (std::set<std::string>{"a folder", "locked.vigil"}));
}

TEST_F(AtomicFileTest, ReadOnlyFolderKeepsTheOldFile) {
  const fs::path read_only = folder_ / "read-only";
  fs::create_directory(read_only);
  const fs::path file = read_only / "doc.vigil";
  WriteFile(file, "old");
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  // The file itself is writable; only the folder stops the temporary file from being created.
  ASSERT_EQ(::chmod(read_only.c_str(), 0555), 0);
  const int status = RunInChild([&] {
    // A privileged process writes anywhere: take the identity of nobody.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kSkip;
    return FailedCleanly(WriteFileAtomically(file, AsBytes("new")), EACCES, file, "old") ? 0 : 1;
  });
  // Restored before the skip so that the folder can be removed in every case.
  ASSERT_EQ(::chmod(read_only.c_str(), 0755), 0);  // so that the folder can be removed
  if (status == kSkip) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(status, 0);
}

TEST_F(AtomicFileTest, ShortWriteKeepsTheOldFile) {
  const fs::path file = folder_ / "doc.vigil";
  WriteFile(file, "old");
  const int status = RunInChild([&] {
    // The size limit cuts the write short; its signal would end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return kSkip;
    const std::string contents(64 * 1024, 'x');
    return FailedCleanly(WriteFileAtomically(file, AsBytes(contents)), EFBIG, file, "old") ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(AtomicFileTest, FullDiskKeepsTheOldFile) {
  const int status = RunOnSmallDisk(folder_ / "disk", [](const fs::path& file) {
    // 2 marks a failed setup save, apart from 1 for a save that did not fail cleanly.
    if (WriteFileAtomically(file, AsBytes("old")).has_value()) return 2;
    const std::string contents(1024 * 1024, 'x');
    return FailedCleanly(WriteFileAtomically(file, AsBytes(contents)), ENOSPC, file, "old") ? 0 : 1;
  });
  if (status == kSkip) GTEST_SKIP() << "cannot mount a private file system here";
  EXPECT_EQ(status, 0);
}

TEST_F(AtomicFileTest, ReadOnlyFileSystemKeepsTheOldFile) {
  const int status = RunOnSmallDisk(folder_ / "disk", [](const fs::path& file) {
    WriteFile(file, "old");
    const fs::path disk = file.parent_path();
    // The old file is written first; after the remount any write in the file system fails with
    // EROFS.
    if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return kSkip;
    return FailedCleanly(WriteFileAtomically(file, AsBytes("new")), EROFS, file, "old") ? 0 : 1;
  });
  if (status == kSkip) GTEST_SKIP() << "cannot mount a private file system here";
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace vigil
