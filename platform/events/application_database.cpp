#include "platform/events/application_database.hpp"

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
  std::memcpy(&creator, info.finderInfo + sizeof(OSType), sizeof creator);
  return creator;
}

OSErr FindApplicationByCreator(OSType creator, FSSpec *application) {
  if (creator == 0 || application == nullptr) return paramErr;
  const auto installed = desktop::xdg::InstalledApplications::Current();
  for (const std::string &program : installed->Programs()) {
    if (CreatorOfProgramFile(program) == creator) {
      return files::SpecFromCanonicalPath(program, application);
    }
  }
  return nsvErr;
}

}  // namespace vigil::events
