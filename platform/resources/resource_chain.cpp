/*
 * Keeps the open resource files as a chain, newest first, each holding its resources grouped by
 * type in map order and indexed by type and id. A resource's data comes from its file's stored
 * fork bytes, from a pending copy, or from a handle it holds. Holding is recorded as the Memory
 * Manager's owner mark, and PassHandle changes it only when the expected holder still has it.
 * Handles therefore move between a resource, no owner, and the shared holder of removed resources,
 * without touching a handle that was already disposed of or handed on. Update rebuilds the whole
 * fork from each resource's current data and rewrites every offset; Close updates the file, then
 * disposes of the handles its resources still hold.
 */
#include "platform/resources/resource_chain.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/open_fork_table.hpp"
#include "platform/memory/handles.h"
#include "platform/memory/memory_state.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace vigil::resources {
namespace {

using files::ForkResource;

// The bytes a handle holds now.
std::span<const uint8_t> HandleBytes(Handle h) {
  const Size size = GetHandleSize(h);
  // An empty or purged handle yields no bytes.
  if (size <= 0 || *h == nullptr) return {};
  return {reinterpret_cast<const uint8_t *>(*h), static_cast<size_t>(size)};
}

// The holder of removed resources' handles, which releasing disposes of.
const char kRemoved = 0;
// The address of a private byte serves as a holder that no Resource can share; Owner maps it to
// null.
void *const gRemoved = const_cast<char *>(&kRemoved);

}  // namespace

bool Resource::HoldsHandle() const {
  // The handle field alone is not enough, because its holder may have disposed of it or passed it
  // on; only the owner mark tells.
  return handle != nullptr && platform::memory::HandleOwner(handle) == this;
}

std::span<const uint8_t> Resource::StoredData() const {
  // A pending copy takes precedence over the stored fork bytes.
  if (pending) return *pending;
  // The offset and length must lie within stored; Update rewrites both each time it replaces
  // stored.
  return std::span<const uint8_t>(file->stored).subspan(storedOffset, storedLength);
}

std::span<const uint8_t> Resource::Data() const {
  // Only a loaded, changed handle that this resource still holds has newer bytes than the stored
  // or pending ones.
  if (loaded && Changed() && HoldsHandle()) return HandleBytes(handle);
  return StoredData();
}

void Resource::KeepChangedData() {
  if (!loaded || !Changed() || !HoldsHandle()) return;
  const std::span<const uint8_t> bytes = HandleBytes(handle);
  // The copy is taken now, while the handle still exists; the release that follows disposes of it.
  pending = std::make_unique<std::vector<uint8_t>>(bytes.begin(), bytes.end());
  attributes &= ~files::kResourceChanged;
}

std::span<Resource> ResourceRecords::MakeBlock(size_t count) {
  // Every record is assigned before use: no zeroing ahead of the constructors.
  blocks_.push_back(std::make_unique_for_overwrite<Resource[]>(count));
  // Each block is its own allocation, so adding blocks never moves a record, and the Resource
  // pointers held in groups and the index stay valid.
  return {blocks_.back().get(), count};
}

Resource &ResourceRecords::Make() {
  // Freed records are reused last-freed first; a single-record block is made only when none are
  // free.
  if (free_.empty()) return MakeBlock(1).front();
  Resource *reused = free_.back();
  free_.pop_back();
  return *reused;
}

void ResourceRecords::Free(Resource &resource) {
  // Resetting drops the name and any pending copy, so a reused record starts empty.
  resource = Resource{};
  free_.push_back(&resource);
}

TypeGroup *ResourceFile::Group(ResType type) {
  for (TypeGroup &group : types) {
    if (group.type == type) return &group;
  }
  return nullptr;
}

// Sized once for every resource of every group, then filled.
void ResourceFile::BuildIndex() {
  size_t count = 0;
  for (const TypeGroup &group : types) count += group.resources.size();
  index_.Reserve(count);
  for (const TypeGroup &group : types) {
    for (Resource *resource : group.resources) AddToIndex(*resource);
  }
}

