/*
 * Finds the first free variant of a wanted name and, in some entry points, renames an item to it
 * or creates a file under it. FolderNames turns a volume reference and directory ID into a folder
 * path once, then answers for each candidate whether an item already has that name. TestEverywhere
 * combines one or two such folders, so a candidate is free only when each given folder lacks it.
 * Classic names grow "#n" within 31 bytes through ClassicVariant. FindUniqueName instead keeps an
 * extension after the number and cuts the base, or else the extension, to fit a length limit. A
 * name is only tested, so CreateUniqueFile searches again when creation finds it taken.
 */
#include "lib/files/unique_names.h"

#include "lib/files/folder_tree_walk.h"
#include "lib/format/number_strings.h"
#include "lib/strings/string_compare.h"
#include "lib/text/byte_scan.h"
#include "lib/text/unicode_text.h"
#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_changes.h"
#include "platform/files/item_locator.hpp"
#include "platform/files/item_names.hpp"
#include "platform/files/standard_folders.h"
#include "platform/text/mac_roman.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Bytes of a classic name, counting the "#n" suffix; ClassicVariant cuts the name so that the
// whole fits.
constexpr size_t kClassicNameLimit = 31;
// Cap on HMakeUniqueName's maxLength in bytes, and on 16-bit names in units, matching the 255-unit
// array of an HFSUniStr255.
constexpr size_t kMaxNameLength = 255;
// A create that finds its free name taken meanwhile looks again this often.
constexpr int kCreateAttempts = 100;

using PascalName = std::basic_string<UInt8>;
using UnicodeName = std::basic_string<UInt16>;

// Drops the length byte: byte 0 of a Pascal string holds the count of the bytes that follow it.
PascalName FromPascal(ConstStr255Param name) { return PascalName(name + 1, name[0]); }

std::string_view AsText(const PascalName &name) {
  return {reinterpret_cast<const char *>(name.data()), name.size()};
}

// "#n" for the suffix number n.
PascalName Suffix(SInt32 number) {
  // Starts as the one-byte Pascal string "#" so the number is appended after it; 12 gives "#12".
  Str255 suffix = {1, '#'};
  AppendNumberToString(number, suffix);
  return FromPascal(suffix);
}

// The names in one folder, tested for being taken: noErr when an item has the
// name, fnfErr when it is free, any other code when the test itself failed.
class FolderNames {
 public:
  // Must succeed before Test is called, since both Test overloads look names up under the path
  // stored here. Its error is passed back unchanged.
  OSErr Open(SInt16 vRefNum, SInt32 dirID) {
    return vigil::files::FolderPathFromID(vRefNum, dirID, &folder_);
  }

  // An item whose name does not count as taken: the one being renamed.
  void Ignore(const struct stat &item) { ignored_ = item; }

  // Classic names go through the platform's lookup in the folder, which also fills the stat record
  // that IsIgnored checks.
  OSErr Test(const PascalName &name) const {
    // ':' separates a path's parts: no item of one folder can bear it.
    if (name.empty() || name.find(':') != PascalName::npos) return bdNamErr;
    Str255 pascal;
    vigil::files::StorePascalName(AsText(name), pascal, sizeof pascal);
    std::string path;
    struct stat status {};
    const OSErr found = vigil::files::PathInFolder(folder_, pascal, &path, &status);
    // A found item that is the ignored one reads as free, so an item tested against its own name
    // does not step on to "#1".
    return found == noErr && IsIgnored(status) ? OSErr(fnfErr) : found;
  }

