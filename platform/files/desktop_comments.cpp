/*
 * Moves Finder comments between the platform's Pascal strings and the comment entry of an item's
 * companion, after NamedItemPath turns a volume, folder ID and name into a path. Setting goes
 * through UpdateCompanion, so a damaged companion is never touched.
 */
#include "platform/files/desktop_comments.h"

#include "platform/files/companion_store.hpp"
#include "platform/files/named_items.hpp"

#include <algorithm>
#include <cstring>
#include <string>

using namespace vigil::files;

extern "C" OSErr DTSetComment(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName,
                              ConstStr255Param comment) {
  std::string path;
  struct stat status {};
  if (const OSErr error = NamedItemPath(vRefNum, dirID, fileName, &path, &status); error != noErr) {
    return error;
  }
  return UpdateCompanion(path, [comment](Companion &companion) {
    // The attribute form would otherwise come back when the entry is removed.
    std::erase_if(companion.attributes, [](const CompanionAttribute &attribute) {
      return attribute.name == kFinderCommentAttribute;
    });
    // A null or zero-length comment clears the entry.
    if (comment == nullptr || comment[0] == 0) {
      companion.comment.reset();
    } else {
      // The length byte is skipped: "\x03abc" stores the three bytes a, b, c.
      companion.comment = std::vector<uint8_t>(comment + 1, comment + 1 + comment[0]);
    }
  });
}

extern "C" OSErr FSpDTGetComment(const FSSpec *fileSpec, StringPtr comment) {
  if (fileSpec == nullptr || comment == nullptr) return paramErr;
  // Set first, so that every return, error or not, leaves a valid empty string.
  comment[0] = 0;
  std::string path;
  struct stat status {};
  if (const OSErr error = NamedItemPath(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, &path, &status);
      error != noErr) {
    return error;
  }
  const CompanionFile file = ReadCompanion(path);
  // A missing or damaged companion reads as an empty comment with noErr.
  if (file.state != CompanionFile::kPresent) return noErr;
  if (const auto text = CompanionComment(file.companion)) {
    // Longer text is cut to 255 bytes to fit the Str255.
    comment[0] = static_cast<unsigned char>(std::min<size_t>(text->size(), 255));
    std::memcpy(comment + 1, text->data(), comment[0]);
  }
  return noErr;
}
