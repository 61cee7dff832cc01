/*
 * Walks a folder tree from one starting item, depth first, calling the caller's procedure for each
 * item the flags select. FSRefIterate checks the arguments and runs a Walk. Start handles the
 * starting item, ListFolder reads a folder in batches of 32 catalog entries, and VisitItem filters
 * each entry, calls the procedure and descends into folders. When aliases are resolved, a set of
 * references seen keeps an item reached twice, or through an alias loop, from being visited again.
 * A non-zero answer from the procedure stops the walk and is returned as it is.
 */
#include "lib/files/reference_iteration.h"

#include "lib/files/reference_containers.h"
#include "platform/core/result_codes.h"
#include "platform/files/aliases.h"
#include "platform/files/catalog.h"
#include "platform/files/catalog_iterators.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Every flag bit FSRefIterate accepts. Any other bit is rejected.
constexpr UInt32 kDefinedFlags = kFSRefIterateResolveAliases | kFSRefIterateIncludeInvisible |
                                 kFSRefIterateStartingFolder | kFSRefIterateFolders |
                                 kFSRefIterateFiles | kFSRefIterateDepthMask;
constexpr UInt32 kBatchSize = 32;

bool IsFolder(const FSCatalogInfo &info) { return (info.nodeFlags & kFSNodeIsDirectoryMask) != 0; }

// Invisible as the platform marks it: the Finder flag, which the catalog also
// sets for names that begin with a dot.
bool IsInvisible(const FSCatalogInfo &info) {
  UInt16 flags = 0;
  // The Finder flags sit after the four-byte type and four-byte creator. They are copied out to
  // avoid an unaligned read.
  std::memcpy(&flags, info.finderInfo + 8, sizeof flags);
  return (flags & kIsInvisible) != 0;
}

struct SetRelease {
  void operator()(FSRefSet *set) const { FSRefSetRelease(set); }
};

struct IteratorClose {
  void operator()(OpaqueFSIterator *iterator) const { FSCloseIterator(iterator); }
};

class Walk {
 public:
  Walk(UInt32 flags, FSCatalogInfoBitmap whichInfo, FSRefIterateProcPtr proc, void *userData)
      : flags_(flags),
        // The walk itself needs the node flags, and the Finder flags to tell
        // invisible items.
        whichInfo_(whichInfo | kFSCatInfoNodeFlags | kFSCatInfoFinderInfo),
        maxDepth_((flags & kFSRefIterateDepthMask) >> kFSRefIterateDepthShift),
        proc_(proc),
        userData_(userData) {}

  OSStatus Start(const FSRef *startRef) {
    // Copied so that resolving an alias does not change the caller's reference.
    FSRef start = *startRef;
    if (Has(kFSRefIterateResolveAliases)) {
      if (const OSErr error = FSResolveAliasFileWithMountFlags(&start, true, nullptr, nullptr,
                                                               kResolveAliasFileNoUI);
          error != noErr) {
        return error;
      }
    }
    FSCatalogInfo info{};
    if (const OSErr error = FSGetCatalogInfo(&start, whichInfo_, &info, nullptr, nullptr, nullptr);
        error != noErr) {
      return error;
    }
    if (!Has(kFSRefIterateIncludeInvisible) && IsInvisible(info)) return noErr;
    const bool folder = IsFolder(info);
    // A starting folder is reported only under its own flag, not under the flag for folders found
    // inside. A starting file is reported under the flag for files.
    if (Has(folder ? kFSRefIterateStartingFolder : kFSRefIterateFiles)) {
      if (const OSStatus answer = proc_(&start, &info, userData_); answer != noErr) return answer;
    }
    // A depth of 1 means only the starting item. Its children would be level 2.
    if (!folder || maxDepth_ == 1) return noErr;
    if (Has(kFSRefIterateResolveAliases)) {
      FSRefSet *made = nullptr;
      if (const OSStatus error = FSRefSetCreate(&made); error != noErr) return error;
      seen_.reset(made);
      // The start is seen first, so an alias inside that leads back to it is skipped rather than
      // walked again.
      if (const OSStatus error = FSRefSetAdd(made, &start); error != noErr) return error;
    }
    return ListFolder(start, 2);
  }

 private:
  bool Has(UInt32 flag) const { return (flags_ & flag) != 0; }