  // 16-bit names are checked straight on disk in their UTF-8 form rather than through the classic
  // lookup.
  OSErr Test(const UnicodeName &name) const {
    const auto posix = vigil::text::Utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t *>(name.data()), name.size()));
    // A '/' or NUL would make the joined path mean something other than one entry of this folder.
    // A failed conversion also counts as a bad name.
    if (!posix || posix->empty() || posix->find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
      return bdNamErr;
    }
    struct stat status {};
    // lstat does not follow a symbolic link, so a dangling link still takes its name.
    if (lstat(vigil::JoinPath(folder_, *posix).c_str(), &status) == 0) {
      return IsIgnored(status) ? OSErr(fnfErr) : OSErr(noErr);
    }
    // The errno becomes a result code; TestEverywhere goes on searching only when that code is
    // fnfErr.
    return vigil::files::ResultFromErrno(errno);
  }

 private:
  // Identity by device and inode rather than by name. With the optional empty, nothing is ignored.
  bool IsIgnored(const struct stat &status) const {
    return ignored_ && ignored_->st_dev == status.st_dev && ignored_->st_ino == status.st_ino;
  }

  std::string folder_;
  // Set by Ignore, which only FSpRenameUniquely calls.
  std::optional<struct stat> ignored_;
};

// Tests a candidate in the folders given: free only when free in each.
template <typename Name>
OSErr TestEverywhere(const Name &candidate, const FolderNames *first, const FolderNames *second,
                     bool *taken) {
  *taken = false;
  // The first folder is asked first. A null pointer stands for a folder that is not tested, so
  // with both null every candidate is free.
  for (const FolderNames *folder : {first, second}) {
    if (folder == nullptr) continue;
    const OSErr answer = folder->Test(candidate);
    if (answer == noErr) {
      *taken = true;
      return noErr;
    }
    // Any code other than fnfErr ends the search with taken still false; the caller must check the
    // result before taken.
    if (answer != fnfErr) return answer;
  }
  return noErr;
}

// The classic variants of FSpMakeNameUnique and MakeFilenameUnique: the name
// and "#n", the name cut so that the whole stays within 31 bytes.
PascalName ClassicVariant(const PascalName &name, SInt32 number) {
  // Example: "Report" with 2 gives "Report#2". Thirty x's with 1 would make 32 bytes, so the name
  // keeps 29 bytes and the result is 31.
  const PascalName suffix = Suffix(number);
  if (name.size() + suffix.size() <= kClassicNameLimit) return name + suffix;
  return name.substr(0, kClassicNameLimit - suffix.size()) + suffix;
}

// The wanted name itself is tried first, then "#1", "#2" and on. Each variant is built from the
// original name, not from the last candidate, so cuts never pile up. The loop ends only on a free
// name or an error.
OSErr MakeClassicNameUnique(FSSpec *fileSpec, const FolderNames *own, const FolderNames *destination) {
  const PascalName name = FromPascal(fileSpec->name);
  PascalName candidate = name;
  for (SInt32 number = 1;; ++number) {
    bool taken = false;
    if (const OSErr error = TestEverywhere(candidate, own, destination, &taken); error != noErr) {
      return error;
    }
    if (!taken) break;
    candidate = ClassicVariant(name, number);
  }
  // Only the spec's name changes; its vRefNum and parID stay as given.
  vigil::files::StorePascalName(AsText(candidate), fileSpec->name, sizeof fileSpec->name);
  return noErr;
}

// The extension of a name with its '.', as TextFindExtension and its 16-bit
// twin find it; 0 when there is none.
size_t ExtensionLength(const PascalName &name) {
  UInt32 length = 0;
  const char *found =
      TextFindExtension(reinterpret_cast<const char *>(name.data()), static_cast<UInt32>(name.size()), &length);
  // The extension's reported length excludes its dot, hence the +1: the tests turn "Report.txt"
  // into "Report#1.txt", keeping four bytes.
  return found == nullptr ? 0 : length + 1;
}

size_t ExtensionLength(const UnicodeName &name) {
  UInt32 length = 0;
  const UInt16 *found =
      UnicodeFindFilenameExtension(name.data(), static_cast<UInt32>(name.size()), &length);
  return found == nullptr ? 0 : length + 1;
}

// Copies the ASCII "#n" byte by byte into units when Name is the 16-bit form.
template <typename Name>
Name Widened(const PascalName &suffix) {
  return Name(suffix.begin(), suffix.end());
}

