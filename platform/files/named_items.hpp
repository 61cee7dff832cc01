// Finding the item that the platform's calls name: a volume, folder and name
// (a Pascal string that may be a partial path), a triple, or a UTF-16 name in a
// referenced folder; and checking names that items are to get.
#pragma once

#include "platform/core/base_types.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace vigil::files {

// The path and lstat status of the item a volume, folder and name name; an
// empty or absent name names the folder itself. fnfErr when it does not exist.
OSErr NamedItemPath(SInt16 vRefNum, SInt32 dirID, const unsigned char *name, std::string *path,
                    struct stat *status);

// The POSIX name of a UTF-16 name; bdNamErr when it is not one an item may have.
OSErr PosixNameFromUnicode(const UniChar *name, UniCharCount length, std::string *posix);

// bdNamErr for names no item may take: empty, ".", "..", with '/' or a zero,
// longer than 255 bytes, or starting with "._" (the form of companions).
OSErr CheckNewItemName(std::string_view posixName);

}  // namespace vigil::files