  OSStatus ListFolder(const FSRef &folder, UInt32 level) {
    FSIterator opened = nullptr;
    if (const OSErr error = FSOpenIterator(&folder, kFSIterateFlat, &opened); error != noErr) {
      // A folder removed since its parent was read is passed over, as it would
      // not have been listed a moment later.
      return error == fnfErr ? OSStatus(noErr) : OSStatus(error);
    }
    const std::unique_ptr<OpaqueFSIterator, IteratorClose> iterator(opened);
    // Batches live on the heap: a deep tree nests one listing per level.
    std::vector<FSCatalogInfo> infos(kBatchSize);
    std::vector<FSRef> refs(kBatchSize);
    for (bool last = false; !last;) {
      UInt32 count = 0;
      // Each call fills up to 32 entries, with their references, from the folder's flat listing.
      const OSErr error = FSGetCatalogInfoBulk(iterator.get(), kBatchSize, &count, nullptr,
                                               whichInfo_, infos.data(), refs.data(), nullptr,
                                               nullptr);
      if (error != noErr && error != errFSNoMoreItems) return error;
      // The last call may still bring entries with errFSNoMoreItems, so they are visited before
      // the loop ends.
      last = error == errFSNoMoreItems;
      for (UInt32 i = 0; i < count; ++i) {
        if (const OSStatus answer = VisitItem(&refs[i], &infos[i], level); answer != noErr) {
          return answer;
        }
      }
    }
    return noErr;
  }

  OSStatus VisitItem(FSRef *ref, FSCatalogInfo *info, UInt32 level) {
    if (Has(kFSRefIterateResolveAliases)) {
      Boolean wasAlias = false;
      // The reference is replaced in place by the alias chain's final target.
      if (const OSErr error = FSResolveAliasFileWithMountFlags(ref, true, nullptr, &wasAlias,
                                                               kResolveAliasFileNoUI);
          error != noErr) {
        return error;
      }
      const OSStatus added = FSRefSetAdd(seen_.get(), ref);
      // An item already reached, directly or through another alias, is passed over with its whole
      // subtree.
      if (added == kLibAlreadyPresentErr) return noErr;
      if (added != noErr) return added;
      if (wasAlias) {
        // The bulk listing described the alias file itself, so the target's information is read
        // again.
        if (const OSErr error = FSGetCatalogInfo(ref, whichInfo_, info, nullptr, nullptr, nullptr);
            error != noErr) {
          return error;
        }
      }
    }
    if (!Has(kFSRefIterateIncludeInvisible) && IsInvisible(*info)) return noErr;
    const bool folder = IsFolder(*info);
    if (Has(folder ? kFSRefIterateFolders : kFSRefIterateFiles)) {
      if (const OSStatus answer = proc_(ref, info, userData_); answer != noErr) return answer;
    }
    // Depth 0 means no limit. With depth 2, children are level 2, and 2 < 2 stops them from being
    // opened.
    if (folder && (maxDepth_ == 0 || level < maxDepth_)) return ListFolder(*ref, level + 1);
    return noErr;
  }

  const UInt32 flags_;
  const FSCatalogInfoBitmap whichInfo_;
  // The depth taken from the flags' depth bits: 0 for no limit, else the deepest level reached,
  // counting the start as 1.
  const UInt32 maxDepth_;
  const FSRefIterateProcPtr proc_;
  void *const userData_;
  // Made only when aliases are resolved and the start is a folder. VisitItem uses it only in that
  // case.
  std::unique_ptr<FSRefSet, SetRelease> seen_;
};

}  // namespace

extern "C" OSStatus FSRefIterate(const FSRef *startRef, UInt32 flags,
                                 FSCatalogInfoBitmap whichInfo, FSRefIterateProcPtr proc,
                                 void *userData) {
  if (startRef == nullptr || proc == nullptr) return kLibMissingArgErr;
  // Unknown bits give an error before anything is read.
  if ((flags & ~kDefinedFlags) != 0) return kLibBadValueErr;
  // The Walk lives only for this call, so its iterators and seen set are freed on return.
  return Walk(flags, whichInfo, proc, userData).Start(startRef);
}

extern "C" OSStatus FSPathIterate(const char *startPath, UInt32 flags,
                                  FSCatalogInfoBitmap whichInfo, FSRefIterateProcPtr proc,
                                  void *userData) {
  if (startPath == nullptr) return kLibMissingArgErr;
  FSRef start{};
  // The path must name an existing item. Any error from making its reference is returned before
  // the walk starts.
  if (const OSStatus error =
          FSPathMakeRef(reinterpret_cast<const UInt8 *>(startPath), &start, nullptr);
      error != noErr) {
    return error;
  }
  return FSRefIterate(&start, flags, whichInfo, proc, userData);
}
