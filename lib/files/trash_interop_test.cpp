// Items this layer moves to the trash are seen and put back by the desktop's
// own tools: trash-cli and GIO (with gvfs on a private session bus), in the
// home trash and in the trash at the top of a second volume.
#include "lib/files/item_deletion.h"

#include "platform/files/catalog_changes.h"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/private_mounts.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using vigil::testing::FileContents;
using vigil::testing::FileSpecOf;
using vigil::testing::RefOf;
using vigil::testing::TempFolder;

bool Installed(const char *program) { return ::access(program, X_OK) == 0; }

// What a shell command prints on standard output.
std::string Output(const std::string &command) {
  std::string text;
  FILE *pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  std::array<char, 4096> chunk{};
  while (const size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) text.append(chunk.data(), got);
  ::pclose(pipe);
  return text;
}

// Runs GIO's trash command on a session bus of its own, where gvfs serves trash://.
std::string Gio(const std::string &arguments) {
  return Output("timeout 60 dbus-run-session -- gio trash " + arguments + " 2>/dev/null");
}

int TrashAndMark(const std::string &path) {
  const FSSpec item = FileSpecOf(path);
  FInfo info{};
  if (FSpGetFInfo(&item, &info) != noErr) return 1;
  info.fdType = 0x54455854;  // 'TEXT': the item gets a companion
  if (FSpSetFInfo(&item, &info) != noErr) return 1;
  const FSRef ref = RefOf(path);
  return FSMoveToTrash(&ref, nullptr) == noErr ? 0 : 1;
}

TEST(TrashInterop, TrashCliListsAndRestoresBothTrashes) {
  if (!Installed("/usr/bin/trash-list") || !Installed("/usr/bin/trash-restore")) {
    GTEST_SKIP() << "trash-cli (trash-list, trash-restore) is not installed";
  }
  TempFolder folder;
  fs::create_directories(folder / "data");
  fs::create_directories(folder / "Volume");
  const int status = vigil::testing::RunInChild([&] {
    if (!vigil::testing::EnterPrivateMounts() ||
        ::mount("tmpfs", (folder / "Volume").c_str(), "tmpfs", 0, "size=1m") != 0) {
      return vigil::testing::kChildSkipped;
    }
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const std::string home = folder.File("Home report", "home");
    const std::string away = folder.File("Volume/away", "away");
    VIGIL_CHILD_CHECK(TrashAndMark(home) == 0);
    VIGIL_CHILD_CHECK(TrashAndMark(away) == 0);
    const std::string trash = folder / ("Volume/.Trash-" + std::to_string(::getuid()));
    VIGIL_CHILD_CHECK(fs::exists(trash + "/files/._away"));  // the companion went with it
    VIGIL_CHILD_CHECK(FileContents(trash + "/info/away.trashinfo").find("Path=away\n") != std::string::npos);

    const std::string listed = Output("trash-list 2>/dev/null");
    VIGIL_CHILD_CHECK(std::regex_search(listed, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )" +
                                                            std::regex_replace(home, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"))));
    VIGIL_CHILD_CHECK(listed.find(away) != std::string::npos);
    Output("cd '" + folder.path() + "' && echo 0 | trash-restore '" + away + "' >/dev/null 2>&1");
    VIGIL_CHILD_CHECK(FileContents(away) == "away");
    Output("cd '" + folder.path() + "' && echo 0 | trash-restore '" + home + "' >/dev/null 2>&1");
    VIGIL_CHILD_CHECK(FileContents(home) == "home");
    return 0;
  });
  if (status == vigil::testing::kChildSkipped) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(status, 0);
}

// gvfs shows the trash of volumes that a desktop would show (not tmpfs), so the
// second volume is a small ext2 file system on a loop device under /media.
TEST(TrashInterop, GioRestoresFromBothTrashes) {
  if (!Installed("/usr/bin/gio") || !Installed("/usr/libexec/gvfsd-trash") ||
      !Installed("/usr/bin/dbus-run-session")) {
    GTEST_SKIP() << "gio with gvfs (packages libglib2.0-bin, gvfs-backends) is not installed";
  }
  TempFolder folder;
  fs::create_directories(folder / "data");
  const std::string image = folder / "volume.img";
  const bool haveImage = Output("truncate -s 4M '" + image + "' && mkfs.ext2 -q -F '" + image +
                                "' >/dev/null 2>&1 && echo made") == "made\n";
  const int status = vigil::testing::RunInChild([&] {
    if (!vigil::testing::EnterPrivateMounts()) return vigil::testing::kChildSkipped;
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const std::string home = folder.File("Home report", "home");
    VIGIL_CHILD_CHECK(TrashAndMark(home) == 0);
    Gio("--restore 'trash:///Home%20report'");
    VIGIL_CHILD_CHECK(FileContents(home) == "home");

    const std::string volume = "/media/vigil-test";
    if (!haveImage || ::mount("tmpfs", "/media", "tmpfs", 0, "size=64k") != 0 ||
        ::mkdir(volume.c_str(), 0755) != 0 ||
        std::system(("mount -o loop '" + image + "' " + volume + " 2>/dev/null").c_str()) != 0) {
      return 0;  // no loop devices here: the home trash was checked
    }
    const std::string away = volume + "/away";
    std::FILE *file = std::fopen(away.c_str(), "w");
    VIGIL_CHILD_CHECK(file != nullptr);
    std::fputs("away", file);
    std::fclose(file);
    VIGIL_CHILD_CHECK(TrashAndMark(away) == 0);
    std::smatch uri;
    const std::string listed = Gio("--list");
    VIGIL_CHILD_CHECK(std::regex_search(listed, uri, std::regex("(trash:///\\S*away)\t" + away)));
    Gio("--restore '" + uri[1].str() + "'");
    VIGIL_CHILD_CHECK(FileContents(away) == "away");
    ::umount2(volume.c_str(), MNT_DETACH);
    return 0;
  });
  if (status == vigil::testing::kChildSkipped) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(status, 0);
}

}  // namespace
