/*
 * Finds a program's executable file. A name holding a slash is checked as given; other names are
 * tried in each PATH folder in order, then in the extra folders. The first regular file with
 * execute permission wins.
 */
#include "platform/xdg/program_search.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vigil::desktop::xdg {
namespace {

bool IsExecutableFile(const std::string &path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> FindProgram(std::string_view name,
                                       std::span<const std::string> extraFolders) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    return IsExecutableFile(path) ? std::optional(path) : std::nullopt;
  }
  std::vector<std::string> folders;
  const char *searchPath = std::getenv("PATH");
  // An unset PATH uses a fixed list, while a set but empty PATH is one empty entry, which means
  // the current folder.
  const std::string list = searchPath != nullptr ? searchPath : "/usr/local/bin:/usr/bin:/bin";
  // The <= lets the loop take the empty entry after a trailing colon.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // An empty entry, as from "::" or a leading colon, stands for ".".
    folders.push_back(end > start ? list.substr(start, end - start) : ".");
    start = end + 1;
  }
  folders.insert(folders.end(), extraFolders.begin(), extraFolders.end());
  for (const std::string &folder : folders) {
    std::string candidate = folder + "/" + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace vigil::desktop::xdg
