// Finding resources by type and ID, index or name, in the chain or the current
// file, and the counts, types and free IDs that go with them.
#include "platform/resources/resources.h"

#include "platform/core/four_char_code.h"
#include "platform/memory/handles.h"
#include "platform/resources/resource_chain.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

using vigil::resources::NameOf;
using vigil::resources::Resource;
using vigil::resources::ResourceFile;
using vigil::resources::ResourceState;
using vigil::resources::SetResError;

namespace {

// FreeID tries IDs from here up to 32767 first; lower IDs are tried only when all of those are
// taken, counting down from 127.
constexpr ResID kFirstUniqueID = 128;

// The handle of a found resource, loaded when automatic loading is on.
Handle Answer(Resource *resource) {
  if (resource == nullptr) {
    SetResError(resNotFound);
    return nullptr;
  }
  ResourceState &state = ResourceState::Get();
  OSErr error = noErr;
  if (resource->handle != nullptr && !resource->HoldsHandle()) {
    // Its holder disposed of the handle (or unmarked it): the resource gets a new one.
    resource->handle = nullptr;
    resource->loaded = false;
  }
  // A resource without a handle gets one from Attach, which is given the loading setting. A
  // resource that already has a handle is loaded only while automatic loading is on. So with
  // loading off, a lookup answers the handle as it stands.
  if (resource->handle == nullptr) {
    error = state.Attach(*resource, state.load);
  } else if (state.load) {
    error = state.LoadData(*resource);
  }
  // SetResError records the error and answers it, so a failed Attach or LoadData, such as
  // memFullErr from a full zone, makes the lookup answer null.
  if (SetResError(error) != noErr) return nullptr;
  return resource->handle;
}

// Walks the searched files in order and answers the first match. If no file matches,
// Answer(nullptr) records resNotFound.
template <typename Match>
Handle FindIn(bool chain, Match match) {
  for (const auto &file : ResourceState::Get().Searched(chain)) {
    if (Resource *found = match(*file)) return Answer(found);
  }
  return Answer(nullptr);
}

Handle ByID(bool chain, ResType type, ResID id) {
  return FindIn(chain, [=](ResourceFile &file) { return file.Find(type, id); });
}

// The index runs across files in search order: each file with fewer resources of the type
// subtracts its count from remaining. Example: files holding 1 and 2 TEXT resources, index 3: the
// first file leaves 2, so the second file answers its element 1. An index below 1 finds nothing.
Handle ByIndex(bool chain, ResType type, SInt16 index) {
  SInt32 remaining = index;
  return FindIn(chain, [&](ResourceFile &file) -> Resource * {
    auto *group = file.Group(type);
    if (group == nullptr || remaining < 1) return nullptr;
    const auto count = static_cast<SInt32>(group->resources.size());
    if (remaining <= count) return group->resources[static_cast<size_t>(remaining - 1)];
    remaining -= count;
    return nullptr;
  });
}

Handle ByName(bool chain, ResType type, ConstStr255Param name) {
  const auto wanted = NameOf(name);
  // Names are compared whole, case included. Within a file the first resource of the type with
  // that name wins.
  return FindIn(chain, [&](ResourceFile &file) -> Resource * {
    auto *group = file.Group(type);
    if (group == nullptr) return nullptr;
    for (Resource *resource : group->resources) {
      if (resource->name == wanted) return resource;
    }
    return nullptr;
  });
}

// The distinct types of the searched files, in order of first appearance.
std::vector<ResType> TypesOf(bool chain) {
  std::vector<ResType> types;
  for (const auto &file : ResourceState::Get().Searched(chain)) {
    for (const auto &group : file->types) {
      // A linear check against the types gathered so far keeps a type that several files share to
      // one entry, at the place of its first appearance.
      if (std::find(types.begin(), types.end(), group.type) == types.end()) {
        types.push_back(group.type);
      }
    }
  }
  SetResError(noErr);
  return types;
}

SInt16 CountOf(bool chain, ResType type) {
  size_t count = 0;
  for (const auto &file : ResourceState::Get().Searched(chain)) {
    if (const auto *group = file->Group(type)) count += group->resources.size();
  }
  SetResError(noErr);
  // The total is capped at 32767 so that the SInt16 answer cannot wrap to a negative count.
  return static_cast<SInt16>(std::min<size_t>(count, 0x7FFF));
}

void IndType(bool chain, ResType *theType, SInt16 index) {
  const std::vector<ResType> types = TypesOf(chain);
  if (theType == nullptr) return;
  // Indexes run from 1 to the number of types. Outside that range the answer is type 0 with
  // resNotFound.
  if (index < 1 || static_cast<size_t>(index) > types.size()) {
    *theType = 0;
    SetResError(resNotFound);
    return;
  }
  *theType = types[static_cast<size_t>(index - 1)];
}

ResID FreeID(bool chain, ResType type) {
  const auto files = ResourceState::Get().Searched(chain);
  // An ID counts as taken when any searched file has it for the type, so the answer is free in
  // every one of them.
  const auto taken = [&](SInt32 id) {
    return std::any_of(files.begin(), files.end(), [&](const auto &file) {
      return file->Find(type, static_cast<ResID>(id)) != nullptr;
    });
  };
  SetResError(noErr);
  for (SInt32 id = kFirstUniqueID; id <= 0x7FFF; ++id) {
    if (!taken(id)) return static_cast<ResID>(id);
  }
  for (SInt32 id = kFirstUniqueID - 1; id >= -0x8000; --id) {
    if (!taken(id)) return static_cast<ResID>(id);
  }
  // Only when all 65536 IDs of the type are taken: addResFailed, with 0 as the answer.
  SetResError(addResFailed);
  return 0;
}

}  // namespace