// The numbered variants that keep an extension after the number, each at most
// maxLength units long.
template <typename Name>
OSErr FindUniqueName(const Name &wanted, size_t maxLength, const FolderNames *main,
                     const FolderNames *alternate, Name *found) {
  // The first candidate is the wanted name cut to the limit, with no suffix. Base and extension
  // are measured on the uncut name, and only once that first candidate proves taken.
  Name candidate = wanted.substr(0, maxLength);
  size_t extension = 0;
  size_t base = 0;
  for (SInt32 number = 1;; ++number) {
    bool taken = false;
    if (const OSErr error = TestEverywhere(candidate, main, alternate, &taken); error != noErr) {
      return error;
    }
    if (!taken) break;
    // Measured once only: the extension may be shortened in a later round and must not be reset.
    if (number == 1) {
      extension = ExtensionLength(wanted);
      base = wanted.size() - extension;
    }
    const Name suffix = Widened<Name>(Suffix(number));
    // Signed, since the parts may fit with room to spare. Example: "Annual Report.txt" at 12 has
    // base 13, "#1" of 2 and ".txt" of 4, so the overflow is 7.
    const auto overflow = static_cast<ptrdiff_t>(base + suffix.size() + extension) -
                          static_cast<ptrdiff_t>(maxLength);
    size_t keptBase = base;
    // Cutting the base comes first while some of it stays: with overflow 7 and base 13 the base
    // keeps 6, giving "Annual#1.txt".
    if (overflow > 0 && static_cast<size_t>(overflow) < base) {
      keptBase = base - static_cast<size_t>(overflow);
    } else if (overflow > 0 && static_cast<size_t>(overflow) < extension) {
      extension -= static_cast<size_t>(overflow);  // stays cut for the next numbers
    } else if (overflow > 0) {
      // Neither part can absorb the overflow alone, so the extension is dropped and the base loses
      // the rest, down to nothing.
      const ptrdiff_t left = static_cast<ptrdiff_t>(base) - (overflow - static_cast<ptrdiff_t>(extension));
      extension = 0;
      keptBase = left > 0 ? static_cast<size_t>(left) : 0;
    }
    // The extension is read from its start in wanted, so a cut one loses its last units. Example:
    // "a.bcdefghij" at 11 has base 1, extension 10 and overflow 2, so the extension keeps 8 and
    // the result is "a#1.bcdefgh".
    candidate = wanted.substr(0, keptBase) + suffix + wanted.substr(base, extension);
  }
  *found = candidate;
  return noErr;
}

// Opens the main and alternate folders of HMakeUniqueName and FSMakeUniqueName.
OSErr OpenFolders(SInt16 vRefNum, SInt32 dirID, SInt16 altVRefNum, SInt32 altDirID,
                  Boolean onlyAlternate, std::optional<FolderNames> *main,
                  std::optional<FolderNames> *alternate) {
  // Both alternate values must be nonzero for the alternate folder to count.
  const bool hasAlternate = altVRefNum != 0 && altDirID != 0;
  if (onlyAlternate && !hasAlternate) return paramErr;
  if (!onlyAlternate) {
    // emplace builds the FolderNames inside the caller's optional, whose address Pointer later
    // hands to the search.
    if (const OSErr error = main->emplace().Open(vRefNum, dirID); error != noErr) return error;
  }
  if (hasAlternate) {
    if (const OSErr error = alternate->emplace().Open(altVRefNum, altDirID); error != noErr) {
      return error;
    }
  }
  return noErr;
}

template <typename T>
const T *Pointer(const std::optional<T> &value) {
  // An empty optional gives null, which TestEverywhere skips.
  return value ? &*value : nullptr;
}

