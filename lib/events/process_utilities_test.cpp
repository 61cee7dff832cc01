/*
 * Runs the process utilities against real processes: the test program itself, forked children that
 * sleep, and copies of sleep started through a desktop entry. The Processes fixture clears the
 * display and the session bus, so answers come from the plain process list. Serial numbers are
 * found by walking GetNextProcess and matching the low long to a pid. Children must be ended with
 * End before answers that expect the process to be gone.
 */
#include "lib/events/process_names.hpp"
#include "lib/events/process_utilities.h"
#include "platform/core/clock.h"
#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"
#include "tests/support/helper_process.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

using vigil::testing::ScopedEnvironment;

constexpr OSType kApplication = VIGIL_FOUR_CHAR_CODE('A', 'P', 'P', 'L');
constexpr OSType kUnknown = VIGIL_FOUR_CHAR_CODE('?', '?', '?', '?');

// Copies the pascal[0] bytes after the length byte into a std::string.
std::string Text(const unsigned char *pascal) {
  return std::string(reinterpret_cast<const char *>(pascal + 1), pascal[0]);
}

// The serial number GetNextProcess gives a running process.
ProcessSerialNumber SerialOf(pid_t pid) {
  // The walk starts from kNoProcess, so the first GetNextProcess gives the head of the list.
  ProcessSerialNumber psn{0, kNoProcess};
  while (GetNextProcess(&psn) == noErr) {
    if (psn.lowLongOfPSN == static_cast<UInt32>(pid)) return psn;
  }
  // When no entry matches, the failure is recorded and the last value left by the walk is
  // returned.
  ADD_FAILURE() << "process " << pid << " not listed";
  return psn;
}