extern "C" {

Handle GetResource(ResType theType, ResID theID) { return ByID(true, theType, theID); }
Handle Get1Resource(ResType theType, ResID theID) { return ByID(false, theType, theID); }
Handle GetIndResource(ResType theType, SInt16 index) { return ByIndex(true, theType, index); }
Handle Get1IndResource(ResType theType, SInt16 index) { return ByIndex(false, theType, index); }
Handle GetNamedResource(ResType theType, ConstStr255Param name) {
  return ByName(true, theType, name);
}
Handle Get1NamedResource(ResType theType, ConstStr255Param name) {
  return ByName(false, theType, name);
}

SInt16 CountTypes(void) { return static_cast<SInt16>(TypesOf(true).size()); }
SInt16 Count1Types(void) { return static_cast<SInt16>(TypesOf(false).size()); }
void GetIndType(ResType *theType, SInt16 index) { IndType(true, theType, index); }
void Get1IndType(ResType *theType, SInt16 index) { IndType(false, theType, index); }
SInt16 CountResources(ResType theType) { return CountOf(true, theType); }
SInt16 Count1Resources(ResType theType) { return CountOf(false, theType); }

ResID Unique1ID(ResType theType) { return FreeID(false, theType); }
ResID UniqueID(ResType theType) { return FreeID(true, theType); }

void GetIndString(Str255 theString, SInt16 strListID, SInt16 index) {
  if (theString == nullptr) return;
  // Emptied first so that every early return below answers the empty string.
  theString[0] = 0;
  Handle list = GetResource(VIGIL_FOUR_CHAR_CODE('S', 'T', 'R', '#'), strListID);
  if (list == nullptr || index < 1) return;
  LoadResource(list);
  if (ResError() != noErr) return;
  // A count, then that many Pascal strings; a list cut short has fewer.
  const Size size = GetHandleSize(list);
  const auto *bytes = reinterpret_cast<const UInt8 *>(*list);
  // The first two bytes are the big-endian string count. An index above it, or a list too short to
  // hold the count, answers empty.
  if (size < 2 || static_cast<SInt32>(bytes[0] << 8 | bytes[1]) < index) return;
  Size at = 2;
  // Each string is a length byte followed by that many bytes. Example: count 3, then "alpha", "",
  // "gamma", index 3: at goes 2, then 8, then 9, and the copy takes 6 bytes (length 5 and
  // "gamma").
  for (SInt16 n = 1; n < index && at < size; ++n) at += 1 + bytes[at];
  // A string whose length runs past the handle's end is not copied, so a cut-off list answers
  // empty.
  if (at >= size || at + 1 + bytes[at] > size) return;
  std::memcpy(theString, bytes + at, 1 + static_cast<size_t>(bytes[at]));
}

}  // extern "C"
