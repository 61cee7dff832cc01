/*
 * Follows alias steps, meaning symbolic links and alias files, from a located item to what it
 * stands for, then rewrites the caller's FSSpec or FSRef with the result. ResolveAliasPath loops
 * over AliasTarget and lstats each step's target. It stops at an ordinary item, after one step
 * when chains are not wanted, or with fnfErr once the chain exceeds kMaxAliasChain. ResolveLocated
 * stands between the four exported calls and that loop: it passes on a failure to locate the item,
 * changes the caller's triple or reference only when a step was taken, and reports whether the
 * final item is a folder. The mount flags are ignored.
 */
#include "platform/files/alias_resolution.hpp"

#include "platform/core/lexical_path.hpp"
#include "platform/core/result_codes.h"
#include "platform/files/alias_files.hpp"
#include "platform/files/aliases.h"
#include "platform/files/errno_result.hpp"
#include "platform/files/item_locator.hpp"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace vigil::files {
namespace {

// Where one alias step leads from an item that stands for another: the canonical
// path of what a symbolic link points at, or of what an alias file's record
// names. Nothing for an ordinary item.
std::optional<std::string> AliasTarget(const std::string &canonical, const struct stat &status,
                                       OSErr *error) {
  // An item that is not a link goes to AliasFileTarget, which decides whether it is an alias file;
  // the status of that target is thrown away here because the caller lstats it again.
  if (!S_ISLNK(status.st_mode)) {
    struct stat targetStatus {};
    return AliasFileTarget(canonical, status, &targetStatus, error);
  }
  // The buffer is one byte longer than the link's reported size, or 256 bytes when that size is 0,
  // so a result that fills the whole buffer means the link may have been cut short.
  std::vector<char> buffer(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
  const ssize_t length = readlink(canonical.c_str(), buffer.data(), buffer.size());
  if (length < 0 || static_cast<size_t>(length) >= buffer.size()) {
    *error = fnfErr;
    if (length < 0) *error = ResultFromErrno(errno);
    // Failures return an empty string rather than nothing, because the caller treats nothing as an
    // ordinary item and reads *error only after that check.
    return std::string();
  }
  std::string link(buffer.data(), static_cast<size_t>(length));
  if (link.empty()) {
    *error = fnfErr;
    return std::string();
  }
  // A relative link is resolved against the folder that holds the link itself.
  if (link.front() != '/') link = JoinPath(FolderOfPath(canonical), link);
  std::string target;
  *error = CanonicalItemPath(link, &target);
  return target;
}

}  // namespace

OSErr ResolveAliasPath(const std::string &canonical, bool resolveChains, std::string *target,
                       struct stat *targetStatus, bool *wasAliased) {
  std::string current = canonical;
  struct stat status {};
  // On failure the errno result is returned before *wasAliased is written.
  if (lstat(current.c_str(), &status) != 0) return ResultFromErrno(errno);
  *wasAliased = false;
  for (int step = 0;; ++step) {
    OSErr error = noErr;
    std::optional<std::string> next = AliasTarget(current, status, &error);
    if (!next) break;
    // A missing folder on the way to a step's target is reported as a missing file.
    if (error == dirNFErr) return fnfErr;
    if (error != noErr) return error;
    // Steps 0 through kMaxAliasChain - 1 are followed, and one more alias step fails with fnfErr,
    // which also ends a loop of links.
    if (step == kMaxAliasChain) return fnfErr;
    current = std::move(*next);
    *wasAliased = true;
    // A step whose target cannot be lstat'd is a broken alias, reported as fnfErr.
    if (lstat(current.c_str(), &status) != 0) return fnfErr;
    // Without chain resolution exactly one step is taken, even when its target is itself an alias.
    if (!resolveChains) break;
  }
  *target = std::move(current);
  *targetStatus = status;
  return noErr;
}

}  // namespace vigil::files

using namespace vigil::files;

namespace {

// Resolves the item at a located path and, when it was an alias, hands its
// target to rewrite, which puts it into the caller's triple or reference.
template <typename Rewrite>
OSErr ResolveLocated(OSErr located, const std::string &path, Boolean resolveAliasChains,
                     Boolean *targetIsFolder, Boolean *wasAliased, Rewrite rewrite) {
  // A failure to locate the item is returned as it is, before any output is written.
  if (located != noErr) return located;
  std::string target;
  struct stat status {};
  bool aliased = false;
  if (const OSErr error = ResolveAliasPath(path, resolveAliasChains, &target, &status, &aliased);
      error != noErr) {
    return error;
  }
  // An item that is not an alias leaves the caller's spec or reference as given.
  if (aliased) {
    if (const OSErr error = rewrite(target, status); error != noErr) return error;
  }
  // Folder status comes from the final item reached, not from the alias.
  if (targetIsFolder != nullptr) *targetIsFolder = S_ISDIR(status.st_mode);
  if (wasAliased != nullptr) *wasAliased = aliased;
  return noErr;
}

}  // namespace

extern "C" OSErr ResolveAliasFileWithMountFlags(FSSpec *theSpec, Boolean resolveAliasChains,
                                                Boolean *targetIsFolder, Boolean *wasAliased,
                                                unsigned long) {
  if (theSpec == nullptr) return paramErr;
  std::string path;
  const OSErr located = PathFromSpec(theSpec, &path);
  return ResolveLocated(located, path, resolveAliasChains, targetIsFolder, wasAliased,
                        [theSpec](const std::string &target, const struct stat &) {
                          // The result goes into a temporary first, so theSpec stays unchanged
                          // when the conversion fails.
                          FSSpec resolved{};
                          const OSErr error = SpecFromCanonicalPath(target, &resolved);
                          if (error == noErr) *theSpec = resolved;
                          return error;
                        });
}

extern "C" OSErr ResolveAliasFile(FSSpec *theSpec, Boolean resolveAliasChains,
                                  Boolean *targetIsFolder, Boolean *wasAliased) {
  // The mount flags are not used, so 0 changes nothing.
  return ResolveAliasFileWithMountFlags(theSpec, resolveAliasChains, targetIsFolder, wasAliased,
                                        0);
}

extern "C" OSErr FSResolveAliasFileWithMountFlags(FSRef *theRef, Boolean resolveAliasChains,
                                                  Boolean *targetIsFolder, Boolean *wasAliased,
                                                  unsigned long) {
  if (theRef == nullptr) return paramErr;
  std::string path;
  const OSErr located = PathFromRef(theRef, &path);
  return ResolveLocated(located, path, resolveAliasChains, targetIsFolder, wasAliased,
                        [theRef](const std::string &target, const struct stat &status) {
                          return RefFromCanonicalPath(target, status, theRef);
                        });
}

extern "C" OSErr FSResolveAliasFile(FSRef *theRef, Boolean resolveAliasChains,
                                    Boolean *targetIsFolder, Boolean *wasAliased) {
  return FSResolveAliasFileWithMountFlags(theRef, resolveAliasChains, targetIsFolder, wasAliased,
                                          0);
}