// The first variant free in the main folder (unless only the alternate one is
// asked about) and in the alternate folder when both its values are given.
template <typename Name>
OSErr UniqueNameInFolders(SInt16 vRefNum, SInt32 dirID, SInt16 altVRefNum, SInt32 altDirID,
                          Boolean onlyAlternate, const Name &wanted, size_t maxLength, Name *found) {
  std::optional<FolderNames> main, alternate;
  if (const OSErr error =
          OpenFolders(vRefNum, dirID, altVRefNum, altDirID, onlyAlternate, &main, &alternate);
      error != noErr) {
    return error;
  }
  return FindUniqueName(wanted, maxLength, Pointer(main), Pointer(alternate), found);
}

// CreateUniqueFile needs this FSRef as the parent for creation, in addition to a FolderNames for
// the name tests.
OSErr FolderRef(SInt16 vRefNum, SInt32 dirID, FSRef *ref) {
  std::string path;
  if (const OSErr error = vigil::files::FolderPathFromID(vRefNum, dirID, &path); error != noErr) {
    return error;
  }
  return vigil::files::RefFromPath(path, ref);
}

// Creates a file under a free 16-bit name in a folder; a name taken between the
// test and the creation is looked for again.
OSErr CreateUniqueFile(SInt16 vRefNum, SInt32 dirID, const UnicodeName &wanted,
                       FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                       FSRef *outRef, FSSpec *outSpec) {
  FSRef parent{};
  if (const OSErr error = FolderRef(vRefNum, dirID, &parent); error != noErr) return error;
  FolderNames folder;
  if (const OSErr error = folder.Open(vRefNum, dirID); error != noErr) return error;
  // Each round searches afresh, so a name taken elsewhere between the test and the create leads to
  // the next free variant.
  for (int attempt = 0;; ++attempt) {
    UnicodeName name;
    if (const OSErr error = FindUniqueName(wanted, kMaxNameLength, &folder, nullptr, &name);
        error != noErr) {
      return error;
    }
    const OSErr created = FSCreateFileUnicode(&parent, static_cast<UniCharCount>(name.size()),
                                              name.data(), whichInfo, catalogInfo, outRef, outSpec);
    // Any result other than dupFNErr, success included, ends the loop. After kCreateAttempts
    // collisions the last dupFNErr is returned.
    if (created != dupFNErr || attempt + 1 == kCreateAttempts) return created;
  }
}

UnicodeName UnicodeOf(const HFSUniStr255 &name) {
  // A length above 255 is cut to 255, so the copy never reads past the record's unicode array.
  return UnicodeName(name.unicode, std::min<size_t>(name.length, kMaxNameLength));
}

// The 16-bit form of a Pascal name of the platform's character set.
std::optional<UnicodeName> UnicodeOfPascal(ConstStr255Param name) {
  std::string utf8 = vigil::text::MacRomanToUtf8(std::span<const UInt8>(name + 1, name[0]));
  // Test of a 16-bit name rejects '/', so a classic name containing '/' is carried as ':' instead
  // of failing as a bad name.
  std::replace(utf8.begin(), utf8.end(), '/', ':');
  const auto units = vigil::text::Utf8ToUtf16(utf8);
  if (!units) return std::nullopt;
  return UnicodeName(units->begin(), units->end());
}


// The folders FSpMakeNameUnique tests: the item's own (unless skipped) and the
// destination folder when one is given.
OSErr OpenClassicFolders(const FSSpec &item, const FSSpec *destFolder, bool skipOwnFolder,
                         std::optional<FolderNames> *own, std::optional<FolderNames> *destination) {
  if (destFolder != nullptr) {
    SInt32 folderID = 0;
    Boolean isFolder = false;
    // Resolves the destination triple to the directory ID of the folder it names, and reports
    // whether it names a folder at all.
    if (const OSErr error = FSGetFolderID(destFolder->vRefNum, destFolder->parID,
                                          destFolder->name, &folderID, &isFolder);
        error != noErr) {
      return error;
    }
    // A destination that names a file is refused.
    if (!isFolder) return dirNFErr;
    if (const OSErr error = destination->emplace().Open(destFolder->vRefNum, folderID);
        error != noErr) {
      return error;
    }
  }
  // The destination is opened first, so its errors are reported before any error about the item's
  // own folder.
  if (skipOwnFolder) return noErr;
  return own->emplace().Open(item.vRefNum, item.parID);
}

