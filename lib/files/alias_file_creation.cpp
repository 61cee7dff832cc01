/*
 * Creates a Finder alias file for a target item. FSRefCreateFinderAliasFile checks its arguments
 * and copies the target's Finder information with the alias flag set. It then creates the file
 * under the given UTF-16 name. StoreAliasRecord writes the target's alias record into the new
 * file's companion as its resource fork. When storing fails, the function deletes the just-created
 * file and returns the storing error.
 */
#include "lib/files/alias_file_creation.h"

#include "platform/core/result_codes.h"
#include "platform/files/alias_fork.hpp"
#include "platform/files/alias_records.h"
#include "platform/files/catalog.h"
#include "platform/files/companion_store.hpp"
#include "platform/files/item_changes.h"
#include "platform/files/item_locator.hpp"
#include "platform/memory/handles.h"
#include "platform/text/cf_object.hpp"
#include "platform/text/mac_roman.hpp"

#include <cstring>
#include <span>
#include <string>

namespace {

constexpr size_t kMaxNameUnits = 255;

// Stores the alias record of the target in the new alias file's fork.
OSErr StoreAliasRecord(const FSRef &aliasFile, const FSRef &target) {
  AliasHandle alias = nullptr;
  // The record also holds the target's path relative to the alias file, so the
  // two can move together.
  if (const OSErr error = FSNewAlias(&aliasFile, &target, &alias); error != noErr) return error;
  // The span points into the handle's memory, so the handle is disposed of only after
  // UpdateCompanion has used it.
  const std::span<const UInt8> record(reinterpret_cast<const UInt8 *>(*alias),
                                      static_cast<size_t>(GetHandleSize(reinterpret_cast<Handle>(alias))));
  std::string path;
  OSErr result = vigil::files::PathFromRef(&aliasFile, &path);
  if (result == noErr) {
    // The companion is found by the alias file's path; the callback replaces its resource fork
    // with one built from the record.
    result = vigil::files::UpdateCompanion(path, [&](vigil::files::Companion &companion) {
      companion.resourceFork = vigil::files::AliasFork(record);
    });
  }
  // Reached whether the path lookup or the update failed, so the handle is disposed of on every
  // path after FSNewAlias succeeds.
  DisposeHandle(reinterpret_cast<Handle>(alias));
  return result;
}

}  // namespace

extern "C" OSErr FSRefCreateFinderAliasFile(const FSRef *targetRef, const FSRef *folderRef,
                                            CFStringRef name, FSRef *outRef) {
  if (targetRef == nullptr || folderRef == nullptr || name == nullptr) return kLibMissingArgErr;
  FSCatalogInfo info{};
  if (const OSErr error = FSGetCatalogInfo(targetRef, kFSCatInfoFinderInfo | kFSCatInfoNodeFlags,
                                           &info, nullptr, nullptr, nullptr);
      error != noErr) {
    return error;
  }
  const auto units = vigil::text::Utf8ToUtf16(vigil::text::CFStringView(name));
  if (!units) return kLibTextConversionErr;
  // Counted in UTF-16 units, not characters: 200 characters outside the Basic Multilingual Plane
  // make 400 units and are refused.
  if (units->size() > kMaxNameUnits) return kLibSizeErr;
  // A folder's Finder information has no type or creator; its flags carry over.
  FInfo finder{};
  std::memcpy(&finder, info.finderInfo, sizeof finder);
  // For a folder target, type and creator are cleared while its Finder flags are kept.
  if ((info.nodeFlags & kFSNodeIsDirectoryMask) != 0) finder.fdType = finder.fdCreator = 0;
  finder.fdFlags = static_cast<UInt16>(finder.fdFlags | kIsAlias);
  FSCatalogInfo aliasInfo{};
  std::memcpy(aliasInfo.finderInfo, &finder, sizeof finder);
  FSRef aliasFile{};
  if (const OSErr error = FSCreateFileUnicode(
          folderRef, static_cast<UniCharCount>(units->size()),
          reinterpret_cast<const UniChar *>(units->data()), kFSCatInfoFinderInfo, &aliasInfo,
          &aliasFile, nullptr);
      error != noErr) {
    return error;
  }
  if (const OSErr error = StoreAliasRecord(aliasFile, *targetRef); error != noErr) {
    // Removes the new file so that a failed store leaves no alias without its record. The delete's
    // own result is ignored and the store error is returned.
    FSDeleteObject(&aliasFile);
    return error;
  }
  // outRef is written only on success.
  if (outRef != nullptr) *outRef = aliasFile;
  return noErr;
}
