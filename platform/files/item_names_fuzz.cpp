// Any POSIX file name, with any inode: its platform name fits the 63-byte field
// and leads back to the item, either as the exact name or as a shortened form
// that carries the inode; stored straight into a field, it has the same bytes.
#include "platform/files/item_names.hpp"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < sizeof(uint64_t)) return 0;
  uint64_t inode = 0;
  std::memcpy(&inode, data, sizeof inode);
  const std::string_view name(reinterpret_cast<const char *>(data) + sizeof inode, size - sizeof inode);
  const std::string platform = vigil::files::PlatformNameFromPosix(name, static_cast<ino_t>(inode));
  if (platform.size() > vigil::files::kMaxItemNameLength) std::abort();
  unsigned char stored[64];
  vigil::files::StorePlatformName(name, static_cast<ino_t>(inode), stored, sizeof stored);
  if (stored[0] != platform.size() || std::memcmp(stored + 1, platform.data(), stored[0]) != 0) {
    std::abort();
  }
  const std::span bytes(reinterpret_cast<const uint8_t *>(platform.data()), platform.size());
  if (vigil::files::PosixNameFromPlatform(bytes) == name) return 0;
  if (vigil::files::ShortenedNameInode(bytes) != static_cast<ino_t>(inode)) std::abort();
  return 0;
}
