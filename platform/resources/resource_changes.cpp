// Reading and changing what the map says of a resource, adding and removing
// resources, writing them, and the life of their handles.
#include "platform/resources/resources.h"

#include "platform/memory/handles.h"
#include "platform/resources/resource_chain.hpp"

#include <algorithm>
#include <cstring>

using vigil::resources::NameOf;
using vigil::resources::Resource;
using vigil::resources::ResourceFile;
using vigil::resources::ResourceState;
using vigil::resources::SetResError;

namespace {

// The resource of a handle; null (with `missing` recorded) for any other handle.
Resource *OwnerOr(Handle h, OSErr missing) {
  Resource *resource = ResourceState::Get().Owner(h);
  // Only the failure is recorded here; callers set noErr themselves once their own checks pass, so
  // a later refusal can still replace it.
  if (resource == nullptr) SetResError(missing);
  return resource;
}

// Whether a resource's file may be changed: not when opened read-only.
bool MayChange(const Resource &resource) {
  if (resource.file->writable) return true;
  SetResError(wrPermErr);
  return false;
}

}  // namespace

extern "C" {

void GetResInfo(Handle theResource, ResID *theID, ResType *theType, Str255 name) {
  const Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr) return;
  if (theID != nullptr) *theID = resource->id;
  if (theType != nullptr) *theType = resource->type;
  // The name goes out as a Pascal string, a length byte and then the bytes; an unnamed resource
  // gives a zero length byte.
  if (name != nullptr) {
    const std::string &bytes = resource->name ? *resource->name : std::string();
    name[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(name + 1, bytes.data(), bytes.size());
  }
  SetResError(noErr);
}

void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name) {
  Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr || !MayChange(*resource)) return;
  if (resource->Protected()) {
    SetResError(resAttrErr);
    return;
  }
  // Only another resource holding the new ID is refused: Find may return this same resource, as
  // when only the name is set and the ID stays.
  const Resource *other = resource->file->Find(resource->type, theID);
  if (other != nullptr && other != resource) {
    SetResError(addResFailed);
    return;
  }
  resource->id = theID;
  // A null name keeps the old name; any other replaces it.
  if (name != nullptr) resource->name = NameOf(name);
  resource->file->changed = true;
  // The ID changed, so the index is dropped and rebuilt at the next lookup; otherwise it would
  // still find the resource under its old ID.
  resource->file->IDsChanged();
  SetResError(noErr);
}

ResAttributes GetResAttrs(Handle theResource) {
  const Resource *resource = OwnerOr(theResource, resNotFound);
  // A handle of no resource also gives 0, and only ResError tells it apart from a resource with no
  // attributes.
  if (resource == nullptr) return 0;
  SetResError(noErr);
  return resource->attributes;
}

void SetResAttrs(Handle theResource, ResAttributes attrs) {
  Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr || !MayChange(*resource)) return;
  // Whether the data was changed in memory stays the resource manager's to know.
  const auto attributes = static_cast<UInt8>((attrs & ~resChanged) | (resource->attributes & resChanged));
  // Only a real difference marks the file changed: for example, resChanged passed for an unchanged
  // resource is masked off, and if nothing else differs there is nothing to write.
  if (attributes != resource->attributes) resource->file->changed = true;
  resource->attributes = attributes;
  SetResError(noErr);
}

void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name) {
  ResourceState &state = ResourceState::Get();
  ResourceFile *file = state.CurrentFile();
  if (file == nullptr) {
    SetResError(resFNotFound);
    return;
  }
  // Called for its effect on MemError, which the check below reads to refuse a handle the memory
  // layer rejects.
  GetHandleSize(theData);
  // A handle that already belongs to a resource, or a type and ID the current file already has, is
  // refused before write permission is checked.
  if (theData == nullptr || MemError() != noErr || state.Owner(theData) != nullptr ||
      file->Find(theType, theID) != nullptr) {
    SetResError(addResFailed);
    return;
  }
  if (!file->writable) {
    SetResError(wrPermErr);
    return;
  }
  // Every check comes before the record is made, so a refusal leaves the file untouched.
  Resource &resource = file->records.Make();
  resource.file = file;
  resource.type = theType;
  resource.id = theID;
  // Marked changed so that a write stores the adopted handle's bytes, since the resource has no
  // stored data yet.
  resource.attributes = resChanged;
  resource.name = NameOf(name);
  vigil::resources::TypeGroup *group = file->Group(theType);
  // A type new to the file gets its group at the end of the type list.
  if (group == nullptr) group = &file->types.emplace_back(vigil::resources::TypeGroup{theType, {}});
  state.Adopt(resource, theData);
  group->resources.push_back(&resource);
  file->changed = true;
  // Find returned null above, so this type and ID are new to the file, as Added requires.
  file->Added(resource);
  SetResError(noErr);
}

