// Events to the file manager and to other processes reach the desktop's
// services: recording stand-ins on private buses, never the machine's own.
#include "lib/events/application_launching.h"
#include "lib/events/finder_events.h"
#include "lib/events/process_utilities.h"
#include "lib/events/self_events.h"
#include "lib/events/user_attention.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "tests/support/file_contents.hpp"
#include "tests/support/file_references.hpp"
#include "tests/support/private_buses.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

namespace {

using vigil::testing::PrivateBuses;

using vigil::testing::FileSpecOf;

// The address of a temporary, valid to the end of the full expression.
const FSSpec *Ptr(const FSSpec &fileSpec) { return &fileSpec; }

// What a launched program writes to a file, once the file is there (empty
// when it has not come within 5 seconds).
std::string TextOnceWritten(const std::string &path) {
  for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return vigil::testing::FileContents(path);
}

class DesktopEvents : public ::testing::Test {
 protected:
  DesktopEvents()
      : buses_(VIGIL_SYSTEM_PYTHON, VIGIL_E2E_DIR "/../support/recording_bus_service.py") {
    environment_.set("DISPLAY", std::nullopt);
  }

  void StartDesktop() {
    ASSERT_TRUE(buses_.StartService("session", "session",
                                    {"org.freedesktop.FileManager1", "org.gnome.SessionManager"}));
    ASSERT_TRUE(buses_.StartService("system", "system", {"org.freedesktop.login1"}));
  }

  // Applications of the test's own (XDG folders in the temporary folder, none
  // of the machine's): text files open with a handler that appends each file it
  // is given to the file "opened", and stays open as a program would.
  void InstallTextHandler() {
    const auto &temp = buses_.temp();
    environment_.set("XDG_DATA_HOME", temp / "data")
        .set("XDG_DATA_DIRS", temp.Folder("system-data"))
        .set("XDG_CONFIG_HOME", temp.Folder("config"))
        .set("XDG_CONFIG_DIRS", temp.Folder("system-config"))
        .set("XDG_CURRENT_DESKTOP", std::nullopt);
    temp.File("data/mime/globs2", "50:text/plain:*.txt\n");
    const std::string handler = temp.Script(
        "bin/text-handler", "printf '%s\\n' \"$1\" >> \"" + temp / "opened" + "\"\nexec sleep 1\n");
    temp.File("data/applications/test-texts.desktop",
              "[Desktop Entry]\nType=Application\nName=Texts\nExec=\"" + handler + "\" %f\n");
    temp.File("config/mimeapps.list", "[Default Applications]\ntext/plain=test-texts.desktop\n");
  }

