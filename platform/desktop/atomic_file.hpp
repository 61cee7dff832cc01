// Saving a whole file so that it is either the old file or the new one, never a
// mixture, an empty file or nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vigil {

struct FileWriteError {
  int error_number;     // the errno of the step that failed
  std::string message;  // names the file, the step and the reason
};

// What a caller may ask of a write beyond the usual.
struct AtomicWriteOptions {
  // Permissions the file always gets, whatever it had before (a file holding a
  // secret); set on the temporary file before anything is written into it.
  std::optional<unsigned> permissions;
  // Refuse a symbolic link at the path instead of writing its target.
  bool refuseSymbolicLink = false;
};

// Writes contents to a temporary file in the file's folder, flushes it to disk,
// renames it over the file and flushes the folder. On failure the file is as it
// was and the temporary file is gone. A file that exists keeps its permissions
// (and, where the process may set them, its owner and group); a new file gets
// those the umask allows. A symbolic link is kept and its target written (or
// created, when the link points at nothing yet). A file whose owner-write
// permission is off, or that this process may not write, is read-only and is
// not replaced. Temporary files that earlier saves left behind in the folder are
// removed once they are an hour old. Answers nothing on success.
std::optional<FileWriteError> WriteFileAtomically(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> contents,
                                                  const AtomicWriteOptions& options = {});

}  // namespace vigil
