/* Catalog iterators: the items directly in a folder, handed out in batches with
 * their references, catalog information, triples and names. The folder is read
 * once, when the iterator is opened; its items come in name order. */
#ifndef VIGIL_PLATFORM_FILES_CATALOG_ITERATORS_H
#define VIGIL_PLATFORM_FILES_CATALOG_ITERATORS_H

#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OpaqueFSIterator *FSIterator;

typedef UInt32 FSIteratorFlags;
enum {
  kFSIterateFlat = 0,    /* the folder's own items */
  kFSIterateSubtree = 1  /* every item below it: not offered here */
};

/* Opens an iterator over a folder: paramErr for a null argument or flags other
 * than kFSIterateFlat, errFSNotAFolder for an item that is not a folder, or the
 * error of reading the folder. */
OSErr FSOpenIterator(const FSRef *container, FSIteratorFlags iteratorFlags, FSIterator *iterator);

/* Closes an iterator (null: paramErr). */
OSErr FSCloseIterator(FSIterator iterator);

/* Hands out up to maximumObjects further items; each array (may be null) holds
 * that many records. errFSNoMoreItems (-1417) with the last batch, which may be
 * empty. containerChanged (may be null) always receives false. Items removed
 * since the folder was read are passed over. */
OSErr FSGetCatalogInfoBulk(FSIterator iterator, UInt32 maximumObjects, UInt32 *actualObjects,
                           Boolean *containerChanged, FSCatalogInfoBitmap whichInfo,
                           FSCatalogInfo *catalogInfos, FSRef *refs, FSSpec *fileSpecs,
                           HFSUniStr255 *names);

#ifdef __cplusplus
}
#endif

#endif
