/*
 * Turns the platform's volume, folder and name into a POSIX path and lstat status, choosing the
 * route by the shape of the name. It also converts UTF-16 names to POSIX names and checks names
 * that new items are to take.
 */
#include "platform/files/named_items.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/files/folder_entries.hpp"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_status.hpp"
#include "platform/text/mac_roman.hpp"

#include <cstring>

namespace vigil::files {

OSErr NamedItemPath(SInt16 vRefNum, SInt32 dirID, const unsigned char *name, std::string *path,
                    struct stat *status) {
  if (name == nullptr || name[0] == 0) {
    if (const OSErr error = FolderPathFromID(vRefNum, dirID, path); error != noErr) return error;
    return ItemStatus(*path, status);
  }
  // With no ':' among the name's bytes, the name is looked up directly in the folder. Any ':'
  // makes it a partial path, which goes through FSMakeFSSpec and then PathFromSpec.
  if (std::memchr(name + 1, ':', name[0]) == nullptr) {
    std::string folder;
    if (const OSErr error = FolderPathFromID(vRefNum, dirID, &folder); error != noErr) return error;
    return PathInFolder(folder, name, path, status);
  }
  FSSpec fileSpec{};
  if (const OSErr error = FSMakeFSSpec(vRefNum, dirID, name, &fileSpec); error != noErr) return error;
  return PathFromSpec(&fileSpec, path, status);
}

OSErr PosixNameFromUnicode(const UniChar *name, UniCharCount length, std::string *posix) {
  // A null pointer with zero length becomes an empty name, which CheckNewItemName then rejects
  // with bdNamErr.
  if (name == nullptr && length != 0) return paramErr;
  const auto utf8 = text::Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t *>(name), length));
  if (!utf8) return bdNamErr;
  *posix = *utf8;
  return CheckNewItemName(*posix);
}

OSErr CheckNewItemName(std::string_view posixName) {
  // The 255 limit counts UTF-8 bytes, not characters: 128 copies of "é" take 256 bytes and are
  // refused. The explicit length 2 puts the zero byte into the search set.
  if (posixName.empty() || posixName == "." || posixName == ".." || posixName.size() > 255 ||
      posixName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos ||
      IsCompanionName(posixName)) {
    return bdNamErr;
  }
  return noErr;
}

}  // namespace vigil::files
