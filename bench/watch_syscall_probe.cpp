// Runs a number of checks of a folder by the watch, for bench/watch_syscalls.sh
// to count their system calls with strace -c:
//   watch_syscall_probe FOLDER CHECKS settled|unsettled
// The folder's time is set first (settled: unchanged, its count held;
// unsettled: read at every check), and the baseline is taken in both runs, so
// the difference between two runs is the checks' own calls.
#include "bench/watch_folder.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER CHECKS settled|unsettled\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const long checks = std::strtol(argv[2], nullptr, 10);
  const std::string time = argv[3];
  vigil::bench::SetFolderTime(folder, time == "settled" ? vigil::bench::FolderTime::kSettled
                                                        : vigil::bench::FolderTime::kUnsettled);
  vigil::bench::WatchOn watch(folder);
  if (!watch.document.isRunning()) {
    std::fprintf(stderr, "%s: the watch did not start on %s\n", argv[0], folder.c_str());
    return 1;
  }
  watch.document.hasTargetChanged();  // the first check after the baseline
  for (long i = 0; i < checks; ++i) watch.document.hasTargetChanged();
  return 0;
}
