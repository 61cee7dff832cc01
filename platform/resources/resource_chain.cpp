#include "platform/resources/resource_chain.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/errno_result.hpp"
#include "platform/files/open_fork_table.hpp"
#include "platform/memory/handles.h"
#include "platform/resources/stored_forks.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace vigil::resources {
namespace {

using files::ForkResource;

// The bytes a handle holds now.
std::span<const uint8_t> HandleBytes(Handle h) {
  const Size size = GetHandleSize(h);
  if (size <= 0 || *h == nullptr) return {};
  return {reinterpret_cast<const uint8_t *>(*h), static_cast<size_t>(size)};
}

void MarkAsResource(Handle h, bool resource) {
  const auto state = static_cast<UInt8>(HGetState(h));
  HSetState(h, static_cast<SInt8>(resource ? state | kHandleStateResource
                                           : state & ~kHandleStateResource));
}

}  // namespace

std::span<const uint8_t> Resource::StoredData() const {
  if (pending) return *pending;
  if (added) return {};
  return std::span<const uint8_t>(file->stored).subspan(storedOffset, storedLength);
}

std::span<const uint8_t> Resource::Data() const {
  if (loaded && Changed()) return HandleBytes(handle);
  return StoredData();
}

void Resource::KeepChangedData() {
  if (!loaded || !Changed()) return;
  const std::span<const uint8_t> bytes = HandleBytes(handle);
  pending.emplace(bytes.begin(), bytes.end());
  attributes &= ~files::kResourceChanged;
}

TypeGroup *ResourceFile::Group(ResType type) {
  for (TypeGroup &group : types) {
    if (group.type == type) return &group;
  }
  return nullptr;
}

namespace {

uint64_t IndexKey(ResType type, SInt16 id) { return uint64_t{type} << 16 | static_cast<UInt16>(id); }

}  // namespace

Resource *ResourceFile::Find(ResType type, SInt16 id) {
  if (index_.empty()) {
    for (const TypeGroup &group : types) {
      for (const auto &resource : group.resources) {
        index_.emplace_back(IndexKey(resource->type, resource->id), resource.get());
      }
    }
    std::sort(index_.begin(), index_.end());
  }
  const uint64_t key = IndexKey(type, id);
  const auto found = std::lower_bound(index_.begin(), index_.end(),
                                      std::pair<uint64_t, Resource *>(key, nullptr));
  return found != index_.end() && found->first == key ? found->second : nullptr;
}

ResourceState &ResourceState::Get() {
  static ResourceState state;
  return state;
}

ResourceFile *ResourceState::File(SInt16 refNum) {
  for (auto &file : chain) {
    if (file->refNum == refNum) return file.get();
  }
  return nullptr;
}

std::vector<ResourceFile *> ResourceState::SearchOrder() {
  std::vector<ResourceFile *> files;
  bool started = false;
  for (auto &file : chain) {
    started = started || file->refNum == current;
    if (started) files.push_back(file.get());
  }
  return files;
}

Resource *ResourceState::Owner(Handle h) {
  Resource **found = owners_.Find(h);
  if (found == nullptr) return nullptr;
  // A handle disposed of by its holder may come back as another block.
  if ((HGetState(h) & kHandleStateResource) == 0) {
    (*found)->handle = nullptr;
    (*found)->loaded = false;
    owners_.Remove(h);
    return nullptr;
  }
  return *found;
}

OSErr ResourceState::Attach(Resource &resource, bool loadData) {
  const std::span<const uint8_t> data = resource.StoredData();
  Handle h = NewHandle(loadData ? static_cast<Size>(data.size()) : 0);
  if (h == nullptr) return MemError() != noErr ? MemError() : OSErr(memFullErr);
  if (loadData && !data.empty()) std::memcpy(*h, data.data(), data.size());
  Claim(resource, h, true);
  resource.loaded = loadData;
  return noErr;
}

void ResourceState::Claim(Resource &resource, Handle h, bool fresh) {
  // A block its holder disposed of behind our back may come back as this one:
  // the resource that had it must not dispose of it again.
  if (Resource **previous = owners_.Find(h)) {
    (*previous)->handle = nullptr;
    (*previous)->loaded = false;
    *previous = &resource;
  } else {
    owners_.Add(h, &resource);
  }
  removed_.Remove(h);
  if (fresh) {
    HSetState(h, kHandleStateResource);
  } else {
    MarkAsResource(h, true);
  }
  resource.handle = h;
}

