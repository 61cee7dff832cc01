/*
 * Checks that network mountinfo lines yield well-formed file-server records, and that local or
 * unknown volumes give the expected error codes.
 */
#include "platform/files/volume_mount_info.h"
#include "platform/files/volume_mount_info.hpp"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string NameAt(const std::vector<UInt8> &record, SInt16 offset) {
  if (offset == 0) return "<none>";
  return std::string(reinterpret_cast<const char *>(&record[offset + 1]), record[offset]);
}

TEST(VolumeMountInfo, NetworkMountsGetAFileServersRecord) {
  const struct {
    const char *line;
    const char *zone, *server;
  } cases[] = {
      {"37 25 0:33 / /mnt/win rw - cifs //files/share rw,vers=3.0,domain=Lab,uid=0", "Lab", "files"},
      {"38 25 0:34 / /mnt/wg rw - smb3 //files.example.org/s rw,workgroup=HOME", "HOME",
       "files.example.org"},
      {"36 25 0:32 / /mnt/share rw - nfs4 server:/export rw,vers=4.2", "<none>", "server"},
      {"39 25 0:35 / /mnt/ssh rw - fuse.sshfs me@host:/home rw", "<none>", "host"},
  };
  for (const auto &c : cases) {
    const auto record = vigil::files::ServerMountRecord(c.line, "Share");
    ASSERT_TRUE(record.has_value()) << c.line;
    AFPVolMountInfo header{};
    std::memcpy(&header, record->data(), offsetof(AFPVolMountInfo, AFPData));
    // The header's length must cover the whole record, names included.
    EXPECT_EQ(static_cast<size_t>(SInt16{header.length}), record->size());
    EXPECT_EQ(OSType{header.media}, static_cast<OSType>(AppleShareMediaType));
    EXPECT_EQ(NameAt(*record, header.zoneNameOffset), c.zone) << c.line;
    EXPECT_EQ(NameAt(*record, header.serverNameOffset), c.server) << c.line;
    EXPECT_EQ(NameAt(*record, header.volNameOffset), "Share") << c.line;
  }
  EXPECT_FALSE(vigil::files::ServerMountRecord(
                   "40 25 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw", "Root")
                   .has_value());
}

TEST(VolumeMountInfo, LocalVolumesHaveNoRecord) {
  SInt16 size = 0;
  // -0x7000 lies far beyond any reference number the table hands out (one per mount, counting down
  // from -1), so the result is nsvErr rather than paramErr.
  EXPECT_EQ(GetVolMountInfoSize(-1, &size), paramErr);  // the volume holding "/" is local here
  EXPECT_EQ(GetVolMountInfoSize(-0x7000, &size), nsvErr);
  EXPECT_EQ(GetVolMountInfoSize(-1, nullptr), paramErr);
}

}  // namespace
