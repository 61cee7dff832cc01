/*
 * Replaces the stored resource fork of an existing item that is writable and not a folder. While
 * that item's fork is open in the chain it is refused with opWrErr, so an open file's fork is
 * never replaced under it.
 */
#include "platform/resources/resource_fork_store.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/resources/resource_chain.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace vigil::resources {

OSErr StoreResourceFork(const std::string &path, std::span<const uint8_t> fork) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return files::ResultFromErrno(errno);
  if (S_ISDIR(status.st_mode)) return fnfErr;
  if ((status.st_mode & S_IWUSR) == 0) return fLckdErr;
  // Items are matched by device and inode, so another path to an open item is refused too.
  const files::ItemKey key{status.st_dev, status.st_ino};
  if (ResourceState::Get().FileOf(key) != nullptr) return opWrErr;
  return files::UpdateCompanion(path, [fork](files::Companion &companion) {
    companion.resourceFork.assign(fork.begin(), fork.end());
  });
}

}  // namespace vigil::resources
