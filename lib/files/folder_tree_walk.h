/* A depth-first walk of a folder tree through the classic catalog: every item
 * below a starting folder is handed to the caller's function with its catalog
 * record, a folder before its contents, each folder's contents in name order.
 * Alias files can be followed, with the set of folders entered kept so that an
 * alias leading back up the tree cannot make the walk loop. Built on it: a list
 * of references to every item below a folder, and calling a function for each. */
#ifndef VIGIL_LIB_FILES_FOLDER_TREE_WALK_H
#define VIGIL_LIB_FILES_FOLDER_TREE_WALK_H

#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  kFSIterateFolderFollowAliases = 0x01,       /* resolve alias files, enter each folder once */
  kFSIterateFolderSkipUnresolvedAliases = 0x02 /* with the above: pass over a broken alias */
};

/* Called with the user data and the current item's catalog record: 0 goes on,
 * kLibSkipItemErr (-6757) passes over the item (it is not entered), anything
 * else ends the walk with that answer. */
typedef OSErr (*FSIterateFolderProcPtr)(void *userData, CInfoPBRec *catInfo);

/* Walks the folder named by volume, directory ID and name (null: the directory
 * itself; a file: the folder holding it); a levelLimit of 1 gives its own items
 * only, 0 no limit. 0, -50 for a null callback, or the first error. A folder
 * that cannot be read (or that is gone) ends only its own level. */
OSErr FSIterateFolder(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, UInt32 levelLimit,
                      UInt32 flags, FSIterateFolderProcPtr callback, void *userData);
OSErr FSpIterateFolder(const FSSpec *fileSpec, UInt32 levelLimit, UInt32 flags,
                       FSIterateFolderProcPtr callback, void *userData);
OSErr FSRefIterateFolder(const FSRef *ref, UInt32 levelLimit, UInt32 flags,
                         FSIterateFolderProcPtr callback, void *userData);

/* Every item below a folder as 80-byte references one after another in a block
 * of temporary memory, in the order of the walk. Each output may be null (the
 * block is then disposed of). 0, -108, or the walk's error. */
OSErr FSRefBuildSubItemList(const FSRef *folderRef, Handle *outList, UInt32 *outCount);

typedef OSErr (*FSRefProcessItemProcPtr)(const FSRef *ref, void *userData);
/* Calls the function for every item below a folder, in walk order, until one
 * answers non-zero: -50 for a null function, the list's error, the first
 * non-zero answer, or 0. */
OSErr FSRefProcessItems(const FSRef *folderRef, FSRefProcessItemProcPtr proc, void *userData);

/* The directory ID of the named folder (null or empty name: the directory
 * itself); for a file, the ID of the folder holding it. outIsFolder may be null. */
OSErr FSGetFolderID(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32 *outDirID,
                    Boolean *outIsFolder);

/* Resolves the named item as an alias file (chains resolved); on success each
 * output that is given receives the target's volume, parent ID and name, whether
 * it is a folder and whether the item was an alias. */
OSErr HResolveAliasFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name,
                        UInt32 mountFlags, SInt16 *outVRefNum, SInt32 *outDirID,
                        StringPtr outName, Boolean *outIsFolder, Boolean *outWasAlias);

/* The reference of the named item; names of any length up to 255 bytes. */
OSErr HMakeFSRef(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSRef *outRef);

#ifdef __cplusplus
}
#endif

#endif
