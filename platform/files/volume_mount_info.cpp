/*
 * Builds file-server mount records for the C interface from /proc/self/mountinfo. Both C entry
 * points go through MountRecordOf, which finds the volume by reference number and hands its
 * mountinfo line to ServerMountRecord. That function appends the zone, server and volume names as
 * Pascal strings after a zeroed header, then writes the header last, once the total length is
 * known.
 */
#include "platform/files/volume_mount_info.h"

#include "platform/files/volume_mount_info.hpp"
#include "platform/files/volume_table.hpp"
#include "platform/text/mac_roman.hpp"

#include <cstring>
#include <string>

namespace vigil::files {
namespace {

// Under the header's 2-byte packing this is 24 bytes, so no name can start at offset 0, which is
// the mark for an absent name.
constexpr size_t kRecordHeaderSize = offsetof(AFPVolMountInfo, AFPData);

// The host of what a network file system mounts.
std::string ServerOf(std::string_view source) {
  // Worked: "//files.example.org/s" gives "files.example.org", while "me@host:/home" is cut at the
  // colon to "me@host" and then after the last '@' to "host".
  std::string_view host = source;
  if (host.starts_with("//")) {
    host.remove_prefix(2);
    host = host.substr(0, host.find('/'));
  } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  return std::string(host);
}

// The value of "key=" among comma-separated options.
std::string OptionValue(std::string_view options, std::string_view key) {
  std::string_view rest = options;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view option = rest.substr(0, comma);
    // Only a whole option name followed by '=' matches: key "domain" finds "Lab" in
    // "vers=3.0,domain=Lab" but does not match "domainx=1". The first match wins, and no match
    // gives an empty string.
    if (option.size() > key.size() && option.starts_with(key) && option[key.size()] == '=') {
      return std::string(option.substr(key.size() + 1));
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {};
}

// Appends a name as a Pascal string of the platform's character set and
// answers its offset; 0 for an empty name.
SInt16 AppendName(const std::string &utf8, std::vector<UInt8> *record) {
  if (utf8.empty()) return 0;
  // Keeps the UTF-8 bytes when the name has no Mac OS Roman form; the cut to 255 bytes lets the
  // length fit in one byte.
  std::string name = text::Utf8ToMacRoman(utf8).value_or(utf8);
  if (name.size() > 255) name.resize(255);
  const auto offset = static_cast<SInt16>(record->size());
  record->push_back(static_cast<UInt8>(name.size()));
  record->insert(record->end(), name.begin(), name.end());
  return offset;
}

}  // namespace

std::optional<std::vector<UInt8>> ServerMountRecord(std::string_view mountInfoLine,
                                                    std::string_view volumeName) {
  const auto mount = ParseMountInfoLine(mountInfoLine);
  if (!mount || !IsNetworkFileSystem(mount->fsType)) return std::nullopt;
  // The super-block options follow the type and the source after " - ".
  std::string superOptions;
  if (const size_t dash = mountInfoLine.find(" - "); dash != std::string_view::npos) {
    std::string_view fields = mountInfoLine.substr(dash + 3);
    NextMountInfoField(fields);  // the type
    NextMountInfoField(fields);  // the source
    superOptions = NextMountInfoField(fields);
  }
  std::string zone = OptionValue(superOptions, "domain");
  if (zone.empty()) zone = OptionValue(superOptions, "workgroup");

  // Worked for zone "Lab", server "files" and volume "Share": the names land at offsets 24, 28 and
  // 34, and the record is 40 bytes long. The domain option takes precedence over the workgroup.
  std::vector<UInt8> record(kRecordHeaderSize, 0);
  const SInt16 zoneOffset = AppendName(zone, &record);
  const SInt16 serverOffset = AppendName(ServerOf(mount->source), &record);
  const SInt16 volumeOffset = AppendName(std::string(volumeName), &record);
  AFPVolMountInfo header{};
  header.length = static_cast<SInt16>(record.size());
  header.media = AppleShareMediaType;
  header.zoneNameOffset = zoneOffset;
  header.serverNameOffset = serverOffset;
  header.volNameOffset = volumeOffset;
  std::memcpy(record.data(), &header, kRecordHeaderSize);
  return record;
}

namespace {

// The record of a mounted volume, from the last mountinfo line of its mount point.
std::optional<std::vector<UInt8>> MountRecordOf(SInt16 vRefNum, OSErr *error) {
  // Reference number 0 stands for -1, the first number the volume table hands out.
  const auto volume = VolumeForRefNum(vRefNum == 0 ? -1 : vRefNum);
  if (!volume) {
    *error = nsvErr;
    return std::nullopt;
  }
  std::optional<std::vector<UInt8>> record;
  // The last line for the mount point wins, because later mounts cover earlier ones at that point.
  // A local volume leaves the record empty, which gives paramErr.
  ForEachMountInfoLine([&](std::string_view line) {
    const auto mount = ParseMountInfoLine(line);
    if (mount && mount->mountPoint == volume->mountPoint) {
      record = ServerMountRecord(line, volume->name);
    }
  });
  *error = record ? noErr : paramErr;
  return record;
}

}  // namespace
}  // namespace vigil::files

extern "C" OSErr GetVolMountInfoSize(SInt16 vRefNum, SInt16 *size) {
  if (size == nullptr) return paramErr;
  OSErr error = noErr;
  const auto record = vigil::files::MountRecordOf(vRefNum, &error);
  if (record) *size = static_cast<SInt16>(record->size());
  return error;
}

extern "C" OSErr GetVolMountInfo(SInt16 vRefNum, void *volMountInfo) {
  if (volMountInfo == nullptr) return paramErr;
  OSErr error = noErr;
  const auto record = vigil::files::MountRecordOf(vRefNum, &error);
  if (record) std::memcpy(volMountInfo, record->data(), record->size());
  return error;
}
