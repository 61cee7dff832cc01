/*
 * Maps canonical program paths to the names of the launchable desktop entries that start them, and
 * keeps the last map. Current rebuilds it only when the data folders, PATH or a folder's
 * modification stamp differ, or a folder changed just before the last reading. Read lists the
 * desktop files, stamps their folders and files each entry under its Exec program and under its
 * TryExec program. NameOf then matches a running executable and its arguments against those
 * starters in entry order.
 */
#include "platform/xdg/installed_applications.hpp"

#include "platform/xdg/desktop_entries.hpp"
#include "platform/xdg/program_search.hpp"
#include "platform/xdg/xdg_directories.hpp"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace vigil::desktop::xdg {
namespace {

// One second: a folder modified less than this before the reading marks the map as recently
// changed.
constexpr long long kTimeGrain = 1'000'000'000;  // nanoseconds, more than any file system's tick

// The canonical path of a program an entry names, as the kernel names the
// executable file of a running process.
std::optional<std::string> CanonicalProgram(const std::string &name) {
  const auto program = FindProgram(name);
  if (!program) return std::nullopt;
  std::error_code error;
  // Symbolic links are resolved so the path matches the one the kernel reports for a running
  // process; a path that cannot be resolved gives nothing.
  const auto canonical = std::filesystem::canonical(*program, error);
  if (error) return std::nullopt;
  return canonical.string();
}

// What the answer depends on besides the folders' contents.
std::string Environment() {
  std::string environment;
  // Each folder ends with a newline, so different folder lists cannot give the same string; an
  // unset PATH counts as empty.
  for (const std::string &folder : AllDataDirs()) environment += folder + '\n';
  const char *path = std::getenv("PATH");
  return environment + (path != nullptr ? path : "");
}

}  // namespace

InstalledApplications::FolderStamp InstalledApplications::StampOf(const std::string &folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return {folder, false, 0};
  // A missing folder is stamped as not existing with time 0, so creating it later changes the
  // stamp and forces a new reading.
  return {folder, true, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec};
}

bool InstalledApplications::IsCurrent(const std::string &environment) const {
  return !recentlyChanged_ && environment_ == environment &&
         std::all_of(folders_.begin(), folders_.end(),
                     [](const FolderStamp &stamp) { return StampOf(stamp.path) == stamp; });
}

std::shared_ptr<const InstalledApplications> InstalledApplications::Read(std::string environment) {
  auto applications = std::make_shared<InstalledApplications>();
  applications->environment_ = std::move(environment);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Wall-clock time in nanoseconds, the unit of st_mtim, so the two can be compared directly.
  const long long readTime = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
  const DesktopFiles list = ListDesktopFiles();
  for (const std::string &folder : list.folders) {
    applications->folders_.push_back(StampOf(folder));
    // A folder's time has the file system clock's coarse grain: a change in
    // the same tick as this reading would leave the time as it is, so a folder
    // changed just before is read again next time.
    applications->recentlyChanged_ |= applications->folders_.back().modified >= readTime - kTimeGrain;
  }
  for (const DesktopFile &file : list.files) {
    const auto entry = ReadDesktopEntry(file.path);
    if (!entry || !IsLaunchable(*entry) || entry->name.empty()) continue;
    if (const auto words = FixedExecWords(*entry)) {
      // The first fixed word is the program and the rest are the starter's arguments; for example
      // "editor --new %F" files {"--new"} under editor's canonical path.
      if (const auto program = CanonicalProgram(words->front())) {
        applications->starters_[*program].push_back(
            {entry->name, {words->begin() + 1, words->end()}, false});
        auto &programs = applications->programs_;
        // A linear search keeps programs_ in first-seen order, with each program once.
        if (std::find(programs.begin(), programs.end(), *program) == programs.end()) {
          programs.push_back(*program);
        }
      }
    }
    if (!entry->tryExec.empty()) {
      if (const auto program = CanonicalProgram(entry->tryExec)) {
        // A TryExec starter has no arguments and matches whatever arguments the process has.
        applications->starters_[*program].push_back({entry->name, {}, true});
      }
    }
  }
  return applications;
}

std::shared_ptr<const InstalledApplications> InstalledApplications::Current() {
  static std::mutex mutex;
  static std::shared_ptr<const InstalledApplications> last;
  std::string environment = Environment();
  std::lock_guard lock(mutex);
  // The environment is read outside the lock. A stale map is replaced, not changed, so callers
  // still holding the old pointer keep an unchanged map.
  if (last == nullptr || !last->IsCurrent(environment)) last = Read(std::move(environment));
  return last;
}

std::optional<std::string> InstalledApplications::NameOf(
    const std::string &executable, std::span<const std::string> arguments) const {
  const auto found = starters_.find(executable);
  if (found == starters_.end()) return std::nullopt;
  for (const Starter &starter : found->second) {
    // A starter matches when it came from TryExec or its fixed arguments are a prefix of the
    // process's arguments; the first match in list order wins.
    if (starter.byTryExec ||
        (starter.arguments.size() <= arguments.size() &&
         std::equal(starter.arguments.begin(), starter.arguments.end(), arguments.begin()))) {
      return starter.name;
    }
  }
  return std::nullopt;
}

}  // namespace vigil::desktop::xdg