void ResourceFile::TakeMap(const files::ForkMap &map) {
  // A freshly read map is unchanged, so its changed bit is cleared, and so is each resource's
  // below.
  mapAttributes = map.attributes & ~files::kForkChanged;
  // Every record of the map comes from one block of exactly the map's entry count.
  const std::span<Resource> made = records.MakeBlock(map.entries.size());
  auto record = made.begin();
  index_.Reserve(map.entries.size());
  TypeGroup *group = nullptr;
  for (auto entry = map.entries.begin(); entry != map.entries.end(); ++entry) {
    // The map lists a type's resources together: most entries join the last
    // group, and a group gets room for its whole run at once.
    if (group == nullptr || group->type != entry->type) {
      // A type that appears again after another type finds its existing group and appends to it.
      // For example, TEXT, TEXT, STR# reserves 2 in the TEXT group and 1 in STR#.
      group = Group(entry->type);
      if (group == nullptr) group = &types.emplace_back(TypeGroup{entry->type, {}});
      const auto run = std::find_if(entry, map.entries.end(), [type = entry->type](const auto &next) {
        return next.type != type;
      });
      group->resources.reserve(group->resources.size() + static_cast<size_t>(run - entry));
    }
    Resource &resource = *record++;
    resource.file = this;
    resource.type = entry->type;
    resource.id = entry->id;
    resource.attributes = entry->attributes & ~files::kResourceChanged;
    if (entry->name) resource.name.emplace(*entry->name);
    resource.storedOffset = entry->dataOffset;
    resource.storedLength = entry->dataLength;
    group->resources.push_back(&resource);
    AddToIndex(resource);
  }
}

Resource *ResourceFile::Find(ResType type, SInt16 id) {
  // The index is built on the first lookup if the map did not fill it.
  if (index_.Empty()) BuildIndex();
  Resource **found = index_.Find(IndexKey(type, id));
  return found != nullptr ? *found : nullptr;
}

std::span<const std::unique_ptr<ResourceFile>> ResourceState::Searched(bool wholeChain) {
  // The search starts at the current file. Nothing is searched when the current refNum is not in
  // the chain.
  const auto from = std::find_if(chain.begin(), chain.end(),
                                 [this](const auto &file) { return file->refNum == current; });
  if (from == chain.end()) return {};
  const std::span<const std::unique_ptr<ResourceFile>> files(from, chain.end());
  // Either the current file and every older file behind it, or the current file alone.
  return wholeChain ? files : files.first(1);
}

Resource *ResourceState::Owner(Handle h) {
  void *owner = platform::memory::HandleOwner(h);
  // A handle held as removed belongs to no resource, so callers see null.
  return owner != gRemoved ? static_cast<Resource *>(owner) : nullptr;
}

OSErr ResourceState::Attach(Resource &resource, bool loadData) {
  // The handle is made marked as the resource's, and filled, in one step.
  Handle h = platform::memory::NewHandleHolding(
      loadData ? resource.StoredData() : std::span<const uint8_t>(), &resource);
  // Falls back to memFullErr when MemError does not say what failed.
  if (h == nullptr) return MemError() != noErr ? MemError() : OSErr(memFullErr);
  resource.handle = h;
  // Without its data the handle is empty, and LoadData fills it later.
  resource.loaded = loadData;
  return noErr;
}

OSErr ResourceState::LoadData(Resource &resource) {
  if (resource.loaded) return noErr;
  const std::span<const uint8_t> data = resource.StoredData();
  SetHandleSize(resource.handle, static_cast<Size>(data.size()));
  // On failure, loaded stays false, so a later call tries again.
  if (const OSErr error = MemError(); error != noErr) return error;
  if (!data.empty()) std::memcpy(*resource.handle, data.data(), data.size());
  resource.loaded = true;
  return noErr;
}

