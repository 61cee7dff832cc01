/*
 * Makes the file first, then writes the empty map through its opened resource fork; a write error
 * outranks a close error.
 */
#include "lib/files/resource_files.hpp"

#include "platform/files/apple_double.hpp"
#include "platform/files/fork_io.h"
#include "platform/files/item_changes.h"
#include "platform/files/item_creation.h"

#include <vector>

namespace vigil::files {

// Creates a file whose resource fork holds the empty resource map.
OSErr CreateResourceFile(const FSSpec *file, OSType creator, OSType type) {
  if (const OSErr error = FSpCreate(file, creator, type, smCurrentScript); error != noErr) {
    return error;
  }
  const std::vector<uint8_t> map = vigil::files::EmptyResourceFork();
  SInt16 fork = 0;
  OSErr result = FSpOpenRF(file, fsRdWrPerm, &fork);
  if (result == noErr) {
    auto count = static_cast<SInt32>(map.size());
    result = FSWrite(fork, &count, map.data());
    const OSErr closed = FSClose(fork);
    if (result == noErr) result = closed;
  }
  // Reached only after FSpCreate succeeded, so a file that already held the name is never deleted.
  if (result != noErr) FSpDelete(file);
  return result;
}

}  // namespace vigil::files
