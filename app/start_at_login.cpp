/*
 * Manages XDG autostart entries that start the program headless on one document at login.
 * StartAtLoginEntryPath derives one file per document path in the autostart folder under the
 * config home. StartAtLoginEntry writes the entry's text, quoting program and document for Exec
 * and then escaping them as entry values. EnableStartAtLogin makes the folder and writes the text
 * atomically. DisableStartAtLogin removes the file and counts a missing one as success.
 * StartsAtLogin looks for a regular file, so all three rely on the path being derived the same
 * way.
 */
#include "app/start_at_login.hpp"

#include "platform/core/lexical_path.hpp"
#include "platform/desktop/atomic_file.hpp"
#include "platform/xdg/xdg_directories.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>

namespace vigil::app {
namespace {

// FNV-1a: a short, stable tag that tells apart documents of the same name.
std::uint32_t PathTag(const std::string &path) {
  std::uint32_t hash = 2166136261u;
  // Bytes are taken as unsigned, so bytes above 0x7F hash the same wherever char is signed.
  for (const unsigned char c : path) hash = (hash ^ c) * 16777619u;
  return hash;
}

// One argument of an Exec key: quoted, with the characters the quoting
// reserves escaped, and % doubled (it starts a field code otherwise).
std::string ExecArgument(const std::string &argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    // For example, a"b becomes "a\"b".
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // For example, 50% becomes "50%%".
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + '"';
}

// A value of a desktop entry: backslashes doubled and line breaks written as
// escapes, so that a path of any characters stays on its line.
std::string EntryValue(const std::string &text) {
  std::string value;
  for (const char c : text) {
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\r': value += "\\r"; break;
      case '\t': value += "\\t"; break;
      default: value += c;
    }
  }
  return value;
}

std::string DocumentName(const std::string &document) {
  std::string name = LastPathComponent(document);
  // Only a trailing ".vigil" is dropped: "Notes.vigil" gives "Notes", while "a.vigil.txt" stays as
  // it is.
  if (name.ends_with(".vigil")) name.resize(name.size() - 6);
  return name;
}

}  // namespace

std::string StartAtLoginEntryPath(const std::string &document) {
  std::string name;
  for (const char c : DocumentName(document)) {
    // Every byte outside ASCII letters, digits, '-' and '_' becomes '_'. "My Docs.vigil" gives
    // "My_Docs", and a multibyte UTF-8 character gives several underscores.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  if (name.size() > 40) name.resize(40);
  char tag[9];
  // Eight hex digits plus the terminating NUL fill the nine chars.
  std::snprintf(tag, sizeof tag, "%08x", PathTag(document));
  // The tag keeps "/a/Notes.vigil" and "/b/Notes.vigil" apart, since both give the name "Notes".
  return desktop::xdg::ConfigHome() + "/autostart/vigil-" + name + '-' + tag + ".desktop";
}

std::string StartAtLoginEntry(const std::string &document, const std::string &program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + EntryValue("Vigil: " + DocumentName(document)) + "\n"
         "Comment=" + EntryValue("Watches the folder of " + document) + "\n"
         "Exec=" + EntryValue(ExecArgument(program) + " --headless " + ExecArgument(document)) + "\n"
         "Icon=vigil\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool StartsAtLogin(const std::string &document) {
  std::error_code error;
  // In the error_code form, an unreadable path answers false instead of throwing.
  return std::filesystem::is_regular_file(StartAtLoginEntryPath(document), error);
}

std::optional<std::string> EnableStartAtLogin(const std::string &document, const std::string &program) {
  const std::filesystem::path entry = StartAtLoginEntryPath(document);
  std::error_code error;
  std::filesystem::create_directories(entry.parent_path(), error);
  if (error) return "The folder " + entry.parent_path().string() + " could not be made: " + error.message();
  const std::string text = StartAtLoginEntry(document, program);
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
  if (auto failure = WriteFileAtomically(entry, bytes)) return failure->message;
  return std::nullopt;
}

std::optional<std::string> DisableStartAtLogin(const std::string &document) {
  const std::string entry = StartAtLoginEntryPath(document);
  // A missing entry already means disabled, so only errors other than ENOENT are reported.
  if (std::remove(entry.c_str()) != 0 && errno != ENOENT) {
    return "The file " + entry + " could not be removed: " + std::strerror(errno);
  }
  return std::nullopt;
}

}  // namespace vigil::app
