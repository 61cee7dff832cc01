#include "platform/files/volume_table.hpp"

#include <blkid/blkid.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace vigil::files {
namespace {

// File systems that hold no user files: never volumes.
constexpr std::array<std::string_view, 22> kPseudoFileSystems = {
    "proc",       "sysfs",       "cgroup",   "cgroup2",  "devpts",    "mqueue",
    "debugfs",    "tracefs",     "securityfs", "pstore", "bpf",       "configfs",
    "fusectl",    "hugetlbfs",   "autofs",   "binfmt_misc", "rpc_pipefs", "nsfs",
    "efivarfs",   "selinuxfs",   "devtmpfs", "fuse.gvfsd-fuse"};

// File systems whose files live on another machine.
constexpr std::array<std::string_view, 14> kNetworkFileSystems = {
    "nfs",  "nfs4",    "cifs",       "smb3",     "smbfs", "afpfs", "9p",
    "ceph", "glusterfs", "fuse.sshfs", "fuse.rclone", "davfs", "ncpfs", "afs"};

// mountinfo escapes space, tab, newline and backslash as \ooo (octal).
std::string Unescape(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// udev escapes characters of labels in link names as \xHH.
std::string UnescapeHex(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      out += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::vector<Mount> ReadMounts() {
  std::vector<Mount> mounts;
  ForEachMountInfoLine([&mounts](std::string_view line) {
    if (auto mount = ParseMountInfoLine(line)) mounts.push_back(std::move(*mount));
  });
  if (mounts.empty()) mounts.push_back({"/", "rootfs", ""});
  return mounts;
}

bool IsPseudo(std::string_view fsType) {
  return std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), fsType) !=
         kPseudoFileSystems.end();
}

bool IsUnder(std::string_view path, std::string_view mountPoint) {
  if (mountPoint == "/") return true;
  return path.starts_with(mountPoint) &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The label in a block device's file-system superblock; empty when the device
// cannot be read (users other than root often may not) or has none. The device
// is opened first, so that libblkid is loaded only when it can be probed.
std::string SuperblockLabel(const std::string &device) {
  const int descriptor = open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return {};
  std::string label;
  if (blkid_probe probe = blkid_new_probe(); probe != nullptr) {
    const char *value = nullptr;
    if (blkid_probe_set_device(probe, descriptor, 0, 0) == 0) {
      blkid_probe_enable_superblocks(probe, 1);
      blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL);
      if (blkid_do_safeprobe(probe) == 0 &&
          blkid_probe_lookup_value(probe, "LABEL", &value, nullptr) == 0 && value != nullptr) {
        label = value;
      }
    }
    blkid_free_probe(probe);
  }
  close(descriptor);
  return label;
}

// The file-system label of a block device, from the links in /dev/disk/by-label
// that udev keeps, else from the device.
std::string LabelOf(const std::string &source) {
  if (source.empty() || source.front() != '/') return {};
  std::error_code error;
  const auto device = std::filesystem::canonical(source, error);
  if (error) return {};
  for (const auto &entry : std::filesystem::directory_iterator("/dev/disk/by-label", error)) {
    std::error_code linkError;
    if (std::filesystem::canonical(entry.path(), linkError) == device && !linkError) {
      return UnescapeHex(entry.path().filename().string());
    }
  }
  struct stat status {};
  if (stat(device.c_str(), &status) != 0 || !S_ISBLK(status.st_mode)) return {};
  return SuperblockLabel(device.string());
}

std::string NameOf(const Mount &mount) {
  if (std::string label = LabelOf(mount.source); !label.empty()) return label;
  if (mount.mountPoint == "/") {
    std::array<char, HOST_NAME_MAX + 1> host{};
    if (gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') return host.data();
    return "Root";
  }
  return std::filesystem::path(mount.mountPoint).filename().string();
}

class VolumeTable {
 public:
  static VolumeTable &Instance() {
    static VolumeTable table;
    return table;
  }

  std::optional<Volume> ForPath(std::string_view path, dev_t device) {
    std::lock_guard lock(mutex_);
    if (auto volume = LookUp(path, device)) return volume;
    mounts_ = ReadMounts();
    return LookUp(path, device);
  }

  std::optional<Volume> ForRefNum(SInt16 refNum) {
    std::lock_guard lock(mutex_);
    const int index = -refNum - 1;
    if (index < 0 || index >= static_cast<int>(volumes_.size())) return std::nullopt;
    return volumes_[index];
  }

  std::optional<Volume> ForName(std::string_view name) {
    for (const Volume &volume : Mounted()) {
      if (volume.name == name) return volume;
    }
    return std::nullopt;
  }

  // Every real mount gets its number here, so a volume can be found before any
  // of its items has been seen.
  std::vector<Volume> Mounted() {
    std::lock_guard lock(mutex_);
    mounts_ = ReadMounts();
    std::vector<std::string> seen;
    for (const Mount &mount : mounts_) {
      if (IsPseudo(mount.fsType)) continue;
      struct stat status {};
      // Files bound over files (a container's /etc/hosts) hold no items.
      if (stat(mount.mountPoint.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
      Register(mount, status.st_dev);
      seen.push_back(mount.mountPoint);
    }
    std::vector<Volume> mounted;
    for (const Volume &volume : volumes_) {
      if (std::find(seen.begin(), seen.end(), volume.mountPoint) != seen.end()) {
        mounted.push_back(volume);
      }
    }
    return mounted;
  }

 private:
  VolumeTable() : mounts_(ReadMounts()) {
    struct stat root {};
    if (stat("/", &root) == 0) LookUp("/", root.st_dev);
  }

  // The innermost mount that holds the path, when it is a real file system on
  // the item's device.
  std::optional<Volume> LookUp(std::string_view path, dev_t device) {
    const Mount *best = nullptr;
    for (const Mount &mount : mounts_) {
      // Later lines of mountinfo are mounted over earlier ones at the same point.
      if (IsUnder(path, mount.mountPoint) &&
          (best == nullptr || mount.mountPoint.size() >= best->mountPoint.size())) {
        best = &mount;
      }
    }
    if (best == nullptr || IsPseudo(best->fsType)) return std::nullopt;
    struct stat status {};
    if (stat(best->mountPoint.c_str(), &status) != 0 || status.st_dev != device) {
      return std::nullopt;
    }
    return Register(*best, device);
  }

  Volume Register(const Mount &mount, dev_t device) {
    for (Volume &volume : volumes_) {
      if (volume.mountPoint == mount.mountPoint) {
        volume.device = device;  // the same point may have been mounted again
        return volume;
      }
    }
    const auto refNum = static_cast<SInt16>(-static_cast<int>(volumes_.size()) - 1);
    volumes_.push_back(
        {refNum, device, mount.mountPoint, NameOf(mount), mount.fsType, mount.source});
    return volumes_.back();
  }

  std::mutex mutex_;
  std::vector<Mount> mounts_;
  std::vector<Volume> volumes_;
};

}  // namespace

std::optional<Mount> ParseMountInfoLine(std::string_view line) {
  std::string_view rest = line;
  // Mount id, parent id, device and root come before the mount point.
  for (int skipped = 0; skipped < 4; ++skipped) NextMountInfoField(rest);
  const std::string_view mountPoint = NextMountInfoField(rest);
  NextMountInfoField(rest);  // the mount options
  // Optional fields, up to the "-" separator.
  for (std::string_view field = NextMountInfoField(rest); !field.empty() && field != "-";
       field = NextMountInfoField(rest)) {
  }
  const std::string_view fsType = NextMountInfoField(rest);
  const std::string_view source = NextMountInfoField(rest);
  if (mountPoint.empty() || fsType.empty()) return std::nullopt;
  return Mount{Unescape(mountPoint), std::string(fsType), Unescape(source)};
}

std::string_view NextMountInfoField(std::string_view &rest) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const size_t start = std::min(rest.find_first_not_of(kWhiteSpace), rest.size());
  const size_t end = std::min(rest.find_first_of(kWhiteSpace, start), rest.size());
  const std::string_view field = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return field;
}

// Read with plain system calls rather than a file stream, which would set up
// the C++ stream and locale machinery in every watch only for this.
void ForEachMountInfoLine(const std::function<void(std::string_view)> &each) {
  const int descriptor = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  // The kernel gives the file no size: read until the end.
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t count = read(descriptor, chunk, sizeof chunk);
    if (count > 0) {
      text.append(chunk, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  close(descriptor);
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    each(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
}

bool IsNetworkFileSystem(std::string_view fsType) {
  return std::find(kNetworkFileSystems.begin(), kNetworkFileSystems.end(), fsType) !=
         kNetworkFileSystems.end();
}

std::optional<Volume> VolumeForPath(std::string_view path, dev_t device) {
  return VolumeTable::Instance().ForPath(path, device);
}

std::optional<Volume> VolumeForRefNum(SInt16 refNum) {
  return VolumeTable::Instance().ForRefNum(refNum);
}

std::optional<Volume> VolumeForName(std::string_view name) {
  return VolumeTable::Instance().ForName(name);
}

std::vector<Volume> MountedVolumes() { return VolumeTable::Instance().Mounted(); }

}  // namespace vigil::files
