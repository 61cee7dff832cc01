/* Alias files, which the file manager follows to their target: a file whose
 * resource fork holds the target's alias record as 'alis' 0 with an empty name,
 * and whose Finder flags have the alias flag (0x8000). Beside them: alias
 * records by reference, and resolving an alias record without any user
 * interface. No routine leaves a half-made alias file behind. */
#ifndef VIGIL_LIB_FILES_ALIAS_FILES_H
#define VIGIL_LIB_FILES_ALIAS_FILES_H

#include "platform/files/alias_records.h"
#include "platform/files/file_manager_types.h"
#include "platform/text/cf_string.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the alias file (alias volume, directory, name) of the target (volume,
 * directory, name; a null name names the folder itself), carrying the target's
 * Finder information with the alias flag added. Names of 32 bytes or more need
 * the file-reference calls (errFSNameTooLong, -1410, without them). */
OSErr HCreateFinderAliasFile(SInt16 targetVRefNum, SInt32 targetDirID,
                             ConstStr255Param targetName, SInt16 aliasVRefNum,
                             SInt32 aliasDirID, ConstStr255Param aliasName);
/* Makes the alias file, replacing any item there, with the target's type and
 * creator and the Finder flags exactly 0x8000. */
OSErr FSpCreateFinderAliasFile(const FSSpec *aliasFile, const FSSpec *target);

/* Makes the alias file named name in folder for the target; outAliasFile (may
 * be null) receives its reference. -6705 for a missing argument, -6743 for a
 * name longer than 255 UTF-16 units. */
OSErr FSRefCreateFinderAliasFile(const FSRef *target, const FSRef *folder, CFStringRef name,
                                 FSRef *outAliasFile);

/* An alias record of target relative to start (may be null); paramErr for a
 * missing target or out-parameter. */
OSErr FSNewAliasCompat(const FSRef *start, const FSRef *target, AliasHandle *outAlias);
/* 1 when the Alias Manager takes file references. */
Boolean HasAliasManagerHFSPlusSupport(void);

/* Finds the item the alias names into *target, never asking the user, then
 * updates the record relative to start; *outChanged (may be null) receives
 * whether the record changed. */
OSErr ResolveAliasQuietly(const FSSpec *start, AliasHandle alias, FSSpec *target,
                          Boolean *outChanged);

#ifdef __cplusplus
}
#endif

#endif
