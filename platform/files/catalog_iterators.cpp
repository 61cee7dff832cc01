/*
 * Catalog iterators over one folder. FSOpenIterator lists the folder once into an OpaqueFSIterator
 * holding the folder's description, its listed items and a cursor. FSGetCatalogInfoBulk then hands
 * out items from the cursor onward into the caller's parallel arrays, one slot per item handed.
 * Items that vanished since the listing are skipped without using a slot, and FSCloseIterator
 * frees the snapshot.
 */
#include "platform/files/catalog_iterators.h"

#include "platform/files/catalog.hpp"
#include "platform/files/folder_listing.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/text/mac_roman.hpp"

#include <algorithm>
#include <memory>

// The iterator owns a snapshot taken when it was opened; changes to the folder after that are not
// seen, apart from items that have since disappeared.
struct OpaqueFSIterator {
  vigil::files::ListedFolder folder;
  std::vector<vigil::files::ListedItem> items;
  // Index of the next item to examine. It only grows, so each listed item is examined at most
  // once.
  size_t next = 0;
};

namespace vigil::files {
namespace {

// Stores a name as UTF-16 for an HFSUniStr255.
void StoreUnicodeName(const std::string &name, HFSUniStr255 *out) {
  // A name that fails to convert becomes an empty name rather than an error.
  const auto units = vigil::text::Utf8ToUtf16(name).value_or(std::u16string());
  // Longer names are cut at 255 code units; for example 300 units store 255, and the count in
  // length always matches what was copied.
  out->length = static_cast<UInt16>(std::min<size_t>(units.size(), 255));
  std::copy_n(units.begin(), out->length, out->unicode);
}

// Fills the records of one item; an item gone since the listing answers fnfErr.
OSErr DescribeItem(const ListedFolder &folder, const ListedItem &item,
                   FSCatalogInfoBitmap whichInfo, FSCatalogInfo *info, FSRef *ref, FSSpec *fileSpecOut,
                   HFSUniStr255 *name) {
  // Each optional output is produced only when the caller passed somewhere to put it. The item's
  // path and triple come from the listing, which also returns the folder number for a folder.
  std::string path;
  FSSpec fileSpec{};
  SInt32 folderID = 0;
  if (const OSErr error = DescribeListedItem(folder, item, &path, &fileSpec, &folderID);
      error != noErr) {
    return error;
  }
  if (ref != nullptr) {
    if (const OSErr error = RefFromCanonicalPath(path, item.status, ref); error != noErr) {
      return error;
    }
  }
  if (fileSpecOut != nullptr) *fileSpecOut = fileSpec;
  if (name != nullptr) StoreUnicodeName(item.name, name);
  // References, triples and names are still filled even when no catalog information is wanted.
  if (info == nullptr || whichInfo == kFSCatInfoNone) return noErr;
  CatalogFacts facts{path, item.status, fileSpec};
  facts.created = item.created;
  // folderID is passed on only for folders, so a file's record does not take the folder number.
  if (S_ISDIR(item.status.st_mode)) facts.folderID = folderID;
  facts.mayHaveCompanion = item.hasCompanion;
  return FillCatalogInfo(whichInfo, info, facts);
}

}  // namespace
}  // namespace vigil::files

using namespace vigil::files;

extern "C" OSErr FSOpenIterator(const FSRef *container, FSIteratorFlags iteratorFlags,
                                FSIterator *iterator) {
  // Only flat iteration is offered; subtree flags answer paramErr before anything is read.
  if (container == nullptr || iterator == nullptr || iteratorFlags != kFSIterateFlat) {
    return paramErr;
  }
  *iterator = nullptr;
  std::string path;
  struct stat status {};
  if (const OSErr error = PathFromRef(container, &path, &status); error != noErr) return error;
  if (!S_ISDIR(status.st_mode)) return errFSNotAFolder;
  // The unique_ptr frees the half-built iterator on any error return below; ownership passes to
  // the caller only at release.
  auto opened = std::make_unique<OpaqueFSIterator>();
  if (const OSErr error = DescribeListedFolder(path, &opened->folder); error != noErr) return error;
  if (const OSErr error = ListFolder(path, ListedStatus::kEvery, &opened->items); error != noErr) {
    return error;
  }
  *iterator = opened.release();
  return noErr;
}

extern "C" OSErr FSCloseIterator(FSIterator iterator) {
  if (iterator == nullptr) return paramErr;
  // Taking ownership frees the iterator when this function returns.
  std::unique_ptr<OpaqueFSIterator> closing(iterator);
  return noErr;
}

extern "C" OSErr FSGetCatalogInfoBulk(FSIterator iterator, UInt32 maximumObjects,
                                      UInt32 *actualObjects, Boolean *containerChanged,
                                      FSCatalogInfoBitmap whichInfo, FSCatalogInfo *catalogInfos,
                                      FSRef *refs, FSSpec *fileSpecs, HFSUniStr255 *names) {
  if (iterator == nullptr || actualObjects == nullptr) return paramErr;
  // The listing is a snapshot, so this is never set to true.
  if (containerChanged != nullptr) *containerChanged = false;
  UInt32 handed = 0;
  // Stops when the batch is full or the listing is used up; a maximumObjects of zero hands out
  // nothing.
  while (handed < maximumObjects && iterator->next < iterator->items.size()) {
    // The cursor moves before the item is described, so an item that fails is not examined again
    // by a later call.
    const ListedItem &item = iterator->items[iterator->next++];
    const OSErr error = DescribeItem(
        iterator->folder, item, whichInfo, catalogInfos ? catalogInfos + handed : nullptr,
        refs ? refs + handed : nullptr, fileSpecs ? fileSpecs + handed : nullptr,
        names ? names + handed : nullptr);
    // An item gone since the listing is skipped without using a slot, so the arrays stay packed.
    if (error == fnfErr) continue;
    // On any other error, the items already handed are still reported in actualObjects.
    if (error != noErr) {
      *actualObjects = handed;
      return error;
    }
    ++handed;
  }
  *actualObjects = handed;
  // errFSNoMoreItems comes with the batch that reaches the end, even a full one. For example 6
  // items in batches of 4 give 4 with noErr, then 2 with errFSNoMoreItems.
  return iterator->next < iterator->items.size() ? noErr : errFSNoMoreItems;
}