void ResourceState::Adopt(Resource &resource, Handle h) {
  // A removed resource's handle, not yet released, may become another resource.
  if (!platform::memory::PassHandle(h, nullptr, &resource)) {
    platform::memory::PassHandle(h, gRemoved, &resource);
  }
  resource.handle = h;
  resource.loaded = true;
}

void ResourceState::KeepRemoved(Resource &resource) {
  if (resource.handle == nullptr) return;
  // Held as removed, the handle stays alive until it is released, and the resource no longer
  // points at it.
  platform::memory::PassHandle(resource.handle, &resource, gRemoved);
  resource.handle = nullptr;
  resource.loaded = false;
}

void ResourceState::Dispose(Resource &resource) {
  if (resource.handle == nullptr) return;
  // Only while it is still the resource's: a handle its holder disposed of may
  // have come back as someone else's block.
  platform::memory::DisposeOwnedHandle(resource.handle, &resource);
  // The resource drops the handle whether or not it was still the resource's.
  resource.handle = nullptr;
  resource.loaded = false;
}

namespace {

// Whether releasing a handle is disposing of it and nothing more: a removed
// resource's, or one without changed data to keep.
bool ReleasedAtOnce(const void *owner) {
  // A removed resource's handle is simply disposed of.
  if (owner == gRemoved) return true;
  const auto *resource = static_cast<const Resource *>(owner);
  // Loaded, changed data must be copied out first, so that handle is not disposed of under the
  // lock.
  return !(resource->loaded && resource->Changed());
}

}  // namespace

OSErr ResourceState::Release(Handle h) {
  // The common release is one step: the handle checked and disposed of.
  void *owner = platform::memory::DisposeHandleOfOwner(
      h, [](const void *held) { return ReleasedAtOnce(held); });
  // Ordinary handles and ones this manager does not know have no owner.
  if (owner == nullptr) return resNotFound;
  // A handle held as removed was disposed of under the lock, and there is no resource to update.
  if (owner == gRemoved) return noErr;
  auto &resource = *static_cast<Resource *>(owner);
  // The changed bytes are read from the handle before it goes.
  if (!ReleasedAtOnce(owner)) {
    resource.KeepChangedData();
    Dispose(resource);
    return noErr;
  }
  // Already disposed of: the resource only forgets it.
  resource.handle = nullptr;
  resource.loaded = false;
  return noErr;
}

void ResourceState::Forget(Resource &resource) {
  if (resource.handle == nullptr) return;
  // Gives up the mark and leaves the handle alive as an ordinary one for whoever has it.
  platform::memory::PassHandle(resource.handle, &resource, nullptr);
  resource.handle = nullptr;
  resource.loaded = false;
}

OSErr ResourceState::Open(const std::string &path, const struct stat &located, bool writable,
                          SInt16 *refNum) {
  struct stat status = located;
  // A symbolic link is followed, so the file's identity is that of its target.
  if (S_ISLNK(status.st_mode) && stat(path.c_str(), &status) != 0) {
    return files::ResultFromErrno(errno);
  }
  if (S_ISDIR(status.st_mode)) return fnfErr;
  const files::ItemKey key{status.st_dev, status.st_ino};
  // Files are identified by device and inode, so two paths to one file share a ResourceFile. The
  // open count goes up, and write permission can be gained but never lost.
  if (ResourceFile *open = FileOf(key)) {
    ++open->opens;
    open->writable = open->writable || writable;
    current = *refNum = open->refNum;
    return noErr;
  }

  auto file = std::make_unique<ResourceFile>();
  file->path = path;
  file->key = key;
  file->writable = writable;
  // Each error return before the chain insert frees the half-built file with its unique_ptr.
  if (const OSErr error = ReadStoredFork(path, &file->stored); error != noErr) return error;
  // An empty fork has no map to parse and leaves the file with no resources.
  if (!file->stored.empty()) {
    auto map = files::ParseResourceFork(file->stored);
    if (!map) return mapReadErr;
    file->TakeMap(*map);
  }
  const auto number = files::AddOpenFork(
      files::OpenFork{.fd = -1, .key = key, .path = path, .writable = writable});
  if (!number) return tmfoErr;
  file->refNum = *number;
  // The newest file goes to the front and becomes current.
  chain.insert(chain.begin(), std::move(file));
  current = *refNum = *number;
  return noErr;
}