// A child process that sleeps until it is told to end.
struct Child {
  Child() {
    // The child pauses until a signal arrives. SIGTERM from End then ends it before _exit is
    // reached.
    pid = fork();
    if (pid == 0) {
      pause();
      _exit(0);
    }
  }
  ~Child() { End(); }
  void End() {
    // End sets pid to -1, so the destructor after an explicit End does nothing. A failed fork,
    // with pid -1, is skipped the same way.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Reaping the child is what removes it from the process list, which the quit tests rely on.
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ProcessSerialNumber Serial() const { return SerialOf(pid); }
  pid_t pid;
};

class Processes : public ::testing::Test {
 protected:
  // No file manager and no display: the tests see the plain process list.
  Processes() { environment_.withoutSessionBus().set("DISPLAY", std::nullopt); }
  ScopedEnvironment environment_;
};

TEST_F(Processes, TheCurrentProcessAnswersAboutItself) {
  Str31 name{};
  ASSERT_EQ(GetProcessName(nullptr, name), noErr);
  // The test binary's own name, as the list reports it for the current process.
  EXPECT_EQ(Text(name), std::string("events_test"));
  OSType creator = 0;
  ASSERT_EQ(GetProcessCreator(nullptr, &creator), noErr);
  // The program file has no creator set, so the creator is the unknown code.
  EXPECT_EQ(creator, kUnknown);

  FSSpec file{};
  ASSERT_EQ(GetProcessFile(nullptr, &file), noErr);
  EXPECT_EQ(Text(file.name), "events_test");
  SInt16 volume = 0;
  SInt32 folder = 0;
  ASSERT_EQ(GetProcessFolder(nullptr, &volume, &folder), noErr);
  const SInt16 fileVolume = file.vRefNum;  // the record is packed: no references into it
  const SInt32 fileFolder = file.parID;
  EXPECT_EQ(volume, fileVolume);
  EXPECT_EQ(folder, fileFolder);
  // Both outputs are optional, and asking for neither still succeeds.
  EXPECT_EQ(GetProcessFolder(nullptr, nullptr, nullptr), noErr);
  FSRef ref;
  ASSERT_EQ(FSpMakeFSRef(&file, &ref), noErr);  // the very program file

  ProcessSerialNumber found;
  ASSERT_EQ(FindNamedProcess(name, true, true, &found), noErr);
  Str31 foundName{};
  ASSERT_EQ(GetProcessName(&found, foundName), noErr);
  EXPECT_EQ(Text(foundName), "events_test");
  // Length 11 followed by the upper-case name. It matches only when case is ignored.
  const unsigned char shouted[] = "\x0B" "EVENTS_TEST";
  EXPECT_EQ(FindNamedProcess(shouted, true, true, &found), procNotFound);
  EXPECT_EQ(FindNamedProcess(shouted, false, true, &found), noErr);
  // A null outProcess is refused before any search.
  EXPECT_EQ(FindNamedProcess(name, true, true, nullptr), paramErr);
}

// A program that a desktop entry starts is known by the entry's name; the same
// program started otherwise keeps its own.
TEST_F(Processes, NamedAfterTheDesktopEntryThatStartsThem) {
  vigil::testing::TempFolder temp;
  // Desktop entries are read only from the temporary folder, so the only entry found is the test's
  // own.
  environment_.set("XDG_DATA_HOME", temp / "data").set("XDG_DATA_DIRS", temp / "no-data");
  // A copy of sleep, so that the program file is the test's own.
  const std::string napper = temp / "napper";
  std::filesystem::copy_file("/bin/sleep", napper);
  std::filesystem::permissions(napper, std::filesystem::perms::owner_all);
  temp.File("data/applications/nap.desktop",
            "[Desktop Entry]\nType=Application\nName=Napping Tool\nExec=\"" + napper + "\" 30 %f\n");
  // The two helpers run the same program and differ only in their argument. Only the one run with
  // 30, matching the entry's Exec line, takes the entry's name.
  vigil::testing::HelperProcess started({napper, "30"});
  vigil::testing::HelperProcess otherwise({napper, "31"});

  // Length 12 and upper case. The first search ignores case; the second, with case, fails.
  const unsigned char name[] = "\x0CNAPPING TOOL";
  ProcessSerialNumber found;
  ASSERT_EQ(FindNamedProcess(name, false, true, &found), noErr);
  EXPECT_EQ(found.lowLongOfPSN, static_cast<UInt32>(started.pid()));
  EXPECT_EQ(FindNamedProcess(name, true, true, &found), procNotFound);
  Str31 processName{};
  ASSERT_EQ(GetProcessName(&found, processName), noErr);
  EXPECT_EQ(Text(processName), "Napping Tool");
  const ProcessSerialNumber other = SerialOf(otherwise.pid());
  ASSERT_EQ(GetProcessName(&other, processName), noErr);
  EXPECT_EQ(Text(processName), "napper");

  // The creator is the one of the program file's Finder information.
  OSType creator = 0;
  ASSERT_EQ(GetProcessCreator(&found, &creator), noErr);
  EXPECT_EQ(creator, kUnknown);
  FSSpec program{};
  ASSERT_EQ(GetProcessFile(&found, &program), noErr);
  FInfo finderInfo{};
  finderInfo.fdType = kApplication;
  finderInfo.fdCreator = VIGIL_FOUR_CHAR_CODE('N', 'a', 'p', '!');
  // Writing Finder information to the copied program file changes the creator the process reports.
  // The type and creator search then finds the process started through the entry.
  ASSERT_EQ(FSpSetFInfo(&program, &finderInfo), noErr);
  ASSERT_EQ(GetProcessCreator(&found, &creator), noErr);
  EXPECT_EQ(creator, finderInfo.fdCreator);
  ProcessSerialNumber byCreator;
  ASSERT_EQ(FindTypeCreatorProcess(kApplication, finderInfo.fdCreator, &byCreator), noErr);
  EXPECT_EQ(byCreator.lowLongOfPSN, static_cast<UInt32>(started.pid()));
}

TEST_F(Processes, TypeAndCreatorSearches) {
  ProcessSerialNumber psn;
  ASSERT_EQ(FindTypeCreatorProcess(kApplication, 0, &psn), noErr);
  // Zero for both type and creator matches any process, and a null output is accepted.
  ASSERT_EQ(FindTypeCreatorProcess(0, 0, nullptr), noErr);
  EXPECT_EQ(FindTypeCreatorProcess(VIGIL_FOUR_CHAR_CODE('F', 'N', 'D', 'R'), 0, &psn), procNotFound);
  Boolean running = true;
  ASSERT_EQ(IsTypeCreatorProcessRunning(0, VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S'), &running), noErr);
  EXPECT_FALSE(running);
  ASSERT_EQ(IsTypeCreatorProcessRunning(kApplication, kUnknown, &running), noErr);
  EXPECT_TRUE(running);
  // With no process of type kFinderType, both the search and the switch answer procNotFound.
  EXPECT_EQ(SwitchToFinderProcess(), procNotFound);
  ProcessSerialNumber first;
  ASSERT_EQ(GetFirstProcess(&first), noErr);
  EXPECT_NE(first.lowLongOfPSN, 0u);
  // The search's time-out: -2415, after the time given and not long after.
  const UInt32 start = TickCount();
  // No such process runs, so the wait can only end through its 12-tick time-out.
  EXPECT_EQ(WaitForTypeCreatorProcess(VIGIL_FOUR_CHAR_CODE('F', 'N', 'D', 'R'), 0, 12, &psn),
            kProcessWaitTimeoutErr);
  EXPECT_GE(TickCount() - start, 12u);
  // A time-out of 0 still succeeds, because the wait searches once before it checks time.
  EXPECT_EQ(WaitForTypeCreatorProcess(kApplication, 0, 0, &psn), noErr);
}

TEST_F(Processes, WaitingForAChildToQuit) {
  Child child;
  const ProcessSerialNumber psn = child.Serial();
  // The child is still alive, so a 6-tick wait ends in errAETimeout.
  EXPECT_EQ(WaitForProcessToQuit(&psn, 6), errAETimeout);
  // The child is ended on another thread while the main thread waits without limit, so the wait
  // must notice the change itself.
  std::thread ender([&child] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    child.End();
  });
  EXPECT_EQ(WaitForProcessToQuit(&psn, -1), noErr);
  ender.join();
  Str31 name{};
  EXPECT_EQ(GetProcessName(&psn, name), procNotFound);
  // With the process gone, even a zero time-out answers noErr at the first look.
  EXPECT_EQ(WaitForProcessToQuit(&psn, 0), noErr);
}

// Yielding sleeps: the processor time it costs is a small part of the wall time.
TEST_F(Processes, YieldingSleeps) {
  rusage before{};
  // RUSAGE_THREAD counts only this thread, so the helper threads of the test runner do not add to
  // the measure.
  getrusage(RUSAGE_THREAD, &before);
  const auto start = std::chrono::steady_clock::now();
  const UInt32 startTicks = TickCount();
  const UInt32 end = YieldToAnyProcess(30);
  const auto wall = std::chrono::steady_clock::now() - start;
  rusage after{};
  getrusage(RUSAGE_THREAD, &after);
  EXPECT_GE(end - startTicks, 30u);
  const auto cpu = std::chrono::seconds(after.ru_utime.tv_sec + after.ru_stime.tv_sec -
                                        before.ru_utime.tv_sec - before.ru_stime.tv_sec) +
                   std::chrono::microseconds(after.ru_utime.tv_usec + after.ru_stime.tv_usec -
                                             before.ru_utime.tv_usec - before.ru_stime.tv_usec);
  // The processor time must stay under a quarter of the elapsed time.
  EXPECT_LT(cpu * 4, wall) << "cpu " << cpu.count() << " us";
  // YieldToAnyProcess(0) returns the current count. In unsigned arithmetic the expression is 1
  // when no tick passed before TickCount is read again, 0 when one passed, and 0xFFFFFFFF, which
  // fails, when two or more passed.
  EXPECT_EQ(YieldToAnyProcess(0) - TickCount() + 1 <= 1, true);
}

// Without a display the current process is the front one.
TEST_F(Processes, FrontWithoutADisplay) {
  EXPECT_TRUE(IsProcessInFront(nullptr));
  Child child;
  const ProcessSerialNumber psn = child.Serial();
  EXPECT_FALSE(IsProcessInFront(&psn));
  ProcessSerialNumber previous{};
  // The previous front recorded is the test process itself, since without a display it is the
  // front one.
  ASSERT_EQ(SwitchToProcess(&psn, &previous), noErr);
  EXPECT_EQ(previous.lowLongOfPSN, static_cast<UInt32>(getpid()));
  EXPECT_EQ(HideProcess(&psn), unimpErr);  // windows are iconified only on a display
  child.End();
  // Once the child is reaped, switching to it fails with procNotFound.
  EXPECT_EQ(SwitchToProcess(&psn, nullptr), procNotFound);
  // A process that no longer exists is not reported as the front one.
  EXPECT_FALSE(IsProcessInFront(&psn));
}

TEST(ProcessNames, CaseAndDiacritics) {
  // Each row is two Pascal strings, the two sensitivity flags and the expected answer.
  struct Case {
    const char *first, *second;
    bool caseSensitive, diacriticalSensitive, equal;
  } cases[] = {
      {"\x05Vigil", "\x05Vigil", true, true, true},
      {"\x05Vigil", "\x05VIGIL", true, true, false},
      {"\x05Vigil", "\x05VIGIL", false, true, true},
      {"\x04\x8E" "t\x8E", "\x04" "ete", true, true, false},  // "été" in Mac OS Roman
      {"\x04\x8E" "t\x8E", "\x04" "ete", true, false, true},
      {"\x04\x8E" "t\x8E", "\x04" "ETE", false, false, true},
      {"\x05Vigil", "\x04Vigi", false, false, false},
  };
  // The streamed strings identify the failing row.
  for (const Case &c : cases) {
    EXPECT_EQ(vigil::events::ProcessNamesEqual(reinterpret_cast<const unsigned char *>(c.first),
                                               reinterpret_cast<const unsigned char *>(c.second),
                                               c.caseSensitive, c.diacriticalSensitive),
              c.equal)
        << c.first << " / " << c.second;
  }
}

}  // namespace
