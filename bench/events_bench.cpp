// Events and processes against what a program would do without them: a list
// of descriptors against a vector of strings, and finding a process by name
// against reading every process's name from /proc as pgrep does.
#include "bench/bench_ratios.hpp"
#include "bench/contenders.hpp"
#include "lib/events/process_utilities.h"
#include "platform/core/four_char_code.h"
#include "platform/events/apple_events.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vigil::bench::Contenders;

constexpr int kListItems = 100;

void DescriptorList() {
  AEDesc list;
  AECreateList(nullptr, 0, false, &list);
  for (int i = 0; i < kListItems; ++i) AEPutPtr(&list, 0, typeChar, "document.txt", 12);
  char buffer[16];
  Size size = 0;
  for (long i = 1; i <= kListItems; ++i) {
    AEGetNthPtr(&list, i, typeChar, nullptr, nullptr, buffer, sizeof buffer, &size);
    benchmark::DoNotOptimize(buffer);
  }
  AEDisposeDesc(&list);
}

void VectorOfStrings() {
  std::vector<std::string> list;
  for (int i = 0; i < kListItems; ++i) list.emplace_back("document.txt", 12);
  char buffer[16];
  for (const std::string &item : list) {
    std::memcpy(buffer, item.data(), item.size());
    benchmark::DoNotOptimize(buffer);
  }
}

std::string OwnName() {
  char name[64] = {};
  const int file = open("/proc/self/comm", O_RDONLY);
  const ssize_t count = read(file, name, sizeof name - 1);
  close(file);
  return std::string(name, count > 0 ? static_cast<size_t>(count - 1) : 0);
}

// The peer: the first process whose /proc/PID/comm is the name.
pid_t ScanProc(const std::string &name) {
  DIR *folder = opendir("/proc");
  pid_t found = 0;
  while (const dirent *entry = readdir(folder)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string path = std::string("/proc/") + entry->d_name + "/comm";
    char comm[64];
    const int file = open(path.c_str(), O_RDONLY);
    if (file < 0) continue;
    const ssize_t count = read(file, comm, sizeof comm);
    close(file);
    if (count > 0 && std::string(comm, static_cast<size_t>(count - 1)) == name) {
      found = pid;
      break;
    }
  }
  closedir(folder);
  return found;
}

}  // namespace

int main(int argc, char **argv) {
  // Never the user's session bus: the file manager check finds no bus at once.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vigil-bench-bus", 1);
  unsetenv("DISPLAY");
  const std::string name = OwnName();
  unsigned char pascal[32];
  pascal[0] = static_cast<unsigned char>(name.size());
  std::memcpy(pascal + 1, name.data(), name.size());

  Contenders contenders;
  contenders.Add("list of 100 descriptors", Contenders::kOurs, DescriptorList);
  contenders.Add("list of 100 descriptors", "std::vector<std::string>", VectorOfStrings);
  contenders.Add("process by name", Contenders::kOurs, [pascal] {
    ProcessSerialNumber psn;
    benchmark::DoNotOptimize(FindNamedProcess(pascal, true, true, &psn));
  });
  contenders.Add("process by name", "/proc scan (as pgrep)",
                 [name] { benchmark::DoNotOptimize(ScanProc(name)); });
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
