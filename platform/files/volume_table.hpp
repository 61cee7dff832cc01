// The mounted file systems as the platform's volumes: numbered -1, -2, ... in
// order of first sight, stable for the process, the volume holding "/" first.
#pragma once

#include "platform/core/base_types.h"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vigil::files {

struct Volume {
  SInt16 refNum;
  dev_t device;
  std::string mountPoint;  // absolute, "/" for the root file system
  std::string name;        // UTF-8: the file system's label, else the mount point's last component
  std::string fsType;
  std::string source;  // what is mounted: a device, a server's share...
};

// One line of /proc/self/mountinfo.
struct Mount {
  std::string mountPoint;
  std::string fsType;
  std::string source;
};
std::optional<Mount> ParseMountInfoLine(std::string_view line);

// Takes the next field of a mountinfo line from the front of `rest`: fields are
// separated by white space (the kernel escapes it inside names). Empty when no
// field is left.
std::string_view NextMountInfoField(std::string_view &rest);

// Calls `each` with every line of /proc/self/mountinfo; with none when it cannot
// be read.
void ForEachMountInfoLine(const std::function<void(std::string_view)> &each);

// Whether a file-system type is one served over a network (NFS, SMB, 9p...).
bool IsNetworkFileSystem(std::string_view fsType);

// The volume that holds the item at an absolute canonical path, whose device the
// caller has already read with stat.
std::optional<Volume> VolumeForPath(std::string_view path, dev_t device);

// The volume of a reference number.
std::optional<Volume> VolumeForRefNum(SInt16 refNum);

// The mounted volume whose name is the given UTF-8 name (first in numbering order).
std::optional<Volume> VolumeForName(std::string_view name);

// The volumes mounted now, in the order of their reference numbers.
std::vector<Volume> MountedVolumes();

}  // namespace vigil::files
