/*
 * Reads an INI file into memory line by line, answers lookups from those lines, edits them in
 * place and writes them all back. get, set and remove walk the lines the same way: a section
 * header switches the current section, and only "key = value" lines inside it count, so comments,
 * blank lines and other keys pass through save unchanged. save joins the lines with LF and hands
 * them to WriteFileAtomically with mode 0600, refusing a symbolic link.
 */
#include "platform/desktop/preferences.hpp"

#include "platform/desktop/atomic_file.hpp"
#include "platform/xdg/xdg_directories.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <span>

namespace vigil::desktop {
namespace {

// Blanks are space, tab and CR; the CR makes CRLF lines read the same as LF lines. A line of
// blanks only gives empty.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The section a line opens, if it is a section header.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  // "[ mail ]" gives "mail", and "[]" gives an empty name.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return Trim(line.substr(1, line.size() - 2));
}

// The key and value of a "key = value" line (not a comment).
std::optional<std::pair<std::string_view, std::string_view>> EntryOf(std::string_view line) {
  line = Trim(line);
  // '#' and ';' start a comment only as the first character after blanks; inside a value they are
  // kept.
  if (line.empty() || line.front() == '#' || line.front() == ';') return std::nullopt;
  // Splits at the first '=', so "key = a = b" has the value "a = b".
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
}

bool HasLineBreak(std::string_view text) {
  // The explicit length 3 keeps the NUL in the set; a view built from the literal alone would stop
  // before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::string Preferences::DefaultPath() { return xdg::ConfigHome() + "/vigil/vigil.ini"; }

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  std::ifstream file(path_);
  // A missing or unreadable file leaves no lines. getline strips only the LF, so a CRLF file keeps
  // its CRs through save.
  for (std::string line; std::getline(file, line);) lines_.push_back(std::move(line));
  struct stat status {};
  // Stays false when the file could not be opened.
  readableByOthers_ = file.is_open() && stat(path_.c_str(), &status) == 0 &&
                      (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

std::optional<std::string> Preferences::get(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (const std::string &line : lines_) {
    if (const auto name = SectionOf(line)) {
      // Names must match exactly, case included. A header that repeats the section resumes it.
      inSection = *name == section;
    } else if (const auto entry = EntryOf(line); inSection && entry && entry->first == key) {
      // The first matching line wins.
      return std::string(entry->second);
    }
  }
  return std::nullopt;
}

bool Preferences::set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  // Each refused name or value would not come back as itself through SectionOf and EntryOf; for
  // example, a key starting with '#' would read back as a comment.
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
      HasLineBreak(value) || section.find(']') != std::string_view::npos ||
      key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == '#' ||
      key.front() == ';') {
    return false;
  }
  const std::string entry = std::string(key) + " = " + std::string(Trim(value));
  bool inSection = false;
  // Ends up just after the last non-blank line of the section, so a new key goes before the blank
  // lines that separate it from the next section.
  std::optional<size_t> insertAt;  // after the section's last entry
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = SectionOf(lines_[i])) {
      // The search stops at the first header after the first matching section.
      if (inSection) break;
      inSection = *name == section;
      if (inSection) insertAt = i + 1;
    } else if (inSection) {
      const auto existing = EntryOf(lines_[i]);
      if (existing && existing->first == key) {
        lines_[i] = entry;
        return true;
      }
      // Blank lines do not move insertAt, but comments do.
      if (!Trim(lines_[i]).empty()) insertAt = i + 1;
    }
  }
  if (insertAt) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAt), entry);
    return true;
  }
  // A new section is set apart by one blank line, unless the file is empty or already ends with a
  // blank line.
  if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
  lines_.push_back("[" + std::string(section) + "]");
  lines_.push_back(entry);
  return true;
}

void Preferences::remove(std::string_view section, std::string_view key) {
  bool inSection = false;
  // Removes every matching line, in every section with that name.
  std::erase_if(lines_, [&](const std::string &line) {
    if (const auto name = SectionOf(line)) {
      inSection = *name == section;
      return false;
    }
    const auto entry = EntryOf(line);
    return inSection && entry && entry->first == key;
  });
}

bool Preferences::save(std::string *error) const {
  std::string contents;
  // Every line ends with LF, the last one included.
  for (const std::string &line : lines_) contents += line + "\n";
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  std::error_code folderError;
  // create_directories also answers false when the folder already exists, so only the error code
  // marks a failure. A bare file name has no folder and skips this step.
  if (!folder.empty() && !std::filesystem::create_directories(folder, folderError) && folderError) {
    if (error != nullptr) {
      *error = "could not save \"" + path_ + "\": cannot create its folder: " + folderError.message();
    }
    return false;
  }
  const std::span bytes(reinterpret_cast<const std::uint8_t *>(contents.data()), contents.size());
  const auto failure =
      WriteFileAtomically(path_, bytes, {.permissions = 0600, .refuseSymbolicLink = true});
  if (failure && error != nullptr) *error = failure->message;
  return !failure;
}

}  // namespace vigil::desktop
