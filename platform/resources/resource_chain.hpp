// The Resource Manager's state: the open resource files (each its fork's map
// and stored bytes), the chain and the current file, automatic loading, the
// last error. Which handle is which resource's the memory layer keeps, in the
// handle's own record.
#pragma once

#include "platform/core/base_types.h"
#include "platform/core/flat_table.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/item_table.hpp"
#include "platform/files/resource_fork_format.hpp"
#include "platform/resources/stored_forks.hpp"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vigil::resources {

struct ResourceFile;

struct Resource {
  ResourceFile *file = nullptr;
  ResType type = 0;
  SInt16 id = 0;
  UInt8 attributes = 0;
  std::optional<std::string> name;
  // The data as last written: a range of the file's stored fork (an empty one
  // for a resource added since), or bytes kept when the resource was written
  // or released after a change.
  UInt32 storedOffset = 0;
  UInt32 storedLength = 0;
  // Behind a pointer, as few resources ever have such bytes: records stay small.
  std::unique_ptr<std::vector<uint8_t>> pending;
  Handle handle = nullptr;  // null until looked up
  bool loaded = false;      // the handle holds the data

  // Whether the handle it was given is still the resource's: its holder may
  // have disposed of it, or unmarked it as a resource.
  bool HoldsHandle() const;
  std::span<const uint8_t> StoredData() const;
  // What a write stores now: the handle's bytes when changed in memory, else
  // the stored data.
  std::span<const uint8_t> Data() const;
  bool Protected() const { return (attributes & files::kResourceProtected) != 0; }
  bool Changed() const { return (attributes & files::kResourceChanged) != 0; }
  // Keeps the handle's changed bytes for the next write and clears the mark.
  void KeepChangedData();
};

// Where a file's resources live: those read at open in one block, later ones
// one at a time, a removed one's record reused. Records never move, so handles
// and the file's index may point at them.
class ResourceRecords {
 public:
  // `count` new records in one block, for the resources of a map.
  std::span<Resource> MakeBlock(size_t count);
  // One new record; a freed one is reused first.
  Resource &Make();
  void Free(Resource &resource);

 private:
  std::vector<std::unique_ptr<Resource[]>> blocks_;
  std::vector<Resource *> free_;
};

struct TypeGroup {
  ResType type = 0;
  std::vector<Resource *> resources;  // in map order, kept in the file's records
};

struct ResourceFile {
  SInt16 refNum = 0;
  std::string path;  // the item whose companion holds the fork
  files::ItemKey key{};
  bool writable = false;
  int opens = 1;
  bool changed = false;  // something differs from the stored fork
  UInt16 mapAttributes = 0;
  ForkBytes stored;  // the fork as read or last written
  ResourceRecords records;
  std::vector<TypeGroup> types;

  // Makes the resources a fork's map lists, as read (none marked changed).
  void TakeMap(const files::ForkMap &map);
  TypeGroup *Group(ResType type);
  Resource *Find(ResType type, SInt16 id);
  // To be called when a resource is added whose type and ID the file has
  // nowhere else: a built index takes it, one not yet built will find it.
  void Added(Resource &resource) {
    if (!index_.Empty()) index_.Insert(IndexKey(resource.type, resource.id), &resource);
  }
  // To be called whenever a resource goes or changes its ID.
  void IDsChanged() { index_.Clear(); }

 private:
  static uint64_t IndexKey(ResType type, SInt16 id) {
    return uint64_t{type} << 16 | static_cast<UInt16>(id);
  }
  // A damaged fork may list a type and ID twice: the first in map order wins.
  void AddToIndex(Resource &resource) { index_.Add(IndexKey(resource.type, resource.id), &resource); }
  void BuildIndex();
  // Every resource by type and ID packed in 48 bits; built as the map is read,
  // and again at the first lookup after a change.
  FlatTable<uint64_t, Resource *> index_;
};

class ResourceState {
 public:
  static ResourceState &Get() {
    static ResourceState state;
    return state;
  }

  OSErr error = noErr;
  bool load = true;
  SInt16 current = 0;
  std::vector<std::unique_ptr<ResourceFile>> chain;  // most recently opened first

  ResourceFile *File(SInt16 refNum) {
    for (auto &file : chain) {
      if (file->refNum == refNum) return file.get();
    }
    return nullptr;
  }
  ResourceFile *CurrentFile() { return File(current); }
  // The open file of an item; null when the item's fork is not in the chain.
  ResourceFile *FileOf(const files::ItemKey &key) {
    for (auto &file : chain) {
      if (file->key == key) return file.get();
    }
    return nullptr;
  }
  // The files a lookup searches: for a chain lookup the current one and those
  // opened before it, else the current one alone; none without a current file.
  std::span<const std::unique_ptr<ResourceFile>> Searched(bool wholeChain);

  // The resource a handle belongs to; null for any other handle. The memory
  // layer keeps each handle's holder, so a handle its holder disposed of, or
  // unmarked as a resource, belongs to none.
  Resource *Owner(Handle h);
  // Gives the resource a handle (empty, or loaded when `loadData`); memFullErr
  // when none can be had.
  OSErr Attach(Resource &resource, bool loadData);
  OSErr LoadData(Resource &resource);
  // Makes a caller's handle, belonging to no resource, the handle of a new
  // resource (loaded).
  void Adopt(Resource &resource, Handle h);
  // Forgets a resource's handle, leaving it an ordinary handle.
  void Forget(Resource &resource);
  // Forgets a resource's handle and disposes of it.
  void Dispose(Resource &resource);
  // ReleaseResource: the resource's changed data kept and its handle disposed
  // of, or a removed resource's handle disposed of; resNotFound for a handle
  // of no resource.
  OSErr Release(Handle h);
  // Leaves a removed resource's handle marked as a resource, so that releasing
  // it disposes of it.
  void KeepRemoved(Resource &resource);

  // Reads an item's fork into a new file of the chain (made current). `located`
  // is what lstat said of the path; a link is followed to its item.
  OSErr Open(const std::string &path, const struct stat &located, bool writable, SInt16 *refNum);
  // Writes a file's changes: the fork rebuilt and stored atomically.
  OSErr Update(ResourceFile &file);
  OSErr Close(SInt16 refNum);
};

// Records a call's result for ResError and answers it.
inline OSErr SetResError(OSErr error) {
  ResourceState::Get().error = error;
  return error;
}

// The bytes of a Pascal string; nothing for a null one.
std::optional<std::string> NameOf(const unsigned char *pascal);

}  // namespace vigil::resources
