/*
 * Reads and saves settings documents. ReadWholeFile loads a file's bytes, refusing anything that
 * is not a regular file or is over a size cap. Document turns those bytes into its contents and
 * back, writing through an atomic file replacement. The file name and edited flag change only
 * after a read or write succeeds, so a failed save leaves the document as it was.
 */
#include "platform/desktop/document.hpp"

#include "platform/desktop/atomic_file.hpp"
#include "platform/desktop/localized_strings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vigil::desktop {
namespace {

// A settings document is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxDocumentBytes = 16 * 1024 * 1024;

// Shared by every Document in the process; each constructor takes the next number, starting at 1.
std::atomic<int> untitledCount{0};

std::string Quoted(const std::string &path) { return "\"" + path + "\""; }

}  // namespace

// Answers nothing on success or a message for the user on failure; contents is replaced only on
// success, so any error leaves the caller's vector untouched.
std::optional<std::string> ReadWholeFile(const std::string &path, std::vector<std::uint8_t> *contents,
                                         std::size_t maxBytes) {
  // Opening without blocking: a FIFO would otherwise wait for a writer, and a
  // terminal must not become the controlling one. Its type is then checked.
  const std::string notRegular = "cannot read " + Quoted(path) + ": not a regular file";
  struct stat status {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all (ENXIO): it is still named for what it is.
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return notRegular;
    return "cannot open " + Quoted(path) + ": " + std::strerror(error);
  }
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    close(fd);
    return "cannot read " + Quoted(path) + ": " + std::strerror(error);
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    return notRegular;
  }
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[65536];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      return "cannot read " + Quoted(path) + ": " + std::strerror(error);
    }
    if (got == 0) break;
    // Checked before appending: with maxBytes 100, a 101-byte file is refused though it arrives in
    // one 65536-byte read.
    if (data.size() + static_cast<std::size_t>(got) > maxBytes) {
      close(fd);
      return Quoted(path) + " is too large to be a settings document";
    }
    data.insert(data.end(), buffer, buffer + got);
  }
  close(fd);
  *contents = std::move(data);
  return std::nullopt;
}

Document::Document() : untitledNumber_(++untitledCount) {}

std::string Document::displayName() const {
  if (fileName_.empty()) {
    // The first untitled document is plain Untitled; later ones carry their number, as in Untitled
    // 2.
    if (untitledNumber_ == 1) return LocalizedString("Untitled");
    return FormatWithInteger(LocalizedString("Untitled %d"), untitledNumber_);
  }
  std::filesystem::path name = std::filesystem::path(fileName_).filename();
  // Only kExtension is dropped; a name with any other extension is shown whole.
  if (name.extension() == kExtension) name.replace_extension();
  return name.string();
}

std::optional<std::string> Document::readFromFile(const std::string &path) {
  std::vector<std::uint8_t> data;
  if (auto error = ReadWholeFile(path, &data, kMaxDocumentBytes)) return error;
  // On bytes that do not load, the name and edited flag stay as they were.
  if (!loadDataRepresentation(data, kTypeName)) return Quoted(path) + " is not a settings document";
  fileName_ = path;
  edited_ = false;
  return std::nullopt;
}

std::optional<std::string> Document::writeTo(const std::string &path) {
  const std::vector<std::uint8_t> data = dataRepresentationOfType(kTypeName);
  if (auto error = WriteFileAtomically(path, data)) return error->message;
  return std::nullopt;
}

std::optional<std::string> Document::saveDocument() {
  // A document never saved has no name to write to; the caller must use saveDocumentAs.
  if (fileName_.empty()) return "the document has no file yet: save it as a new file";
  auto error = writeTo(fileName_);
  if (!error) edited_ = false;
  return error;
}

std::optional<std::string> Document::saveDocumentAs(const std::string &path) {
  auto error = writeTo(path);
  if (!error) {
    fileName_ = path;
    edited_ = false;
  }
  return error;
}

}  // namespace vigil::desktop
