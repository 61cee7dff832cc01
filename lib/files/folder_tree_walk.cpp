#include "lib/files/folder_tree_walk.h"

#include "lib/hash/hash_table.h"
#include "lib/memory/allocators.h"
#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/alias_resolution.hpp"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog.hpp"
#include "platform/files/folder_listing.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_names.hpp"
#include "platform/files/item_table.hpp"
#include "platform/files/named_items.hpp"
#include "platform/memory/handles.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

using vigil::files::ListedFolder;
using vigil::files::ListedItem;

// The visited set is a plain chained table without rehashing; more buckets than
// the table's default keep its chains short in trees of many thousand folders.
constexpr UInt32 kVisitedBuckets = 8191;

// The end of a folder and a folder the user may not read end only that level,
// as does a folder removed or replaced while the walk runs.
bool EndsLevelQuietly(OSErr error) {
  return error == fnfErr || error == afpAccessDenied || error == dirNFErr;
}

// The path and status of the item a volume, folder and name name; parent ID 1
// names a volume's root by the volume's name.
OSErr LocateNamed(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, std::string *path,
                  struct stat *status) {
  if (dirID == fsRtParID && name != nullptr && name[0] != 0) {
    FSSpec root{};
    root.vRefNum = vRefNum;
    root.parID = fsRtParID;
    const std::string_view volumeName(reinterpret_cast<const char *>(name + 1), name[0]);
    vigil::files::StorePascalName(volumeName, root.name, sizeof root.name);
    return vigil::files::PathFromSpec(&root, path, status);
  }
  return vigil::files::NamedItemPath(vRefNum, dirID, name, path, status);
}

// The visited set's key: a 16-bit zero, the volume, the folder's directory ID.
struct FolderKey {
  UInt16 zero = 0;
  SInt16 vRefNum;
  SInt32 dirID;
};
static_assert(sizeof(FolderKey) == 8);

// References collected in blocks of a fixed size: a list of a large tree is
// neither moved nor touched twice before its one copy into the caller's block.
class CollectedRefs {
 public:
  // A new reference at the end, to be filled in.
  FSRef &Add() {
    if (count_ % kPerBlock == 0) blocks_.push_back(std::make_unique_for_overwrite<FSRef[]>(kPerBlock));
    return blocks_.back()[count_++ % kPerBlock];
  }
  size_t size() const { return count_; }
  void CopyTo(void *destination) const {
    auto *out = static_cast<FSRef *>(destination);
    for (size_t i = 0; i < blocks_.size(); ++i) {
      const size_t inBlock = std::min(kPerBlock, count_ - i * kPerBlock);
      std::memcpy(out + i * kPerBlock, blocks_[i].get(), inBlock * sizeof(FSRef));
    }
  }

 private:
  static constexpr size_t kPerBlock = 1024;
  std::vector<std::unique_ptr<FSRef[]>> blocks_;
  size_t count_ = 0;
};

class TreeWalk {
 public:
  TreeWalk(UInt32 levelLimit, UInt32 flags, FSIterateFolderProcPtr callback, void *userData)
      : levelLimit_(levelLimit), flags_(flags), callback_(callback), userData_(userData) {}
  // A walk that only collects the reference of every item.
  explicit TreeWalk(CollectedRefs *refs) : refs_(refs) {}

  ~TreeWalk() {
    if (visited_ != nullptr) DeleteHashTable(visited_);
    if (nodeAllocator_ != nullptr) FixedSizeBlockMemAllocatorDispose(nodeAllocator_);
  }
  TreeWalk(const TreeWalk &) = delete;
  TreeWalk &operator=(const TreeWalk &) = delete;

