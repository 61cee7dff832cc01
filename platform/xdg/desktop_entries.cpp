/*
 * Reads .desktop files and turns their Exec keys into argument vectors. ReadDesktopEntry parses
 * only the [Desktop Entry] group, undoing string escapes with UnescapeValue. SplitExec then
 * applies the Exec key's own quoting, and both FixedExecWords and ExpandExec build on its words:
 * the first stops at the first field code, the second replaces codes for one file.
 * ListDesktopFiles walks the applications folders, derives desktop file IDs and keeps the first
 * folder's file for each ID.
 */
#include "platform/xdg/desktop_entries.hpp"

#include "platform/xdg/program_search.hpp"
#include "platform/xdg/xdg_directories.hpp"
#include "platform/files/file_uris.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

namespace vigil::desktop::xdg {
namespace {

// The escapes of string values: \s \n \t \r \\; others are kept as they are,
// for the Exec key's own quoting to read.
std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end is copied as is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      // Unknown escapes keep their backslash, so `\"` survives for SplitExec, while `\\` becomes
      // one backslash.
      default: out += '\\'; out += value[i]; break;
    }
  }
  return out;
}

// quoted is set when any part of the word was in quotes, and then no field code of the word is
// expanded, even outside the quotes.
struct Word {
  std::string text;
  bool quoted = false;
};

// Splits the Exec value: blanks separate words; inside double quotes a
// backslash escapes ", `, $ and \. Nothing for an unterminated quote.
std::optional<std::vector<Word>> SplitExec(const std::string &exec) {
  std::vector<Word> words;
  // An empty optional, not an empty word, means "between words": runs of blanks add nothing, while
  // `""` adds one empty quoted word.
  std::optional<Word> current;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (current) words.push_back(std::move(*current));
      current.reset();
      continue;
    }
    if (!current) current = Word{};
    if (c != '"') {
      current->text += c;
      continue;
    }
    current->quoted = true;
    // Blanks inside quotes are part of the word; a backslash before any other character is kept
    // with it.
    for (++i;; ++i) {
      if (i >= exec.size()) return std::nullopt;
      if (exec[i] == '"') break;
      if (exec[i] == '\\' && i + 1 < exec.size() &&
          std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
        ++i;
      }
      current->text += exec[i];
    }
  }
  if (current) words.push_back(std::move(*current));
  return words;
}

}  // namespace

