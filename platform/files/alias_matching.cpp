/*
 * Implements the FSSpec-based alias calls on top of the FSRef ones. Each call converts its
 * optional origin and its target spec to FSRefs, then calls FSNewAlias or FSResolveAlias.
 * MatchAlias reports at most one match, the resolved target turned back into a spec. UpdateAlias
 * builds a fresh alias for the target and copies it into the caller's handle only when its bytes
 * differ.
 */
#include "platform/files/alias_matching.h"

#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/memory/handles.h"

#include <cstring>

namespace {

// The reference of an optional triple; *out is null when none is given.
OSErr OptionalRef(const FSSpec *fileSpec, FSRef *storage, const FSRef **out) {
  *out = nullptr;
  // A null spec is not an error; the caller then works without an origin.
  if (fileSpec == nullptr) return noErr;
  if (const OSErr error = FSpMakeFSRef(fileSpec, storage); error != noErr) return error;
  *out = storage;
  return noErr;
}

}  // namespace

extern "C" {

OSErr NewAlias(const FSSpec *fromFile, const FSSpec *target, AliasHandle *alias) {
  // Past these checks *alias is cleared, so a failed conversion leaves it null.
  if (target == nullptr || alias == nullptr) return paramErr;
  *alias = nullptr;
  FSRef fromRef{};
  const FSRef *from = nullptr;
  if (const OSErr error = OptionalRef(fromFile, &fromRef, &from); error != noErr) return error;
  FSRef targetRef{};
  if (const OSErr error = FSpMakeFSRef(target, &targetRef); error != noErr) return error;
  return FSNewAlias(from, &targetRef, alias);
}

OSErr MatchAlias(const FSSpec *fromFile, UInt32, AliasHandle alias, SInt16 *aliasCount,
                 FSSpecArrayPtr aliasList, Boolean *needsUpdate, AliasFilterUPP, void *) {
  // The rules flag and filter are ignored, and the list must have room for at least one spec.
  if (alias == nullptr || aliasCount == nullptr || aliasList == nullptr || *aliasCount < 1) {
    return paramErr;
  }
  FSRef fromRef{};
  const FSRef *from = nullptr;
  if (const OSErr error = OptionalRef(fromFile, &fromRef, &from); error != noErr) return error;
  FSRef found{};
  Boolean changed = false;
  *aliasCount = 0;
  // *aliasCount is already 0 here, so any failure reports no match.
  if (const OSErr error = FSResolveAlias(from, alias, &found, &changed); error != noErr) {
    return error;
  }
  if (const OSErr error =
          FSGetCatalogInfo(&found, kFSCatInfoNone, nullptr, nullptr, &aliasList[0], nullptr);
      error != noErr) {
    return error;
  }
  *aliasCount = 1;
  if (needsUpdate != nullptr) *needsUpdate = changed;
  return noErr;
}

OSErr UpdateAlias(const FSSpec *fromFile, const FSSpec *target, AliasHandle alias,
                  Boolean *wasChanged) {
  if (alias == nullptr || target == nullptr) return paramErr;
  if (wasChanged != nullptr) *wasChanged = false;
  AliasHandle fresh = nullptr;
  if (const OSErr error = NewAlias(fromFile, target, &fresh); error != noErr) return error;
  const auto freshBlock = reinterpret_cast<Handle>(fresh);
  const auto block = reinterpret_cast<Handle>(alias);
  const Size size = GetHandleSize(freshBlock);
  // memcmp runs only when the sizes match.
  const bool same = GetHandleSize(block) == size &&
                    std::memcmp(*block, *freshBlock, static_cast<size_t>(size)) == 0;
  OSErr error = noErr;
  if (!same) {
    SetHandleSize(block, size);
    // The copy waits on MemError, since a failed resize leaves the block at its old size.
    error = MemError();
    if (error == noErr) std::memcpy(*block, *freshBlock, static_cast<size_t>(size));
  }
  // The fresh alias is released on every path once NewAlias has succeeded.
  DisposeHandle(freshBlock);
  // On failure wasChanged stays false.
  if (error == noErr && wasChanged != nullptr) *wasChanged = !same;
  return error;
}

}  // extern "C"
