/*
 * Finds MIME types with the shared MIME database under each data folder. MimeTypeOfFile reports a
 * folder as inode/directory. Otherwise it matches the name against every globs2 pattern, read
 * again on each call, and then falls back to scanning the first 512 bytes. MimeTypeParents walks
 * the subclasses files breadth first.
 */
#include "platform/xdg/mime_types.hpp"

#include "platform/xdg/xdg_directories.hpp"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <set>

namespace vigil::desktop::xdg {
namespace {

struct Glob {
  int weight = 50;
  std::string type;
  std::string pattern;
  bool caseSensitive = false;
};

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "weight:type:pattern[:flags]" lines of every globs2 file, most important
// folder first.
std::vector<Glob> ReadGlobs() {
  std::vector<Glob> globs;
  for (const std::string &folder : AllDataDirs()) {
    std::ifstream file(folder + "/mime/globs2");
    for (std::string line; std::getline(file, line);) {
      if (line.empty() || line.front() == '#') continue;
      const size_t first = line.find(':');
      const size_t second = line.find(':', first + 1);
      if (first == std::string::npos || second == std::string::npos) continue;
      Glob glob;
      // The weight is the text before the first colon. For example, "50:text/plain:*.txt" gives
      // weight 50, type text/plain and pattern *.txt, not case sensitive.
      const auto [end, error] = std::from_chars(line.data(), line.data() + first, glob.weight);
      if (error != std::errc()) continue;
      glob.type = line.substr(first + 1, second - first - 1);
      const size_t third = line.find(':', second + 1);
      glob.pattern = line.substr(second + 1, third == std::string::npos ? std::string::npos
                                                                         : third - second - 1);
      // "cs" is looked for only in the flags field after a third colon.
      glob.caseSensitive =
          third != std::string::npos && line.find("cs", third) != std::string::npos;
      if (!glob.type.empty() && !glob.pattern.empty()) globs.push_back(std::move(glob));
    }
  }
  return globs;
}

bool IsLiteral(const std::string &pattern) {
  return pattern.find_first_of("*?[") == std::string::npos;
}

std::optional<std::string> TypeByName(const std::string &name) {
  const std::string lowered = Lowercase(name);
  const Glob *best = nullptr;
  // A literal name beats any wildcard pattern, then the higher weight wins, then the longer
  // pattern, so "*.tar.gz" beats "*.gz" at equal weight.
  const auto better = [](const Glob &candidate, const Glob &current) {
    const bool literal = IsLiteral(candidate.pattern);
    if (literal != IsLiteral(current.pattern)) return literal;
    if (candidate.weight != current.weight) return candidate.weight > current.weight;
    return candidate.pattern.size() > current.pattern.size();
  };
  const std::vector<Glob> globs = ReadGlobs();
  for (const Glob &glob : globs) {
    // Patterns without the cs flag are matched against the lowercased name.
    const std::string &subject = glob.caseSensitive ? name : lowered;
    if (fnmatch(glob.pattern.c_str(), subject.c_str(), 0) != 0) continue;
    // On a tie the earlier glob is kept, so a folder read first wins.
    if (best == nullptr || better(glob, *best)) best = &glob;
  }
  if (best == nullptr) return std::nullopt;
  return best->type;
}

// Text has no NUL and no control characters but the usual white space in its
// first bytes.
std::string TypeByContents(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  char buffer[512];
  file.read(buffer, sizeof buffer);
  // gcount bounds the scan to the bytes actually read, so an empty or unreadable file counts as
  // text/plain.
  for (std::streamsize i = 0; i < file.gcount(); ++i) {
    const auto byte = static_cast<unsigned char>(buffer[i]);
    // ESC is accepted besides tab, newline, carriage return and form feed, so text holding
    // terminal escape sequences still counts as text.
    if (byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t' && byte != '\f' &&
        byte != 0x1B) {
      return "application/octet-stream";
    }
  }
  return "text/plain";
}

}  // namespace

std::string MimeTypeOfFile(const std::string &path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return "inode/directory";
  // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is taken as the
  // name.
  const std::string name = path.substr(path.rfind('/') + 1);
  if (auto byName = TypeByName(name)) return *byName;
  return TypeByContents(path);
}

std::vector<std::string> MimeTypeParents(const std::string &type) {
  // Breadth first, so that nearer kinds come before farther ones.
  std::vector<std::string> kinds{type};
  std::set<std::string> seen{type};
  // kinds grows while it is scanned, so it is walked by index; seen stops cycles and repeats.
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::string prefix = kinds[i] + " ";
    for (const std::string &folder : AllDataDirs()) {
      std::ifstream file(folder + "/mime/subclasses");
      for (std::string line; std::getline(file, line);) {
        // Lines read "type parent". The trailing space in the prefix keeps text/x-c from matching
        // a line for text/x-c++.
        if (!line.starts_with(prefix)) continue;
        std::string parent = line.substr(prefix.size());
        if (seen.insert(parent).second) kinds.push_back(std::move(parent));
      }
    }
  }
  // text/plain comes after every parent from the database, unless the walk already found it.
  if (type.starts_with("text/") && seen.insert("text/plain").second) kinds.push_back("text/plain");
  // The type itself only seeded the walk and is removed from the answer.
  kinds.erase(kinds.begin());
  return kinds;
}

}  // namespace vigil::desktop::xdg