  OSErr Run(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name) {
    Str255 startName{};
    if (name != nullptr) std::memcpy(startName, name, name[0] + 1u);
    if (Following()) {
      Str255 resolved{};
      if (const OSErr error = HResolveAliasFile(vRefNum, dirID, startName, 0, &vRefNum, &dirID,
                                                resolved, nullptr, nullptr);
          error != noErr) {
        return error;
      }
      std::memcpy(startName, resolved, resolved[0] + 1u);
    }
    SInt32 folderID = 0;
    if (const OSErr error = FSGetFolderID(vRefNum, dirID, startName, &folderID, nullptr);
        error != noErr) {
      return error;
    }
    std::string path;
    if (const OSErr error = vigil::files::FolderPathFromID(vRefNum, folderID, &path);
        error != noErr) {
      return error;
    }
    ListedFolder folder;
    if (const OSErr error = vigil::files::DescribeListedFolder(path, &folder); error != noErr) {
      return error;
    }
    if (Following()) {
      if (const OSErr error = MakeVisitedSet(); error != noErr) return error;
      UInt32 uses = 0;
      if (const OSErr error = AddVisited(folder, &uses); error != noErr) return error;
    }
    std::vector<ListedItem> &items = ItemsBelow(0);
    const OSErr listed = vigil::files::ListFolder(path, StatusFor(folder), &items);
    if (listed != noErr) return EndsLevelQuietly(listed) ? OSErr(noErr) : listed;
    WalkLevel(folder, items);
    return lastAnswer_ != noErr ? lastAnswer_ : result_;
  }

 private:
  bool Following() const { return (flags_ & kFSIterateFolderFollowAliases) != 0; }

  // A walk that only collects references needs no status of files where the
  // listing already tells each file's identity.
  vigil::files::ListedStatus StatusFor(const ListedFolder &folder) const {
    return refs_ != nullptr && folder.listsInodes ? vigil::files::ListedStatus::kFoldersOnly
                                                  : vigil::files::ListedStatus::kEvery;
  }
  bool Stopped() const { return result_ != noErr || lastAnswer_ != noErr; }

  // The items of the folder being entered at a level: one vector per level,
  // reused by every folder of that level, as only one is walked at a time.
  std::vector<ListedItem> &ItemsBelow(UInt32 level) {
    while (itemsByLevel_.size() <= level) itemsByLevel_.emplace_back();
    return itemsByLevel_[level];
  }

  OSErr MakeVisitedSet() {
    if (const OSStatus error = FixedSizeBlockMemAllocatorNew(GetHashTableNodeSize(sizeof(FolderKey)),
                                                             1024, nullptr, &nodeAllocator_);
        error != noErr) {
      return static_cast<OSErr>(error);
    }
    return static_cast<OSErr>(CreateHashTable(0, kVisitedBuckets, nullptr, kHashFunctionDefault,
                                              nullptr, nullptr, nodeAllocator_, &visited_));
  }

  OSErr AddVisited(const ListedFolder &folder, UInt32 *uses) {
    const FolderKey key{0, folder.vRefNum, folder.dirID};
    return static_cast<OSErr>(AddToHashTable(visited_, &key, sizeof key, uses));
  }

  // Walks one folder's level, whose items have been read.
  void WalkLevel(const ListedFolder &folder, std::vector<ListedItem> &items) {
    if (levelLimit_ != 0 && level_ >= levelLimit_) return;
    ++level_;
    for (size_t index = 0; index < items.size() && !Stopped(); ++index) {
      if (!items[index].hasStatus) vigil::files::AssumeListedStatus(folder, &items[index]);
      if (refs_ != nullptr) {
        CollectItem(folder, items[index]);
      } else {
        VisitItem(folder, items[index], static_cast<SInt16>(std::min<size_t>(index + 1, 0x7FFF)));
      }
    }
    --level_;
  }

  bool MayEnter() const { return levelLimit_ == 0 || level_ < levelLimit_; }

  // Reads a folder's items before it is handed over: their number belongs to
  // its record, and they are what the walk enters next.
  OSErr ListContents(const ListedFolder &inner, std::vector<ListedItem> *contents) {
    return vigil::files::ListFolder(inner.path, StatusFor(inner), contents);
  }

  // Goes into a folder whose contents were read, unless it was entered before.
  void Enter(const ListedFolder &inner, std::vector<ListedItem> &contents, OSErr contentsError) {
    if (Following()) {
      UInt32 uses = 0;
      if (const OSErr error = AddVisited(inner, &uses); error != noErr) {
        result_ = error;
        return;
      }
      if (uses != 0) return;
    }
    if (contentsError != noErr) {
      if (!EndsLevelQuietly(contentsError)) result_ = contentsError;
      return;
    }
    WalkLevel(inner, contents);
  }