// Finds (making it when missing) a volume's standard folder of a type and
// creates there.
template <typename Create>
OSErr InStandardFolder(SInt16 vRefNum, OSType folderType, Create create) {
  SInt16 foundVRefNum = 0;
  SInt32 foundDirID = 0;
  // kCreateFolder makes the standard folder when it is missing. The callback receives that
  // folder's own volume and ID, which may differ from vRefNum.
  if (const OSErr error = FindFolder(vRefNum, folderType, kCreateFolder, &foundVRefNum, &foundDirID);
      error != noErr) {
    return error;
  }
  return create(foundVRefNum, foundDirID);
}

}  // namespace

extern "C" OSErr FSpMakeNameUniqueWithOptions(FSSpec *fileSpec, const FSSpec *destFolder,
                                              Boolean skipOwnFolder) {
  // Skipping the own folder leaves nothing to test unless there is a destination.
  if (fileSpec == nullptr || (skipOwnFolder && destFolder == nullptr)) return paramErr;
  std::optional<FolderNames> own, destination;
  if (const OSErr error = OpenClassicFolders(*fileSpec, destFolder, skipOwnFolder, &own, &destination);
      error != noErr) {
    return error;
  }
  return MakeClassicNameUnique(fileSpec, Pointer(own), Pointer(destination));
}

extern "C" OSErr FSpMakeNameUnique(FSSpec *fileSpec, const FSSpec *destFolder) {
  return FSpMakeNameUniqueWithOptions(fileSpec, destFolder, false);
}

extern "C" OSErr FSpRenameUniquely(FSSpec *fileSpec, const FSSpec *destFolder,
                                   ConstStr255Param newName) {
  if (fileSpec == nullptr) return paramErr;
  std::string path;
  struct stat item {};
  // Fails when the item does not exist. Its stat record is kept so the item can be recognised in
  // its folder.
  if (const OSErr error = vigil::files::PathFromSpec(fileSpec, &path, &item); error != noErr) {
    return error;
  }
  FSSpec renamed = *fileSpec;
  // With newName null, the item's current name is the wanted one.
  if (newName != nullptr) {
    const std::string_view wanted(reinterpret_cast<const char *>(newName + 1), newName[0]);
    vigil::files::StorePascalName(wanted, renamed.name, sizeof renamed.name);
  }
  std::optional<FolderNames> own, destination;
  if (const OSErr error = OpenClassicFolders(renamed, destFolder, false, &own, &destination);
      error != noErr) {
    return error;
  }
  // The item itself does not take the name it is to bear: renaming an item to
  // its own name leaves it alone.
  own->Ignore(item);
  if (const OSErr error = MakeClassicNameUnique(&renamed, Pointer(own), Pointer(destination));
      error != noErr) {
    return error;
  }
  // An unchanged name needs no rename, since the item already bears the chosen name.
  if (PascalStringCompare(renamed.name, fileSpec->name, 1) == 0) return noErr;
  const OSErr result = FSpRename(fileSpec, renamed.name);
  // The caller's spec takes the new name, length byte included, only after the rename succeeds.
  if (result == noErr) std::memcpy(fileSpec->name, renamed.name, renamed.name[0] + 1u);
  return result;
}

extern "C" OSErr MakeFilenameUnique(FSSpec *fileSpec) {
  if (fileSpec == nullptr) return paramErr;
  FolderNames own;
  if (const OSErr error = own.Open(fileSpec->vRefNum, fileSpec->parID); error != noErr) return error;
  // An absent name is returned unchanged. An existing one is replaced after a search of the spec's
  // own folder alone.
  const OSErr exists = own.Test(FromPascal(fileSpec->name));
  if (exists == fnfErr) return noErr;
  if (exists != noErr) return exists;
  return MakeClassicNameUnique(fileSpec, &own, nullptr);
}

