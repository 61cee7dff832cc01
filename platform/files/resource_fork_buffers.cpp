/*
 * Keeps one ResourceForkBytes per item for all its openings, found by (device, inode) through weak
 * pointers. The registry therefore never keeps bytes alive once the last opening lets go of them.
 */
#include "platform/files/resource_fork_buffers.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"

#include <map>
#include <utility>

namespace vigil::files {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<ResourceForkBytes>> forks;
};

Registry &TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

OSErr ShareResourceFork(const std::string &itemPath, ItemKey key,
                        std::shared_ptr<ResourceForkBytes> *bytes) {
  Registry &registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Expired entries are purged on every call, so the map does not grow with every item ever
  // opened.
  std::erase_if(registry.forks, [](const auto &entry) { return entry.second.expired(); });
  auto &slot = registry.forks[{key.device, key.inode}];
  if (auto shared = slot.lock()) {
    *bytes = std::move(shared);
    return noErr;
  }
  CompanionFile file = ReadCompanion(itemPath);
  // operator[] has already made an empty weak entry, and the purge at the start of the next call
  // removes it.
  if (file.state == CompanionFile::kDamaged) return ioErr;  // the empty slot goes next time
  auto shared = std::make_shared<ResourceForkBytes>();
  shared->bytes = std::move(file.companion.resourceFork);
  slot = shared;
  *bytes = std::move(shared);
  return noErr;
}

OSErr FlushResourceFork(const std::string &itemPath, ResourceForkBytes &bytes) {
  std::lock_guard lock(bytes.mutex);
  // Clean bytes cause no rewrite. dirty is cleared only on success, so a failed flush writes again
  // next time.
  if (!bytes.dirty) return noErr;
  const OSErr result =
      UpdateCompanion(itemPath, [&](Companion &companion) { companion.resourceFork = bytes.bytes; });
  if (result == noErr) bytes.dirty = false;
  return result;
}

}  // namespace vigil::files