  // The list's walk: the reference of the item, then its contents. A file is
  // known by its name in its folder, without a path of its own.
  void CollectItem(const ListedFolder &folder, const ListedItem &item) {
    const bool isFolder = S_ISDIR(item.status.st_mode);
    if (!isFolder && item.status.st_dev == folder.device &&
        vigil::files::SlotOfFolderID(folder.dirID)) {
      if (const OSErr error = vigil::files::RefFromNameInFolder(folder.dirID, item.name,
                                                                item.status, &refs_->Add());
          error != noErr) {
        result_ = error;
      }
      return;
    }
    FSSpec fileSpec{};
    SInt32 folderID = 0;
    if (!Describe(folder, item, &fileSpec, &folderID)) return;
    if (const OSErr error = vigil::files::RefFromCanonicalPath(itemPath_, item.status,
                                                               &refs_->Add());
        error != noErr) {
      result_ = error;
      return;
    }
    if (!isFolder || !MayEnter()) return;
    const ListedFolder inner = InnerFolder(folder, item, fileSpec, folderID);
    std::vector<ListedItem> &contents = ItemsBelow(level_);
    Enter(inner, contents, ListContents(inner, &contents));
  }

  // The item's path (into itemPath_), triple and directory ID; false, with the
  // walk's result set, when they cannot be had.
  bool Describe(const ListedFolder &folder, const ListedItem &item, FSSpec *fileSpec,
                SInt32 *folderID) {
    const OSErr error = DescribeListedItem(folder, item, &itemPath_, fileSpec, folderID);
    if (error != noErr) result_ = error;
    return error == noErr;
  }

  ListedFolder InnerFolder(const ListedFolder &folder, const ListedItem &item,
                           const FSSpec &fileSpec, SInt32 folderID) const {
    return ListedFolder{itemPath_, fileSpec.vRefNum, folderID, item.status.st_dev,
                        item.status.st_dev == folder.device && folder.listsInodes};
  }

  void VisitItem(const ListedFolder &folder, const ListedItem &item, SInt16 index) {
    FSSpec fileSpec{};
    SInt32 folderID = 0;
    if (!Describe(folder, item, &fileSpec, &folderID)) return;
    const bool isFolder = S_ISDIR(item.status.st_mode);
    const bool mayEnter = MayEnter();
    std::vector<ListedItem> *contents = nullptr;
    OSErr contentsError = noErr;
    std::optional<ListedFolder> inner;
    if (isFolder) {
      inner = InnerFolder(folder, item, fileSpec, folderID);
      if (mayEnter) {
        contents = &ItemsBelow(level_);
        contentsError = ListContents(*inner, contents);
      }
    }
    const OSErr answer = HandOver(item, fileSpec, folderID, index, isFolder, contents,
                                  contentsError);
    if (answer == kLibSkipItemErr) return;
    if (answer != noErr) {
      lastAnswer_ = answer;
      return;
    }
    if (Following() && IsAliasRecord()) {
      EnterAliasTarget(itemPath_);
      return;
    }
    if (contents != nullptr) Enter(*inner, *contents, contentsError);
  }

  // Fills the walk's parameter block with the item's record and calls the callback.
  OSErr HandOver(const ListedItem &item, const FSSpec &fileSpec, SInt32 folderID, SInt16 index,
                 bool isFolder, const std::vector<ListedItem> *contents, OSErr contentsError) {
    block_ = CInfoPBRec{};
    block_.dirInfo.ioNamePtr = name_;
    block_.dirInfo.ioVRefNum = fileSpec.vRefNum;
    block_.dirInfo.ioFDirIndex = index;
    std::memcpy(name_, fileSpec.name, fileSpec.name[0] + 1u);
    vigil::files::CatalogFacts facts{itemPath_, item.status, fileSpec};
    facts.created = item.created;
    facts.mayHaveCompanion = item.hasCompanion;
    facts.recentClock = &recentClock_;
    if (isFolder) {
      facts.folderID = folderID;
      // A folder that cannot be read still has its record, with no items counted.
      if (contents != nullptr) {
        facts.entries = contentsError == noErr ? static_cast<UInt32>(contents->size()) : 0;
      }
    }
    if (const OSErr error = vigil::files::FillCatalogRecord(&block_, facts); error != noErr) {
      return error;
    }
    return callback_(userData_, &block_);
  }

