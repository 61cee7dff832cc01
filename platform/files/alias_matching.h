/* Alias records of items named by triples, resolving them by rules, and
 * bringing a record up to date with the item it names. */
#ifndef VIGIL_PLATFORM_FILES_ALIAS_MATCHING_H
#define VIGIL_PLATFORM_FILES_ALIAS_MATCHING_H

#include "platform/core/base_types.h"
#include "platform/files/alias_records.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Rules of MatchAlias. No volume ever needs mounting and no question is ever
 * asked here, so the mount and interface rules change nothing. */
enum {
  kARMMountVol = 0x00000001,
  kARMNoUI = 0x00000002,
  kARMMultVols = 0x00000008,
  kARMSearch = 0x00000100,
  kARMSearchMore = 0x00000200,
  kARMSearchRelFirst = 0x00000400
};

typedef FSSpec *FSSpecArrayPtr;
/* A filter of candidates; no search here ever offers more than one, so it is
 * never called. */
typedef Boolean (*AliasFilterUPP)(void *paramBlock, Boolean *quitFlag, void *yourDataPtr);

/* A new alias record of target, relative to fromFile when given. */
OSErr NewAlias(const FSSpec *fromFile, const FSSpec *target, AliasHandle *alias);

/* Finds the item the record names (relative to fromFile when given, by the
 * rules): one match into aliasList[0], *aliasCount (in: room, out: matches).
 * needsUpdate (may be null) receives whether the record no longer says where
 * the item is. fnfErr when nothing fits. */
OSErr MatchAlias(const FSSpec *fromFile, UInt32 rulesMask, AliasHandle alias,
                 SInt16 *aliasCount, FSSpecArrayPtr aliasList, Boolean *needsUpdate,
                 AliasFilterUPP aliasFilter, void *yourDataPtr);

/* Rewrites the record to name target (relative to fromFile when given);
 * wasChanged (may be null) receives whether its bytes changed. */
OSErr UpdateAlias(const FSSpec *fromFile, const FSSpec *target, AliasHandle alias,
                  Boolean *wasChanged);

#ifdef __cplusplus
}
#endif

#endif
