/* Routines over POSIX paths held in platform strings: a free file name in a
 * folder, with or without a zero-padded number; whether a file has a type and
 * creator or a resource fork; conversions between paths, URLs, references and
 * triples; resolving aliases and symbolic links in a path; making an alias file
 * from paths; revealing a path in the file manager. Paths answered are new
 * strings the caller releases (CFRelease); none on failure. */
#ifndef VIGIL_LIB_FILES_PATH_UTILITIES_H
#define VIGIL_LIB_FILES_PATH_UTILITIES_H

#include "platform/files/file_manager_types.h"
#include "platform/text/cf_string.h"
#include "platform/text/cf_url.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The path of a name free in the folder (made, one level, when missing):
 * the name itself unless alwaysNumber is set, else stem, separator (may be
 * null), the number zero-padded to minDigits, and ".ext" when the name has one.
 * None when the name or folder is absent or the folder cannot be searched. */
CFStringRef GetUniqueFileNameAtPathWithLeadingZeros(CFStringRef name, CFStringRef folderPath,
                                                    CFStringRef separator, Boolean alwaysNumber,
                                                    UInt32 minDigits);
/* The same with "#", no forced number and no leading zeros. */
CFStringRef GetUniqueFileNameAtPath(CFStringRef name, CFStringRef folderPath);

/* True when the item exists and its file type or creator is not zero. */
Boolean FileHasTypeAndCreator(CFStringRef path);
/* True when the item exists and its resource fork is not empty. With isDirectory
 * given, it receives whether the item is a folder and the answer is false. */
Boolean FileHasResourceFork(CFStringRef path, Boolean *isDirectory);

CFStringRef FSSpecToNSStringPath(const FSSpec *fileSpec);
/* Resolves the reference in place as an alias file first. */
CFStringRef FSRefToNSStringPath(FSRef *ref);
/* "~", symbolic links and alias files resolved. */
CFStringRef NSStringPathResolveAliasesAndLinks(CFStringRef path);
/* A new URL (not a folder's) the caller releases. */
CFURLRef NSStringPathToCFURL(CFStringRef path);
/* 0, -50 for a missing argument, or the platform's error. */
OSErr NSStringPathToFSSpec(CFStringRef path, FSSpec *outSpec);
OSErr FSRefMakeFSSpecPriv(const FSRef *ref, FSSpec *outSpec);

/* Makes an alias file named aliasName in the folder at folderPath, standing for
 * the item at sourcePath: 0, -6705 for a missing argument, or the first error. */
OSErr MakeFinderAliasAtPathFromSourcePath(CFStringRef aliasName, CFStringRef sourcePath,
                                          CFStringRef folderPath, FSRef *outRef);

/* Reveals the item in the file manager; beeps when the path names nothing. */
void RevealPathItemInFinder(CFStringRef path);

#ifdef __cplusplus
}
#endif

#endif