  // Whether the record in the block is an alias file's (symbolic links count).
  bool IsAliasRecord() const {
    return (block_.hFileInfo.ioFlAttrib & kioFlAttribDirMask) == 0 &&
           (block_.hFileInfo.ioFlFndrInfo.fdFlags & kIsAlias) != 0;
  }

  // Resolves an alias item and, when it leads to a folder not yet entered,
  // walks that folder as if it stood here.
  void EnterAliasTarget(const std::string &path) {
    std::string target;
    struct stat status {};
    bool wasAlias = false;
    const OSErr resolved = vigil::files::ResolveAliasPath(path, true, &target, &status, &wasAlias);
    if (resolved != noErr) {
      if ((flags_ & kFSIterateFolderSkipUnresolvedAliases) == 0) result_ = resolved;
      return;
    }
    if (!wasAlias || !S_ISDIR(status.st_mode) || !MayEnter()) return;
    ListedFolder inner;
    if (const OSErr error = vigil::files::DescribeListedFolder(target, &inner); error != noErr) {
      result_ = error;
      return;
    }
    UInt32 uses = 0;
    if (const OSErr error = AddVisited(inner, &uses); error != noErr) {
      result_ = error;
      return;
    }
    if (uses != 0) return;
    std::vector<ListedItem> &contents = ItemsBelow(level_);
    const OSErr listed = ListContents(inner, &contents);
    if (listed != noErr) {
      if (!EndsLevelQuietly(listed)) result_ = listed;
      return;
    }
    WalkLevel(inner, contents);
  }

  const UInt32 levelLimit_ = 0;
  const UInt32 flags_ = 0;
  const FSIterateFolderProcPtr callback_ = nullptr;
  void *const userData_ = nullptr;
  CollectedRefs *const refs_ = nullptr;
  UInt32 level_ = 0;
  OSErr result_ = noErr;
  OSErr lastAnswer_ = noErr;
  Str255 name_{};
  CInfoPBRec block_{};
  vigil::files::RecentClockCount recentClock_;
  MemAllocatorRef nodeAllocator_ = nullptr;
  HashTable *visited_ = nullptr;
  // The current item's path, rewritten in place for each item.
  std::string itemPath_;
  std::deque<std::vector<ListedItem>> itemsByLevel_;
};

}  // namespace

extern "C" OSErr FSIterateFolder(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name,
                                 UInt32 levelLimit, UInt32 flags, FSIterateFolderProcPtr callback,
                                 void *userData) {
  if (callback == nullptr) return paramErr;
  return TreeWalk(levelLimit, flags, callback, userData).Run(vRefNum, dirID, name);
}

extern "C" OSErr FSpIterateFolder(const FSSpec *fileSpec, UInt32 levelLimit, UInt32 flags,
                                  FSIterateFolderProcPtr callback, void *userData) {
  if (fileSpec == nullptr) return paramErr;
  return FSIterateFolder(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, levelLimit, flags,
                         callback, userData);
}

extern "C" OSErr FSRefIterateFolder(const FSRef *ref, UInt32 levelLimit, UInt32 flags,
                                    FSIterateFolderProcPtr callback, void *userData) {
  FSSpec fileSpec{};
  if (const OSErr error = FSGetCatalogInfo(ref, kFSCatInfoNone, nullptr, nullptr, &fileSpec,
                                           nullptr);
      error != noErr) {
    return error;
  }
  return FSpIterateFolder(&fileSpec, levelLimit, flags, callback, userData);
}

extern "C" OSErr FSRefBuildSubItemList(const FSRef *folderRef, Handle *outList, UInt32 *outCount) {
  OSErr made = noErr;
  Handle list = TempNewHandle(0, &made);
  if (list == nullptr) return memFullErr;
  FSSpec fileSpec{};
  CollectedRefs refs;
  OSErr result = FSGetCatalogInfo(folderRef, kFSCatInfoNone, nullptr, nullptr, &fileSpec, nullptr);
  if (result == noErr) {
    // The references of a tree too large for memory end the list, not the process.
    try {
      result = TreeWalk(&refs).Run(fileSpec.vRefNum, fileSpec.parID, fileSpec.name);
    } catch (const std::bad_alloc &) {
      result = memFullErr;
    }
  }
  if (result == noErr && outList != nullptr && refs.size() != 0) {
    SetHandleSize(list, static_cast<Size>(refs.size() * sizeof(FSRef)));
    result = MemError();
    if (result == noErr) refs.CopyTo(*list);
  }
  if (result != noErr || outList == nullptr) {
    DisposeHandle(list);
    if (result != noErr) return result;
  } else {
    *outList = list;
  }
  if (outCount != nullptr) *outCount = static_cast<UInt32>(refs.size());
  return noErr;
}

