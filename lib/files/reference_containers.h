/* Containers of file references: a growable array of FSRef values, an array of
 * alias records made from references, and a set that notices references seen
 * before. Storage comes from the C heap; every function with a required pointer
 * answers -6705 when it is absent, except the plain array accessors. */
#ifndef VIGIL_LIB_FILES_REFERENCE_CONTAINERS_H
#define VIGIL_LIB_FILES_REFERENCE_CONTAINERS_H

#include "platform/files/alias_records.h"
#include "platform/files/file_manager_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FSRefArray {
  FSRef *storage; /* null while empty */
  SInt32 count;
  SInt32 capacity;
} FSRefArray;

/* Empties the record without freeing anything. */
void FSRefArrayInit(FSRefArray *array);
/* Frees the storage; count and capacity are left as they were. */
void FSRefArrayRelease(FSRefArray *array);
/* Frees the storage and sets count and capacity to 0. */
void FSRefArrayClear(FSRefArray *array);
SInt32 FSRefArrayGetCount(const FSRefArray *array);
FSRef *FSRefArrayGetPtr(const FSRefArray *array);
/* 0, or -6710 when the index is below 0 or not below the count. */
OSStatus FSRefArrayGetIndexedPtr(const FSRefArray *array, SInt32 index, FSRef **outRef);
/* Room for at least `capacity` references: up to 31 gives 32, up to 255 gives
 * 256, more is raised to a multiple of 4096. 0, or -6728 with the array as it was. */
OSStatus FSRefArrayReserve(FSRefArray *array, SInt32 capacity);
OSStatus FSRefArrayAppend(FSRefArray *array, const FSRef *ref);

typedef struct AliasArray {
  UInt32 count;
  AliasHandle *aliases; /* one alias record per reference given at initialisation */
} AliasArray;

/* An alias record of each reference: 0, -6728, or the error of making one
 * (the array is then empty). */
OSStatus AliasArrayInit(AliasArray *array, const FSRef *refs, UInt32 count);
/* Disposes of every record (a null array is ignored). */
void AliasArrayRelease(AliasArray *array);
/* Resolves each record into refs[i]; one that cannot be resolved gives 80 zero
 * bytes. 0, or -6710 when count differs from the array's. */
OSStatus AliasArrayUpdateFSRefs(AliasArray *array, FSRef *refs, UInt32 count);

typedef struct FSRefSet FSRefSet;

OSStatus FSRefSetCreate(FSRefSet **outSet);
OSStatus FSRefSetRelease(FSRefSet *set);
/* 0 when added, -6730 when already present, -6728 when memory runs out. */
OSStatus FSRefSetAdd(FSRefSet *set, const FSRef *ref);

#ifdef __cplusplus
}
#endif

#endif
