// The folders the watch benchmarks examine, and a watch taking its baseline on
// one, shared by the timing benchmark and the system-call probe.
#pragma once

#include "bench/scratch_path.hpp"
#include "tests/support/document_test_services.hpp"
#include "app/my_document.hpp"
#include "app/stored_window.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace vigil::bench {

// A folder of the given number of empty files, made once and kept between runs
// (a million entries take a while to make).
inline std::string WatchedFolderOf(long entries) {
  const std::string folder = ScratchPath("vigil-watch-bench-" + std::to_string(entries));
  const std::string done = folder + ".ready";
  if (!std::filesystem::exists(done)) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (long i = 0; i < entries; ++i) {
      const int fd = open((folder + "/file-" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) close(fd);
    }
    std::ofstream(done) << "ready";
  }
  return folder;
}

// How the folder's modification time stands against the checks' clock.
enum class FolderTime {
  kSettled,    // an hour old: an unchanged folder, whose count is held
  kUnsettled,  // an hour ahead: every check reads the folder, as for a change
};

inline void SetFolderTime(const std::string &folder, FolderTime time) {
  const time_t stamp = std::time(nullptr) + (time == FolderTime::kSettled ? -3600 : 3600);
  const timespec times[2] = {{stamp, 0}, {stamp, 0}};
  utimensat(AT_FDCWD, folder.c_str(), times, 0);
}

// A document watching a folder for both kinds of change, its baseline taken.
struct WatchOn {
  explicit WatchOn(const std::string &folder) {
    window.folderPath.setStringValue(folder);
    window.checkItemCount.setState(1);
    window.checkModificationDate.setState(1);
    document.connectOutlets(window.outlets());
    document.buttonStartStop(nullptr);
  }
  app::TestServices services;
  app::StoredWindow window;
  app::MyDocument document{services};
};

}  // namespace vigil::bench
