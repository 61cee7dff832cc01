/*
 * Maps program files to the four-character creator their catalog Finder information carries, and
 * maps creators back to programs. The process queries resolve a pid's executable through /proc and
 * read that file's creator. FindApplicationByCreator reads the creator of each installed desktop
 * program in turn until one matches.
 */
#include "platform/events/application_database.hpp"

#include "platform/core/four_char_code.h"
#include "platform/core/result_codes.h"
#include "platform/files/catalog.h"
#include "platform/files/item_locator.hpp"
#include "platform/xdg/installed_applications.hpp"

#include <cstring>

namespace vigil::events {

OSType CreatorOfProgramFile(const std::string &path) {
  FSRef ref;
  FSCatalogInfo info{};
  if (files::RefFromPath(path, &ref) != noErr ||
      FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) != noErr) {
    return 0;
  }
  // The catalog's Finder information is a FileInfo record in the machine's byte
  // order: the creator is its second field.
  OSType creator = 0;
  // The creator follows the first four-byte OSType field, so bytes 4 to 7 of finderInfo are copied
  // as they stand, with no byte swapping.
  std::memcpy(&creator, info.finderInfo + sizeof(OSType), sizeof creator);
  return creator;
}

OSType CreatorOfProcessProgram(pid_t pid) {
  std::string executable;
  const OSType creator =
      files::ResolvedPath("/proc/" + std::to_string(pid) + "/exe", &executable) == noErr
          ? CreatorOfProgramFile(executable)
          : 0;
  return creator != 0 ? creator : VIGIL_FOUR_CHAR_CODE('?', '?', '?', '?');
}

OSType ProcessTypeOf(bool isFileManager) {
  return isFileManager ? VIGIL_FOUR_CHAR_CODE('F', 'N', 'D', 'R')
                       : VIGIL_FOUR_CHAR_CODE('A', 'P', 'P', 'L');
}

OSType ProcessSignatureOf(pid_t pid, bool isFileManager) {
  return isFileManager ? VIGIL_FOUR_CHAR_CODE('M', 'A', 'C', 'S') : CreatorOfProcessProgram(pid);
}

OSErr FindApplicationByCreator(OSType creator, FSSpec *application) {
  if (creator == 0 || application == nullptr) return paramErr;
  const auto installed = desktop::xdg::InstalledApplications::Current();
  for (const std::string &program : installed->Programs()) {
    // The first match in Programs() order wins, so a later program with the same creator is never
    // returned.
    if (CreatorOfProgramFile(program) == creator) {
      return files::SpecFromCanonicalPath(program, application);
    }
  }
  return nsvErr;
}

}  // namespace vigil::events