OSErr ResourceState::LoadData(Resource &resource) {
  if (resource.loaded) return noErr;
  const std::span<const uint8_t> data = resource.StoredData();
  SetHandleSize(resource.handle, static_cast<Size>(data.size()));
  if (const OSErr error = MemError(); error != noErr) return error;
  if (!data.empty()) std::memcpy(*resource.handle, data.data(), data.size());
  resource.loaded = true;
  return noErr;
}

void ResourceState::Adopt(Resource &resource, Handle h) {
  Claim(resource, h, false);
  resource.loaded = true;
}

void ResourceState::KeepRemoved(Resource &resource) {
  if (resource.handle == nullptr) return;
  owners_.Remove(resource.handle);
  if (removed_.Find(resource.handle) == nullptr) removed_.Add(resource.handle, true);
  resource.handle = nullptr;
}

void ResourceState::Dispose(Resource &resource) {
  if (resource.handle == nullptr) return;
  owners_.Remove(resource.handle);
  DisposeHandle(resource.handle);
  resource.handle = nullptr;
  resource.loaded = false;
}

void ResourceState::Forget(Resource &resource) {
  if (resource.handle == nullptr) return;
  owners_.Remove(resource.handle);
  MarkAsResource(resource.handle, false);
  resource.handle = nullptr;
  resource.loaded = false;
}

bool ResourceState::TakeRemoved(Handle h) {
  if (removed_.Find(h) == nullptr) return false;
  removed_.Remove(h);
  return (HGetState(h) & kHandleStateResource) != 0;
}

OSErr ResourceState::Open(const std::string &path, bool writable, SInt16 *refNum) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return files::ResultFromErrno(errno);
  if (S_ISDIR(status.st_mode)) return fnfErr;
  const files::ItemKey key{status.st_dev, status.st_ino};
  for (auto &open : chain) {
    if (open->key == key) {
      ++open->opens;
      open->writable = open->writable || writable;
      current = *refNum = open->refNum;
      return noErr;
    }
  }

  auto file = std::make_unique<ResourceFile>();
  file->path = path;
  file->key = key;
  file->writable = writable;
  if (const OSErr error = ReadStoredFork(path, &file->stored); error != noErr) return error;
  if (!file->stored.empty()) {
    auto map = files::ParseResourceFork(file->stored);
    if (!map) return mapReadErr;
    file->mapAttributes = map->attributes & ~files::kForkChanged;
    for (files::ForkEntry &entry : map->entries) {
      TypeGroup *group = file->Group(entry.type);
      if (group == nullptr) group = &file->types.emplace_back(TypeGroup{entry.type, {}});
      auto resource = std::make_unique<Resource>();
      resource->file = file.get();
      resource->type = entry.type;
      resource->id = entry.id;
      resource->attributes = entry.attributes & ~files::kResourceChanged;
      resource->name = std::move(entry.name);
      resource->storedOffset = entry.dataOffset;
      resource->storedLength = entry.dataLength;
      group->resources.push_back(std::move(resource));
    }
  }
  const auto number = files::AddOpenFork(
      files::OpenFork{.fd = -1, .key = key, .path = path, .writable = writable});
  if (!number) return tmfoErr;
  file->refNum = *number;
  chain.insert(chain.begin(), std::move(file));
  current = *refNum = *number;
  return noErr;
}

OSErr ResourceState::Update(ResourceFile &file) {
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
  file.stored = std::move(*fork);
  UInt32 at = files::kForkDataStart;
  auto written = resources.begin();
  for (const TypeGroup &group : file.types) {
    for (const auto &resource : group.resources) {
      const auto length = static_cast<UInt32>((written++)->data.size());
      resource->storedOffset = at + 4;
      resource->storedLength = length;
      at += 4 + length;
      resource->pending.reset();
      resource->added = false;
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
  if (--file.opens > 0) return noErr;
  const OSErr error = Update(file);
  for (TypeGroup &group : file.types) {
    for (auto &resource : group.resources) Dispose(*resource);
  }
  files::RemoveOpenFork(refNum);
  const auto next = chain.erase(found);
  if (current == refNum) {
    current = next != chain.end() ? (*next)->refNum : chain.empty() ? 0 : chain.front()->refNum;
  }
  return error;
}

std::optional<std::string> NameOf(const unsigned char *pascal) {
  if (pascal == nullptr || pascal[0] == 0) return std::nullopt;
  return std::string(reinterpret_cast<const char *>(pascal) + 1, pascal[0]);
}

}  // namespace vigil::resources
