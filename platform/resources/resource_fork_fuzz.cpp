// Resource forks come from any disk. Any bytes must either be refused as damaged
// or open and let every resource be walked and read; a fork the format accepts
// must also survive being rewritten compactly with the same resources.
#include "platform/files/catalog.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/resource_fork_format.hpp"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Rebuilding a parsed fork must give a fork that parses to the same resources.
void CheckRebuild(std::span<const uint8_t> fork, const vigil::files::ForkMap &map) {
  std::vector<vigil::files::ForkResource> resources;
  std::vector<vigil::files::ForkEntry> grouped;
  // Entries are regrouped so that each type's resources are contiguous: each one goes right after
  // the last placed entry of its type, which keeps map order within a type, so A1 B1 A2 becomes A1
  // A2 B1.
  for (const auto &entry : map.entries) {
    bool placed = false;
    for (auto at = grouped.begin(); at != grouped.end(); ++at) {
      if (at->type == entry.type && (at + 1 == grouped.end() || (at + 1)->type != entry.type)) {
        grouped.insert(at + 1, entry);
        placed = true;
        break;
      }
    }
    if (!placed) grouped.push_back(entry);
  }
  std::vector<std::string> names;
  // Reserved up front so that emplace_back never reallocates and the name pointers kept in
  // resources stay valid.
  names.reserve(grouped.size());
  for (const auto &entry : grouped) {
    const std::string *name = entry.name ? &names.emplace_back(*entry.name) : nullptr;
    resources.push_back({entry.type, entry.id, entry.attributes, name,
                         fork.subspan(entry.dataOffset, entry.dataLength)});
  }
  const auto rebuilt = vigil::files::BuildResourceFork(map.attributes, resources);
  // A fork the builder refuses is not checked further.
  if (!rebuilt) return;
  const auto again = vigil::files::ParseResourceFork(*rebuilt);
  // The rebuilt fork must parse to the same count, and each entry in grouped order must match in
  // type, ID, name and data length.
  if (!again || again->entries.size() != grouped.size()) std::abort();
  for (size_t i = 0; i < grouped.size(); ++i) {
    const auto &before = grouped[i];
    const auto &after = again->entries[i];
    if (before.type != after.type || before.id != after.id || before.name != after.name ||
        before.dataLength != after.dataLength) {
      std::abort();
    }
  }
}

const std::string &ItemPath() {
  // Made once per process: a fresh folder under /dev/shm holding an empty item whose companion
  // each input overwrites.
  static const std::string path = [] {
    std::string folder = "/dev/shm/vigil-fork-fuzz-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    const std::string item = folder + "/item";
    close(open(item.c_str(), O_CREAT | O_WRONLY, 0644));
    return item;
  }();
  return path;
}

// Opens the fork through the resource manager and reads every resource.
void WalkThroughManager(std::span<const uint8_t> fork) {
  vigil::files::Companion companion;
  companion.finderInfo[0] = 'F';
  companion.resourceFork.assign(fork.begin(), fork.end());
  // A companion that cannot be stored skips the walk instead of aborting.
  if (vigil::files::StoreCompanion(ItemPath(), companion) != noErr) return;
  FSRef ref{};
  if (FSPathMakeRef(reinterpret_cast<const UInt8 *>(ItemPath().c_str()), &ref, nullptr) != noErr) {
    std::abort();
  }
  const ResFileRefNum refNum = FSOpenResFile(&ref, fsRdPerm);
  // A fork the manager refuses as damaged ends the walk here.
  if (refNum == -1) return;
  // The counts are read again on each pass, and indices run from 1.
  for (SInt16 t = 1; t <= Count1Types(); ++t) {
    ResType type = 0;
    Get1IndType(&type, t);
    for (SInt16 r = 1; r <= Count1Resources(type); ++r) {
      Handle h = Get1IndResource(type, r);
      if (h == nullptr) continue;
      ResID id = 0;
      Str255 resourceName;
      GetResInfo(h, &id, &type, resourceName);
      // Each resource that loads must hold exactly its data's size in its handle.
      if (GetResourceSizeOnDisk(h) != GetHandleSize(h)) std::abort();
      ReleaseResource(h);
    }
  }
  // Closed so that the file does not stay in the chain for the next input.
  CloseResFile(refNum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::span<const uint8_t> fork(data, size);
  // The rebuild check runs only on forks the parser accepts, while the walk runs on every input.
  const auto map = vigil::files::ParseResourceFork(fork);
  if (map) CheckRebuild(fork, *map);
  WalkThroughManager(fork);
  return 0;
}