  // The files the handler was given, once it has been given count of them.
  std::string Opened(size_t count) const {
    const std::string record = buses_.temp() / "opened";
    std::string text;
    for (int i = 0; i < 500; ++i) {
      text = vigil::testing::FileContents(record);
      if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
  }

  // Waits for a record to have the lines expected (calls are recorded as they
  // are answered, so they are there once the sender has its answer).
  std::string Session() const { return buses_.Record("session"); }
  std::string System() const { return buses_.Record("system"); }

  vigil::testing::ScopedEnvironment environment_;
  PrivateBuses buses_;
};

TEST_F(DesktopEvents, FileManagerCommandsReachTheirServices) {
  StartDesktop();
  InstallTextHandler();
  const auto &temp = buses_.temp();
  const std::string file = temp.File("docs/notes one.txt", "n");
  const std::string folder = temp.Folder("docs/inner");
  const std::string base = "file://" + temp.path() + "/docs";

  ASSERT_EQ(AEFinderRevealSelection(Ptr(FileSpecOf(file))), noErr);
  ASSERT_EQ(AEFinderOpenFSSpec(Ptr(FileSpecOf(folder))), noErr);
  ASSERT_EQ(AEFinderOpenSelection(Ptr(FileSpecOf(file))), noErr);
  ASSERT_EQ(AEFinderUpdateItem(Ptr(FileSpecOf(file))), noErr);
  ASSERT_EQ(AEFinderQuitAll(), noErr);
  EXPECT_EQ(Opened(1), file + "\n");
  EXPECT_EQ(Session(), "ShowItems [" + base + "/notes%20one.txt]\n"
                       "ShowFolders [" + base + "/inner]\n"
                       "Logout 0\n");

  ASSERT_EQ(AEFinderShutDown(), noErr);
  ASSERT_EQ(AEFinderRestart(), noErr);
  ASSERT_EQ(AEFinderSleep(), noErr);
  EXPECT_EQ(System(), "PowerOff true\nReboot true\nSuspend true\n");

  // The file manager is the owner of its bus name.
  ProcessSerialNumber finder;
  ASSERT_EQ(FindTypeCreatorProcess(VIGIL_FOUR_CHAR_CODE('F', 'N', 'D', 'R'), VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S'), &finder), noErr);
  EXPECT_EQ(finder.lowLongOfPSN, static_cast<UInt32>(buses_.ServicePid(0)));
  EXPECT_EQ(SwitchToFinderProcess(), noErr);
}

TEST_F(DesktopEvents, MissingServicesAndItems) {
  const std::string file = buses_.temp().File("gone.txt", "x");
  const FSSpec fileSpec = FileSpecOf(file);
  EXPECT_EQ(AEFinderRevealSelection(&fileSpec), procNotFound);
  EXPECT_EQ(AEFinderShutDown(), procNotFound);
  EXPECT_EQ(AEFinderQuitAll(), procNotFound);
  EXPECT_EQ(AEFinderUpdateItem(&fileSpec), noErr);  // nothing to tell
  std::filesystem::remove(file);
  EXPECT_EQ(AEFinderOpenFSSpec(&fileSpec), fnfErr);
  EXPECT_EQ(AEFinderOpenFSSpec(nullptr), paramErr);
  EXPECT_EQ(AEFinderUpdateItem(nullptr), paramErr);
}

// A file opens with the default application that the desktop's mimeapps.list
// names; one that nothing opens is not handled, and nothing is started.
TEST_F(DesktopEvents, FilesOpenWithTheirDefaultApplications) {
  InstallTextHandler();
  const auto &temp = buses_.temp();
  const std::string report = temp.File("report one.txt", "r");
  ASSERT_EQ(AEFinderOpenFSSpec(Ptr(FileSpecOf(report))), noErr);
  EXPECT_EQ(Opened(1), report + "\n");
  EXPECT_EQ(AEFinderOpenFSSpec(Ptr(FileSpecOf(temp.File("picture.xyz", "\x01\x02")))),
            errAEEventNotHandled);
  // A handler whose program is gone opens nothing.
  std::filesystem::remove(temp / "bin/text-handler");
  EXPECT_EQ(AEFinderOpenFSSpec(Ptr(FileSpecOf(report))), errAEEventNotHandled);
  EXPECT_EQ(Opened(1), report + "\n");
}

TEST_F(DesktopEvents, NotificationsForTheUser) {
  const unsigned char message[] = "\x0B" "Caf\x8E ready";  // Mac OS Roman
  EXPECT_EQ(AENotifyUser(0, nullptr, message, nullptr), procNotFound);
  ASSERT_TRUE(buses_.StartService("session", "session", {"org.freedesktop.Notifications"}));
  ASSERT_EQ(AENotifyUser(0, nullptr, message, nullptr), noErr);
  Handle sound = reinterpret_cast<Handle>(-1);  // the system's sound
  ASSERT_EQ(AENotifyUser(128, sound, message, StandardAEInteractionIdleProc), noErr);
  EXPECT_EQ(Session(), "Notify vigil 0 vigil Caf\xC3\xA9 ready  [] {suppress-sound:true} -1\n"
                       "Notify vigil 0 vigil Caf\xC3\xA9 ready  [] {suppress-sound:false} -1\n");
}

// A child process of the test: it quits on SIGTERM as a program asked to quit.
TEST_F(DesktopEvents, QuitReachesAnotherProcessAsATermination) {
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(3);
  }
  ProcessSerialNumber psn{0, kNoProcess};
  while (GetNextProcess(&psn) == noErr && psn.lowLongOfPSN != static_cast<UInt32>(child)) {
  }
  ASSERT_EQ(psn.lowLongOfPSN, static_cast<UInt32>(child));
  const FSSpec document = FileSpecOf(buses_.temp().File("doc.txt", "d"));
  EXPECT_EQ(OpenDocumentsWithRunningApplication(&psn, &document, 1), errAEEventNotHandled);
  ASSERT_EQ(AESendQuitApplicationToProcess(&psn, kAENo), noErr);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(AESendQuitApplicationToProcess(&psn, kAENo), procNotFound);
}

TEST_F(DesktopEvents, LaunchingWithDocuments) {
  const auto &temp = buses_.temp();
  // A program that writes its arguments, one a line, and ends.
  const std::string program = temp.File("bin/writer", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
  chmod(program.c_str(), 0755);
  const FSSpec documents[] = {FileSpecOf(temp.File("a b.txt", "a")), FileSpecOf(temp.Folder("c"))};
  ASSERT_EQ(SimpleLaunchApplicationWithDocuments(Ptr(FileSpecOf(program)), documents, 2, false), noErr);
  const std::string output = program + ".out";
  const std::string text = TextOnceWritten(output);
  EXPECT_EQ(text, temp.path() + "/a b.txt\n" + temp.path() + "/c\n");

  std::filesystem::remove(output);
  ASSERT_EQ(SimpleLaunchApplication(Ptr(FileSpecOf(program)), true), noErr);
  TextOnceWritten(output);
  EXPECT_TRUE(std::filesystem::exists(output));

  const FSSpec notProgram = FileSpecOf(temp.File("plain.txt", "p"));
  EXPECT_EQ(SimpleLaunchApplication(&notProgram, true), permErr);
  EXPECT_EQ(SimpleLaunchApplicationWithDocuments(Ptr(FileSpecOf(program)), documents, 0, false), paramErr);
  EXPECT_EQ(SimpleLaunchApplicationWithDocuments(nullptr, documents, 1, false), paramErr);
}

// An application found by the creator its program file carries: the programs
// of the desktop entries are the applications the desktop knows.
TEST_F(DesktopEvents, LaunchingByCreator) {
  InstallTextHandler();
  const auto &temp = buses_.temp();
  const OSType creator = VIGIL_FOUR_CHAR_CODE('V', 't', 's', 't');
  const FSSpec documents[] = {FileSpecOf(temp.File("one.txt", "1")),
                              FileSpecOf(temp.File("two.txt", "2"))};
  EXPECT_EQ(OpenApplicationWithFilesByCreator(creator, 2, documents, false), nsvErr);

  const std::string program =
      temp.Script("bin/lister", "printf '%s\\n' \"$@\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
  temp.File("data/applications/test-lister.desktop",
            "[Desktop Entry]\nType=Application\nName=Lister\nExec=\"" + program + "\" %F\n");
  EXPECT_EQ(OpenApplicationWithFilesByCreator(creator, 2, documents, false), nsvErr);
  FInfo finderInfo{};
  finderInfo.fdType = VIGIL_FOUR_CHAR_CODE('A', 'P', 'P', 'L');
  finderInfo.fdCreator = creator;
  ASSERT_EQ(FSpSetFInfo(Ptr(FileSpecOf(program)), &finderInfo), noErr);

  ASSERT_EQ(OpenApplicationWithDocumentsByCreatorCustom(creator, 2, documents, false, 0), noErr);
  const std::string output = program + ".out";
  const std::string text = TextOnceWritten(output);
  EXPECT_EQ(text, temp / "one.txt\n" + temp / "two.txt\n");
  EXPECT_EQ(OpenApplicationWithFilesByCreator(VIGIL_FOUR_CHAR_CODE('Z', 'z', 'z', 'z'), 1, documents, false), nsvErr);
  EXPECT_EQ(OpenApplicationWithFilesByCreator(creator, 0, documents, false), paramErr);
}

}  // namespace