void RemoveResource(Handle theResource) {
  // Here a handle of no resource gives rmvResFailed, not resNotFound.
  Resource *resource = OwnerOr(theResource, rmvResFailed);
  if (resource == nullptr || !MayChange(*resource)) return;
  if (resource->Protected()) {
    SetResError(rmvResFailed);
    return;
  }
  ResourceFile &file = *resource->file;
  // Done while the record is still whole, before it is freed for reuse below.
  ResourceState::Get().KeepRemoved(*resource);
  auto *group = file.Group(resource->type);
  std::erase(group->resources, resource);
  // A type left with no resources leaves the type list, so type counts and indexed lookups skip
  // it.
  std::erase_if(file.types, [](const auto &kept) { return kept.resources.empty(); });
  // The record goes back to the file's free list and is reused by the next Make.
  file.records.Free(*resource);
  file.changed = true;
  file.IDsChanged();
  SetResError(noErr);
}

void ChangedResource(Handle theResource) {
  Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr || !MayChange(*resource)) return;
  if (resource->Protected()) {
    SetResError(resAttrErr);
    return;
  }
  // The changed data is the handle's, so an unloaded handle is filled first:
  // writing it empty would lose the resource's data.
  if (SetResError(ResourceState::Get().LoadData(*resource)) != noErr) return;
  resource->attributes |= resChanged;
  resource->file->changed = true;
}

void WriteResource(Handle theResource) {
  Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr) return;
  // An unchanged resource writes nothing and the file is not touched.
  if (!resource->Changed()) {
    SetResError(noErr);
    return;
  }
  // The whole file is updated, so the file's other changes are written too.
  SetResError(ResourceState::Get().Update(*resource->file));
}

void ReleaseResource(Handle theResource) {
  SetResError(ResourceState::Get().Release(theResource));
}

void DetachResource(Handle theResource) {
  Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr) return;
  // The changed bytes are kept first, since after Forget the handle is the caller's and the
  // resource can no longer read them from it.
  resource->KeepChangedData();
  ResourceState::Get().Forget(*resource);
  SetResError(noErr);
}

void LoadResource(Handle theResource) {
  Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr) return;
  SetResError(ResourceState::Get().LoadData(*resource));
}

long GetResourceSizeOnDisk(Handle theResource) {
  const Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr) return -1;
  SetResError(noErr);
  // Data() is the handle's bytes when changed, so a changed resource reports the size it would be
  // written with.
  return static_cast<long>(resource->Data().size());
}

long GetMaxResourceSize(Handle theResource) {
  const Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr) return -1;
  SetResError(noErr);
  const long stored = static_cast<long>(resource->Data().size());
  // A loaded handle may have grown past the data, so the larger is given: stored 100 bytes and a
  // handle grown to 150 gives 150, while an unloaded one gives 100.
  return resource->loaded ? std::max<long>(stored, GetHandleSize(theResource)) : stored;
}

void ReadPartialResource(Handle theResource, long offset, void *buffer, long count) {
  const Resource *resource = OwnerOr(theResource, resNotFound);
  if (resource == nullptr) return;
  const std::span<const uint8_t> data = resource->Data();
  // The count is compared with what is left after the offset rather than with offset plus count,
  // which cannot overflow: with 10 bytes, offset 8 and count 3, 3 exceeds 2 and gives
  // inputOutOfBounds.
  if (offset < 0 || count < 0 || static_cast<size_t>(offset) > data.size() ||
      static_cast<size_t>(count) > data.size() - static_cast<size_t>(offset)) {
    SetResError(inputOutOfBounds);
    return;
  }
  // A null buffer is accepted only for a zero count.
  if (count > 0 && buffer == nullptr) {
    SetResError(paramErr);
    return;
  }
  if (count > 0) std::memcpy(buffer, data.data() + offset, static_cast<size_t>(count));
  SetResError(noErr);
}

}  // extern "C"