extern "C" OSErr FSRefProcessItems(const FSRef *folderRef, FSRefProcessItemProcPtr proc,
                                   void *userData) {
  if (proc == nullptr) return paramErr;
  Handle list = nullptr;
  UInt32 count = 0;
  if (const OSErr error = FSRefBuildSubItemList(folderRef, &list, &count); error != noErr) {
    return error;
  }
  OSErr answer = noErr;
  for (UInt32 i = 0; i < count && answer == noErr; ++i) {
    FSRef ref;
    std::memcpy(&ref, *list + i * sizeof(FSRef), sizeof ref);
    answer = proc(&ref, userData);
  }
  DisposeHandle(list);
  return answer;
}

extern "C" OSErr FSGetFolderID(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name,
                               SInt32 *outDirID, Boolean *outIsFolder) {
  if (outDirID == nullptr) return paramErr;
  std::string path;
  struct stat status {};
  if (const OSErr error = LocateNamed(vRefNum, dirID, name, &path, &status); error != noErr) {
    return error;
  }
  const bool isFolder = S_ISDIR(status.st_mode);
  // A file answers the folder that holds it.
  const std::string folder = isFolder ? path : vigil::FolderOfPath(path);
  struct stat folderStatus {};
  if (!isFolder && stat(folder.c_str(), &folderStatus) != 0) return dirNFErr;
  if (const OSErr error = vigil::files::FolderIDFromPath(folder, isFolder ? status : folderStatus,
                                                         outDirID);
      error != noErr) {
    return error;
  }
  if (outIsFolder != nullptr) *outIsFolder = isFolder;
  return noErr;
}

extern "C" OSErr HResolveAliasFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name,
                                   UInt32 mountFlags, SInt16 *outVRefNum, SInt32 *outDirID,
                                   StringPtr outName, Boolean *outIsFolder, Boolean *outWasAlias) {
  FSSpec fileSpec{};
  fileSpec.vRefNum = vRefNum;
  fileSpec.parID = dirID;
  std::string path;
  struct stat status {};
  // Names longer than a triple holds are looked up by path.
  if (name != nullptr && name[0] > sizeof fileSpec.name - 1) {
    if (const OSErr error = vigil::files::NamedItemPath(vRefNum, dirID, name, &path, &status);
        error != noErr) {
      return error;
    }
    if (const OSErr error = vigil::files::SpecFromCanonicalPath(path, &fileSpec); error != noErr) {
      return error;
    }
  } else if (name != nullptr) {
    std::memcpy(fileSpec.name, name, name[0] + 1u);
  }
  Boolean isFolder = false;
  Boolean wasAlias = false;
  if (const OSErr error = ResolveAliasFileWithMountFlags(&fileSpec, true, &isFolder, &wasAlias,
                                                         mountFlags);
      error != noErr) {
    return error;
  }
  if (outVRefNum != nullptr) *outVRefNum = fileSpec.vRefNum;
  if (outDirID != nullptr) *outDirID = fileSpec.parID;
  if (outName != nullptr) std::memcpy(outName, fileSpec.name, fileSpec.name[0] + 1u);
  if (outIsFolder != nullptr) *outIsFolder = isFolder;
  if (outWasAlias != nullptr) *outWasAlias = wasAlias;
  return noErr;
}

extern "C" OSErr HMakeFSRef(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSRef *outRef) {
  if (outRef == nullptr) return paramErr;
  std::string path;
  struct stat status {};
  if (const OSErr error = LocateNamed(vRefNum, dirID, name, &path, &status); error != noErr) {
    return error;
  }
  return vigil::files::RefFromCanonicalPath(path, status, outRef);
}
