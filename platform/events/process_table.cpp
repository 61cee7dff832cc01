#include "platform/events/process_table.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <mutex>
#include <vector>
#include <memory>
#include <sstream>
#include <string_view>

namespace vigil::events {
namespace {

std::optional<std::string> ReadSmallFile(const std::string &path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::string contents;
  char buffer[1024];
  ssize_t count;
  while ((count = read(descriptor, buffer, sizeof buffer)) > 0) contents.append(buffer, count);
  close(descriptor);
  if (count < 0) return std::nullopt;
  return contents;
}

std::optional<pid_t> ProcessIDOfName(std::string_view name) {
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end != name.data() + name.size() || pid <= 0) return std::nullopt;
  return pid;
}

// Every process ID in /proc, in ascending order.
std::vector<pid_t> ListProcessIDs() {
  struct Close {
    void operator()(DIR *folder) const { closedir(folder); }
  };
  std::vector<pid_t> pids;
  std::unique_ptr<DIR, Close> folder(opendir("/proc"));
  if (!folder) return pids;
  while (const dirent *entry = readdir(folder.get())) {
    if (const auto pid = ProcessIDOfName(entry->d_name)) pids.push_back(*pid);
  }
  std::sort(pids.begin(), pids.end());
  return pids;
}

}  // namespace

std::optional<ProcessStatus> ReadProcessStatus(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  const auto stat = ReadSmallFile("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return std::nullopt;
  // "pid (name) state ppid ...": the name may hold spaces and parentheses, so it
  // ends at the last ')'.
  const size_t open = stat->find('(');
  const size_t close = stat->rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) {
    return std::nullopt;
  }
  ProcessStatus status;
  status.pid = pid;
  status.name = stat->substr(open + 1, close - open - 1);
  // Fields from the state on: state is field 3, ppid 4, utime 14, stime 15,
  // starttime 22.
  std::istringstream fields(stat->substr(close + 1));
  std::string field;
  UInt64 user = 0;
  UInt64 system = 0;
  for (int number = 3; number <= 22 && fields >> field; ++number) {
    UInt64 value = 0;
    if (number == 4 || number == 14 || number == 15 || number == 22) {
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc()) return std::nullopt;
    }
    if (number == 4) status.parent = static_cast<pid_t>(value);
    if (number == 14) user = value;
    if (number == 15) system = value;
    if (number == 22) {
      status.startTicks = value;
      status.cpuTicks = user + system;
      return status;
    }
  }
  return std::nullopt;
}

std::optional<std::string> KernelNameOfProcess(pid_t pid) {
  auto name = ReadSmallFile("/proc/" + std::to_string(pid) + "/comm");
  if (!name) return std::nullopt;
  if (!name->empty() && name->back() == '\n') name->pop_back();
  return name;
}

std::optional<std::string> ExecutableOfProcess(pid_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<size_t>(length) == sizeof target) return std::nullopt;
  return std::string(target, static_cast<size_t>(length));
}

std::vector<std::string> ArgumentsOfProcess(pid_t pid) {
  std::vector<std::string> arguments;
  const auto line = ReadSmallFile("/proc/" + std::to_string(pid) + "/cmdline");
  if (!line) return arguments;
  // NUL-terminated words; the first is the process's name for itself.
  size_t start = line->find('\0');
  while (start != std::string::npos && start + 1 < line->size()) {
    const size_t end = line->find('\0', start + 1);
    arguments.push_back(line->substr(start + 1, (end == std::string::npos ? line->size() : end) - start - 1));
    start = end;
  }
  return arguments;
}

std::optional<pid_t> NextProcessID(pid_t after) {
  // One listing of /proc serves a whole enumeration: it is taken anew when an
  // enumeration starts (after 0) or the last one is older than a second, so
  // that stepping through n processes reads the folder once and not n times.
  struct Listing {
    std::mutex mutex;
    std::vector<pid_t> pids;
    std::chrono::steady_clock::time_point taken;
  };
  static Listing listing;
  std::lock_guard lock(listing.mutex);
  const auto now = std::chrono::steady_clock::now();
  if (after == 0 || now - listing.taken > std::chrono::seconds(1)) {
    listing.pids = ListProcessIDs();
    listing.taken = now;
  }
  const auto next = std::upper_bound(listing.pids.begin(), listing.pids.end(), after);
  if (next == listing.pids.end()) return std::nullopt;
  return *next;
}

}  // namespace vigil::events
