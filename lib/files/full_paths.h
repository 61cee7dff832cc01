/* Classic full paths ('Volume:Folder:Item', ':' separating, a folder's own path
 * ending in ':') of items named by volume / parent / name triples, and back;
 * the last component of such a path; POSIX path copies of references; and a
 * path written as an indented listing, one line per component, each ended by a
 * carriage return, with the file server's zone and server first for a volume
 * mounted from one. */
#ifndef VIGIL_LIB_FILES_FULL_PATHS_H
#define VIGIL_LIB_FILES_FULL_PATHS_H

#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The full path in a new block of temporary memory (not terminated); outPath
 * may be null. An item yet to be made (only its folder exists) has a path too. */
OSErr FSpBuildFullPath(const FSSpec *fileSpec, Handle *outPath);
/* The path's first maxLength bytes into buffer; outLength (may be null) gets
 * how many were written. */
OSErr FSpBuildFullPathText(const FSSpec *fileSpec, UInt32 maxLength, char *buffer,
                           UInt32 *outLength);
/* The path's first 255 bytes as a Pascal string. */
OSErr FSpBuildFullPathString(const FSSpec *fileSpec, StringPtr fullPath);

/* The last component of a full path; -1302 when the path names a volume or
 * ends in two colons. */
OSErr ExtractFilenameFromPathname(ConstStr255Param pathname, StringPtr outName);

/* The triple of the item a full path of any length names; fnfErr (with the
 * triple made) when only the item is missing. */
OSErr MakeFSSpecFromFullPath(UInt32 length, const void *fullPath, FSSpec *outSpec);
/* The triple of a path or name (a C string of at most 255 bytes) relative to
 * the default folder. */
OSErr ANSIFilenameToFSSpec(const char *filename, FSSpec *outSpec);

/* A new zero-terminated POSIX path of a referenced item, to be released with
 * free: 0, -108, or the error of reading the item. */
OSErr FSRefMakePathCopy(const FSRef *ref, char **outPath);

/* The zone, server and volume names of a file server's mount record; each
 * output may be null. -50 for a null record, another kind of record, or one
 * whose names lie outside it. */
OSErr FSExtractServerPathInfo(const void *volMountInfo, StringPtr zone, StringPtr server,
                              StringPtr volume);

/* Tags of listing lines. */
enum {
  kFormattedPathZoneTag = 0x7A6F6E65,   /* 'zone': "(zone)" */
  kFormattedPathServerTag = 0x73657276, /* 'serv': "(server)" */
  kFormattedPathVolumeTag = 0x766F6C75  /* 'volu': "(volume)" */
};

/* Appends one listing line: 4 blanks per level, "* ", the name, and for a
 * tagged line blanks up to byte 42 and the tag's text. 0, -50 for a null name,
 * a zero length, a null block or a level above 4096, or the error of growing
 * the block. */
OSErr FSAppendFormattedPathSegment(void *reserved, UInt32 level, const char *name,
                                   UInt32 nameLength, OSType tag, Handle block);
/* The listing of an item's full path in a new block of temporary memory. */
OSErr FSpBuildFormattedPath(const FSSpec *fileSpec, void *reserved, Handle *outListing);
/* Its first 255 bytes as a Pascal string. */
OSErr FSpBuildFormattedPathString(const FSSpec *fileSpec, void *reserved, StringPtr listing);

#ifdef __cplusplus
}
#endif

#endif