extern "C" OSErr HMakeUniqueName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name,
                                 SInt16 altVRefNum, SInt32 altDirID, Boolean onlyAlternate,
                                 UInt32 maxLength, StringPtr outName) {
  if (name == nullptr) return paramErr;
  PascalName found;
  if (const OSErr error = UniqueNameInFolders(vRefNum, dirID, altVRefNum, altDirID, onlyAlternate,
                                              FromPascal(name),
                                              std::min<size_t>(maxLength, kMaxNameLength), &found);
      error != noErr) {
    return error;
  }
  // With outName null the search runs but nothing is reported.
  if (outName != nullptr) vigil::files::StorePascalName(AsText(found), outName, sizeof(Str255));
  return noErr;
}

extern "C" OSErr FSMakeUniqueName(SInt16 vRefNum, SInt32 dirID, const HFSUniStr255 *name,
                                  SInt16 altVRefNum, SInt32 altDirID, Boolean onlyAlternate,
                                  HFSUniStr255 *outName) {
  if (name == nullptr) return paramErr;
  UnicodeName found;
  if (const OSErr error = UniqueNameInFolders(vRefNum, dirID, altVRefNum, altDirID, onlyAlternate,
                                              UnicodeOf(*name), kMaxNameLength, &found);
      error != noErr) {
    return error;
  }
  if (outName != nullptr) {
    // A separate out name receives the whole record, its unused units zero.
    if (outName != name) *outName = HFSUniStr255{};
    // found is a separate copy, so writing into the record is fine even when outName is name. In
    // that case the units past the new length keep their old values.
    outName->length = static_cast<UInt16>(found.size());
    std::copy(found.begin(), found.end(), outName->unicode);
  }
  return noErr;
}

extern "C" OSErr HCreateUniqueFile(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name,
                                   FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                                   FSRef *outRef, FSSpec *outSpec) {
  if (name == nullptr) return paramErr;
  // bdNamErr when the classic name has no 16-bit form.
  const auto units = UnicodeOfPascal(name);
  if (!units) return bdNamErr;
  return CreateUniqueFile(vRefNum, dirID, *units, whichInfo, catalogInfo, outRef, outSpec);
}

extern "C" OSErr FSCreateUniqueFile(SInt16 vRefNum, SInt32 dirID, const HFSUniStr255 *name,
                                    FSCatalogInfoBitmap whichInfo, const FSCatalogInfo *catalogInfo,
                                    FSRef *outRef, FSSpec *outSpec) {
  if (name == nullptr) return paramErr;
  return CreateUniqueFile(vRefNum, dirID, UnicodeOf(*name), whichInfo, catalogInfo, outRef, outSpec);
}

extern "C" OSErr HCreateUniqueSpecialFolderFile(SInt16 vRefNum, OSType folderType,
                                                ConstStr255Param name, FSCatalogInfoBitmap whichInfo,
                                                const FSCatalogInfo *catalogInfo, FSRef *outRef,
                                                FSSpec *outSpec) {
  // The file goes into the folder FindFolder returns, not into the folder that vRefNum alone
  // names.
  return InStandardFolder(vRefNum, folderType, [&](SInt16 foundVRefNum, SInt32 foundDirID) {
    return HCreateUniqueFile(foundVRefNum, foundDirID, name, whichInfo, catalogInfo, outRef, outSpec);
  });
}

extern "C" OSErr FSCreateUniqueSpecialFolderFile(SInt16 vRefNum, OSType folderType,
                                                 const HFSUniStr255 *name,
                                                 FSCatalogInfoBitmap whichInfo,
                                                 const FSCatalogInfo *catalogInfo, FSRef *outRef,
                                                 FSSpec *outSpec) {
  return InStandardFolder(vRefNum, folderType, [&](SInt16 foundVRefNum, SInt32 foundDirID) {
    return FSCreateUniqueFile(foundVRefNum, foundDirID, name, whichInfo, catalogInfo, outRef, outSpec);
  });
}
