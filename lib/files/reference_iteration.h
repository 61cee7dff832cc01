/* A recursive walk over a folder hierarchy that calls the caller's routine for
 * the files and folders it meets, depth first: a folder's contents right after
 * the folder, before its next sibling. */
#ifndef VIGIL_LIB_FILES_REFERENCE_ITERATION_H
#define VIGIL_LIB_FILES_REFERENCE_ITERATION_H

#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Flags of the walk. */
enum {
  kFSRefIterateResolveAliases = 0x01,   /* follow alias files; never visit an item twice */
  kFSRefIterateIncludeInvisible = 0x02, /* else invisible items are skipped with their contents */
  kFSRefIterateStartingFolder = 0x04,   /* call the routine for the starting folder */
  kFSRefIterateFolders = 0x08,          /* ... for every folder below it */
  kFSRefIterateFiles = 0x10,            /* ... for every file, the starting item included */
  kFSRefIterateDepthMask = 0xFF00,      /* levels to walk, the start being 1; 0: no limit */
  kFSRefIterateDepthShift = 8
};

/* Receives each item's reference, its catalog information (node flags always
 * filled in) and the caller's value; any answer but 0 stops the walk. */
typedef OSStatus (*FSRefIterateProcPtr)(const FSRef *ref, const FSCatalogInfo *catalogInfo,
                                        void *userData);

/* 0, the first error (-6705 for a missing reference or routine, -6741 for an
 * undefined flag), or the routine's first non-zero answer. */
OSStatus FSRefIterate(const FSRef *startRef, UInt32 flags, FSCatalogInfoBitmap whichInfo,
                      FSRefIterateProcPtr proc, void *userData);
/* The same from a POSIX path (UTF-8): -6705 when it is absent, the platform's
 * error when it names nothing. */
OSStatus FSPathIterate(const char *startPath, UInt32 flags, FSCatalogInfoBitmap whichInfo,
                       FSRefIterateProcPtr proc, void *userData);

#ifdef __cplusplus
}
#endif

#endif
