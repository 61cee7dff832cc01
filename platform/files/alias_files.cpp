/*
 * Decides whether a regular file is an alias file and, if it is, resolves the 'alis' 0 record in
 * its stored resource fork to the target's path and status.
 */
#include "platform/files/alias_files.hpp"

#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/alias_records.hpp"
#include "platform/files/companion_store.hpp"
#include "platform/files/file_manager_types.h"
#include "platform/files/finder_details.hpp"
#include "platform/files/resource_fork_format.hpp"

namespace vigil::files {

// *error is written only once a record is found, so it means something only when a path is
// returned.
std::optional<std::string> AliasFileTarget(const std::string &canonical, const struct stat &status,
                                           struct stat *targetStatus, OSErr *error) {
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  const CompanionFile file = ReadCompanion(canonical);
  if (file.state != CompanionFile::kPresent ||
      (StoredFinderFlags(file.companion.finderInfo) & kIsAlias) == 0) {
    return std::nullopt;
  }
  const auto record = FindForkResource(file.companion.resourceFork, kAliasResourceType, 0);
  if (!record) return std::nullopt;
  // The folder holding the alias file is passed as the origin the record is resolved from.
  const std::string origin = FolderOfPath(canonical);
  std::string target;
  *error = ResolveAliasRecord(*record, &origin, &target, targetStatus, nullptr);
  return target;
}

}  // namespace vigil::files