OSErr ResourceState::Update(ResourceFile &file) {
  // An unchanged file is never rewritten, even when it is open for writing.
  if (!file.changed) return noErr;
  if (!file.writable) return wrPermErr;
  std::vector<ForkResource> resources;
  for (const TypeGroup &group : file.types) {
    for (const auto &resource : group.resources) {
      resources.push_back(ForkResource{resource->type, resource->id, resource->attributes,
                                       resource->name ? &*resource->name : nullptr,
                                       resource->Data()});
    }
  }
  // Bytes from 16 up to kForkDataStart of the old fork are carried into the new one when the old
  // fork is that long.
  const std::span<const uint8_t> reserved =
      file.stored.size() >= files::kForkDataStart
          ? std::span<const uint8_t>(file.stored).subspan(16, files::kForkDataStart - 16)
          : std::span<const uint8_t>();
  auto fork = files::BuildResourceFork(file.mapAttributes, resources, reserved);
  if (!fork) return addResFailed;  // more than the format can hold
  if (const OSErr error = files::UpdateCompanion(
          file.path, [&fork](files::Companion &companion) { companion.resourceFork = *fork; });
      error != noErr) {
    return error;
  }
  // The resources now lie where the compact fork put them, in map order.
  file.stored.assign(fork->begin(), fork->end());
  // Each resource's data follows a 4-byte length. With 5 bytes first, that resource sits at
  // kForkDataStart + 4 and the next at kForkDataStart + 13.
  UInt32 at = files::kForkDataStart;
  auto written = resources.begin();
  for (const TypeGroup &group : file.types) {
    for (const auto &resource : group.resources) {
      // written walks resources in the same group order it was built in, so each length matches
      // its resource.
      const auto length = static_cast<UInt32>((written++)->data.size());
      resource->storedOffset = at + 4;
      resource->storedLength = length;
      at += 4 + length;
      // The new stored bytes now hold this data, so any pending copy is dropped.
      resource->pending.reset();
      resource->attributes &= ~files::kResourceChanged;
    }
  }
  file.changed = false;
  return noErr;
}

OSErr ResourceState::Close(SInt16 refNum) {
  const auto found = std::find_if(chain.begin(), chain.end(),
                                  [refNum](const auto &file) { return file->refNum == refNum; });
  if (found == chain.end()) return resFNotFound;
  ResourceFile &file = **found;
  // Only the last close of a file updates it and lets it go.
  if (--file.opens > 0) return noErr;
  const OSErr error = Update(file);
  for (TypeGroup &group : file.types) {
    for (auto &resource : group.resources) {
      // Dispose skips handles this resource no longer holds.
      Dispose(*resource);
    }
  }
  files::RemoveOpenFork(refNum);
  const auto next = chain.erase(found);
  if (current == refNum) {
    // The next older file becomes current, or else the newest. For example, chain C, B, A with B
    // current becomes A; closing A when it is current falls back to C, and an empty chain gives 0.
    current = next != chain.end() ? (*next)->refNum : chain.empty() ? 0 : chain.front()->refNum;
  }
  // An Update error is still returned after the file is closed.
  return error;
}

std::optional<std::string> NameOf(const unsigned char *pascal) {
  // A null pointer and a zero length both mean no name, so an empty name is never stored.
  if (pascal == nullptr || pascal[0] == 0) return std::nullopt;
  return std::string(reinterpret_cast<const char *>(pascal) + 1, pascal[0]);
}

}  // namespace vigil::resources