// Empty items are skipped: "a;;b;" gives {a, b}, and "" gives none.
std::vector<std::string> SplitStringList(const std::string &value) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < value.size()) {
    size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    if (end > start) items.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

std::optional<DesktopEntry> ReadDesktopEntry(const std::string &path) {
  std::ifstream file(path);
  // An unopenable file gives nothing, as does a readable one without the group.
  if (!file) return std::nullopt;
  DesktopEntry entry;
  entry.path = path;
  bool inGroup = false;
  bool found = false;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Only this exact header line opens the group; a later group closes it, and a key repeated
      // within the group keeps its last value.
      inGroup = line == "[Desktop Entry]";
      found |= inGroup;
      continue;
    }
    const size_t equals = line.find('=');
    if (!inGroup || equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    size_t valueStart = equals + 1;
    while (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
    const std::string value = UnescapeValue(std::string_view(line).substr(valueStart));
    if (key == "Type") entry.type = value;
    else if (key == "Name") entry.name = value;
    else if (key == "Icon") entry.icon = value;
    else if (key == "Exec") entry.exec = value;
    else if (key == "TryExec") entry.tryExec = value;
    else if (key == "Path") entry.workingDirectory = value;
    else if (key == "Hidden") entry.hidden = value == "true";
    else if (key == "MimeType") entry.mimeTypes = SplitStringList(value);
  }
  if (!found) return std::nullopt;
  return entry;
}

DesktopFiles ListDesktopFiles() {
  DesktopFiles list;
  // Shared across folders, so an ID found in an earlier folder shadows the same ID in later ones.
  std::set<std::string> seen;
  for (const std::string &folder : AllDataDirs()) {
    const std::filesystem::path applications = folder + "/applications";
    // Each applications folder is recorded even when missing; its subfolders are added as they are
    // met.
    list.folders.push_back(applications);
    std::error_code error;
    std::vector<DesktopFile> found;
    for (std::filesystem::recursive_directory_iterator it(applications, error), end;
         !error && it != end; it.increment(error)) {
      if (it->is_directory(error)) list.folders.push_back(it->path());
      if (it->path().extension() != ".desktop") continue;
      std::string id = it->path().lexically_relative(applications).string();
      // For example applications/vendor/tool.desktop gets the ID "vendor-tool.desktop".
      std::replace(id.begin(), id.end(), '/', '-');
      found.push_back({std::move(id), it->path()});
    }
    // Sorting by ID makes the order within a folder independent of the directory listing.
    std::sort(found.begin(), found.end(),
              [](const DesktopFile &a, const DesktopFile &b) { return a.id < b.id; });
    for (DesktopFile &file : found) {
      if (seen.insert(file.id).second) list.files.push_back(std::move(file));
    }
  }
  return list;
}

bool IsLaunchable(const DesktopEntry &entry) {
  // A TryExec program must be found by FindProgram; an empty TryExec is not checked.
  return entry.type == "Application" && !entry.hidden && !entry.exec.empty() &&
         (entry.tryExec.empty() || FindProgram(entry.tryExec).has_value());
}

std::optional<std::vector<std::string>> FixedExecWords(const DesktopEntry &entry) {
  const auto words = SplitExec(entry.exec);
  if (!words) return std::nullopt;
  std::vector<std::string> fixed;
  for (const Word &word : *words) {
    // Field codes are not expanded inside quotes; %% is a plain percent sign.
    std::string text;
    bool fieldCode = false;
    // The word holding the first field code and every later word are dropped: "app --new %U" gives
    // {"app", "--new"}.
    for (size_t i = 0; i < word.text.size() && !fieldCode; ++i) {
      if (!word.quoted && word.text[i] == '%' && i + 1 < word.text.size()) {
        // "%%" yields one '%' because the second one is appended below; a trailing lone '%' is
        // kept.
        fieldCode = word.text[++i] != '%';
      }
      text += word.text[i];
    }
    if (fieldCode) break;
    fixed.push_back(word.quoted ? word.text : std::move(text));
  }
  // Nothing when no word precedes the first code or the program word is empty.
  if (fixed.empty() || fixed.front().empty()) return std::nullopt;
  return fixed;
}

std::optional<std::vector<std::string>> ExpandExec(const DesktopEntry &entry,
                                                   const std::string &filePath) {
  const auto words = SplitExec(entry.exec);
  if (!words || words->empty()) return std::nullopt;
  std::vector<std::string> arguments;
  bool namedFile = false;
  for (const Word &word : *words) {
    // Field codes are not expanded inside quotes.
    if (word.quoted) {
      arguments.push_back(word.text);
      continue;
    }
    // %i only counts as a whole word, and becomes two arguments or none.
    if (word.text == "%i") {
      if (!entry.icon.empty()) {
        arguments.push_back("--icon");
        arguments.push_back(entry.icon);
      }
      continue;
    }
    std::string argument;
    bool dropped = false;
    for (size_t i = 0; i < word.text.size(); ++i) {
      // A '%' that ends the word is copied literally.
      if (word.text[i] != '%' || i + 1 == word.text.size()) {
        argument += word.text[i];
        continue;
      }
      switch (word.text[++i]) {
        case 'f': case 'F': argument += filePath; namedFile = true; break;
        case 'u': case 'U': argument += files::FileUriFromPath(filePath); namedFile = true; break;
        case 'c': argument += entry.name; break;
        case 'k': argument += entry.path; break;
        case '%': argument += '%'; break;
        default:  // deprecated and unknown codes stand for nothing
          // A word that is only a deprecated code such as "%d" disappears; inside a longer word
          // only the code is removed: "x%dy" gives "xy".
          dropped = word.text.size() == 2;
          break;
      }
    }
    if (!(dropped && argument.empty())) arguments.push_back(std::move(argument));
  }
  // For example Exec "true" gives {"true", path}.
  if (!namedFile) arguments.push_back(filePath);
  // An empty program word, such as from `""`, makes the command unusable.
  if (arguments.empty() || arguments.front().empty()) return std::nullopt;
  return arguments;
}

}  // namespace vigil::desktop::xdg
