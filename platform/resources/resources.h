/* The Resource Manager of the stand-in platform: typed, numbered data items
 * (resources) kept in the resource fork of a file, which lives in the file's
 * companion. Open resource files form a chain, most recently opened first, with
 * a current file; lookups without "1" search the chain from the current file
 * on, "1" lookups the current file only. Every call records its result for
 * ResError. Changes are written when a file is updated or closed: the whole
 * fork is rewritten compactly and stored atomically. */
#ifndef VIGIL_PLATFORM_RESOURCES_RESOURCES_H
#define VIGIL_PLATFORM_RESOURCES_RESOURCES_H

#include "platform/core/base_types.h"
#include "platform/core/result_codes.h"
#include "platform/files/file_manager_types.h"
#include "platform/files/open_forks.h" /* permissions */

#ifdef __cplusplus
extern "C" {
#endif

typedef SInt16 ResID;
typedef SInt16 ResAttributes;
typedef SInt16 ResFileRefNum;

/* Resource attributes (GetResAttrs, SetResAttrs). */
enum {
  resSysHeap = 64,
  resPurgeable = 32,
  resLocked = 16,
  resProtected = 8, /* the resource is neither changed nor removed */
  resPreload = 4,
  resChanged = 2    /* changed in memory, not yet written */
};

/* Resource file attributes. */
enum { mapReadOnly = 128, mapCompact = 64, mapChanged = 32 };

/* The error of the last call; LMSetResErr sets the answer of the next ResError. */
OSErr ResError(void);
void LMSetResErr(OSErr error);

/* Automatic loading: when off, lookups answer handles without their data. */
void SetResLoad(Boolean load);
Boolean LMGetResLoad(void);

/* The chain of open files. CurResFile answers 0 when none is open. A closed
 * current file hands that role to the next file of the chain. */
ResFileRefNum CurResFile(void);
void UseResFile(ResFileRefNum refNum);
void CloseResFile(ResFileRefNum refNum);
ResFileRefNum HomeResFile(Handle theResource);
SInt16 GetResFileAttrs(ResFileRefNum refNum);

/* Opening a file's resource fork with a permission (fsCurPerm, fsRdPerm,
 * fsWrPerm, fsRdWrPerm) answers its reference number and makes it current, or
 * -1 with the error: fnfErr for no file, mapReadErr for a damaged fork, permErr
 * for writing a locked file. A file without a stored fork opens empty. Opening
 * a file already open answers the same number; it is closed by as many closes. */
ResFileRefNum FSpOpenResFile(const FSSpec *fileSpec, SInt8 permission);
ResFileRefNum HOpenResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName,
                           SInt8 permission);
ResFileRefNum FSOpenResFile(const FSRef *ref, SInt8 permission);

/* Creating an empty resource fork; the file is made when it does not exist
 * (with the type and creator given), dupFNErr when it already has resources. */
void FSpCreateResFile(const FSSpec *fileSpec, OSType creator, OSType fileType,
                      ScriptCode scriptTag);
void HCreateResFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName);
void FSCreateResFile(const FSRef *parentRef, UniCharCount nameLength, const UniChar *name,
                     FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                     FSRef *newRef, FSSpec *newSpec);

/* Lookups: the resource's handle, or null (resNotFound, or the loading error). */
Handle GetResource(ResType theType, ResID theID);
Handle Get1Resource(ResType theType, ResID theID);
Handle GetIndResource(ResType theType, SInt16 index);
Handle Get1IndResource(ResType theType, SInt16 index);
Handle GetNamedResource(ResType theType, ConstStr255Param name);
Handle Get1NamedResource(ResType theType, ConstStr255Param name);

/* Types and counts in the chain or the current file. */
SInt16 CountTypes(void);
SInt16 Count1Types(void);
void GetIndType(ResType *theType, SInt16 index);
void Get1IndType(ResType *theType, SInt16 index);
SInt16 CountResources(ResType theType);
SInt16 Count1Resources(ResType theType);

/* Information; null outputs are not wanted. SetResInfo keeps the name when
 * name is null; a protected resource answers resAttrErr. */
void GetResInfo(Handle theResource, ResID *theID, ResType *theType, Str255 name);
void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name);
ResAttributes GetResAttrs(Handle theResource);
void SetResAttrs(Handle theResource, ResAttributes attrs);

/* Changes to the current file (AddResource) or a resource's own file. A type
 * and ID name at most one resource of a file: adding or renumbering onto one
 * that exists answers addResFailed. */
void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name);
void RemoveResource(Handle theResource);
void ChangedResource(Handle theResource);
void WriteResource(Handle theResource);
void UpdateResFile(ResFileRefNum refNum);

/* ReleaseResource drops a resource's data from memory (changed data is kept
 * for the next write); DetachResource makes the handle an ordinary one. */
void ReleaseResource(Handle theResource);
void DetachResource(Handle theResource);
void LoadResource(Handle theResource);

/* The stored data: its size, and a byte range of it read into buffer
 * (inputOutOfBounds for a range outside it). */
long GetResourceSizeOnDisk(Handle theResource);
long GetMaxResourceSize(Handle theResource);
void ReadPartialResource(Handle theResource, long offset, void *buffer, long count);

/* An ID from 128 up not used for the type in the current file (or the chain). */
ResID Unique1ID(ResType theType);
ResID UniqueID(ResType theType);

/* String number index (from 1) of the 'STR#' resource strListID in the chain;
 * the empty string when there is none. */
void GetIndString(Str255 theString, SInt16 strListID, SInt16 index);

#ifdef __cplusplus
}
#endif

#endif
