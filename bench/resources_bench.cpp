// Opening a resource fork of 1,000 resources in 20 types and reading each
// resource once, through the resource manager, against a plain reader of the
// format written here: read the companion, parse the map into a sorted table,
// find each resource by binary search and copy its data out.
#include "bench/bench_ratios.hpp"
#include "bench/scratch_path.hpp"
#include "platform/core/big_endian.hpp"
#include "platform/files/catalog.h"
#include "platform/memory/handles.h"
#include "platform/resources/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using vigil::ReadBigEndian;

// 20 types of 50 resources each give the 1,000 resources read per run.
constexpr int kTypes = 20;
constexpr int kPerType = 50;

// The low 16 bits carry t, so t = 3 gives 0x52530003, and the types sort in the order of t.
ResType TypeNumber(int t) { return 0x52530000u | static_cast<ResType>(t); }  // 'RS' t
// IDs step by three from 128: r = 0 gives 128 and r = 49 gives 275.
SInt16 IDNumber(int r) { return static_cast<SInt16>(128 + 3 * r); }

// The item, made once through the resource manager: every resource 16 to 1,040
// bytes, every third with a name.
std::string Item() {
  const std::string folder = vigil::bench::ScratchPath("vigil-bench-fork");
  const std::string item = folder + "/item";
  // The companion file's presence is the sign that an earlier run already built the fork, so it is
  // reused untouched.
  if (std::filesystem::exists(folder + "/._item")) return item;
  std::filesystem::create_directories(folder);
  std::ofstream(item) << "data fork";
  FSRef ref{};
  FSPathMakeRef(reinterpret_cast<const UInt8 *>(item.c_str()), &ref, nullptr);
  const SInt16 refNum = FSOpenResFile(&ref, 3);
  std::mt19937 random(6);
  for (int t = 0; t < kTypes; ++t) {
    for (int r = 0; r < kPerType; ++r) {
      // Sizes are 16 plus 0 to 1,024, so 16 to 1,040 bytes, all from the fixed seed 6, so every
      // build is the same.
      Handle h = NewHandle(static_cast<Size>(16 + random() % 1025));
      for (Size i = 0; i < GetHandleSize(h); ++i) (*h)[i] = static_cast<char>(random());
      const unsigned char name[] = "\x08resource";
      // The name's first byte is the length, 8, of the text after it; r = 0, 3, ..., 48 gives 17
      // named resources per type.
      AddResource(h, TypeNumber(t), IDNumber(r), r % 3 == 0 ? name : nullptr);
    }
  }
  CloseResFile(refNum);
  return item;
}

// offset points into the whole companion file just past the 4-byte length, and length is the
// data's byte count.
struct Entry {
  uint32_t type;
  int16_t id;
  uint32_t offset;
  uint32_t length;
  bool operator<(const Entry &other) const {
    // The order is type first, then id, the same key that Read's lower_bound searches by.
    return type != other.type ? type < other.type : id < other.id;
  }
};

// The plain reader: the companion read whole, the fork's map parsed and sorted.
class PlainFork {
 public:
  explicit PlainFork(const std::string &companionPath) {
    const int fd = ::open(companionPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    ::fstat(fd, &status);
    file_.resize(static_cast<size_t>(status.st_size));
    // A short read clears file_, and a file under 26 bytes returns early with no entries, so every
    // Read then returns empty.
    if (::read(fd, file_.data(), file_.size()) != status.st_size) file_.clear();
    ::close(fd);
    if (file_.size() < 26) return;
    // The header holds a 2-byte entry count at byte 24 and 12-byte descriptors from byte 26, each
    // starting with a 4-byte ID and a 4-byte offset. The loop also stops before a descriptor would
    // run past the file. The one with ID 2 gives the fork's offset.
    for (uint32_t i = 0; i < ReadBigEndian(&file_[24], 2) && 26 + 12 * (i + 1) <= file_.size(); ++i) {
      const uint8_t *descriptor = &file_[26 + 12 * i];
      if (ReadBigEndian(descriptor, 4) == 2) fork_ = ReadBigEndian(descriptor + 4, 4);
    }
    const uint8_t *fork = file_.data() + fork_;
    // The fork's first two 4-byte fields are the offsets of its data area and its map, both
    // counted from the fork's start.
    const uint32_t data = ReadBigEndian(fork, 4);
    const uint8_t *map = fork + ReadBigEndian(fork + 4, 4);
    const uint8_t *types = map + ReadBigEndian(map + 24, 2);
    // The stored count is one less than the number of types: stored 19 gives 20, and stored 0xFFFF
    // wraps to 0, meaning none.
    const uint32_t typeCount = (ReadBigEndian(types, 2) + 1) & 0xFFFF;
    for (uint32_t t = 0; t < typeCount; ++t) {
      // Each 8-byte type entry holds the type, its resource count minus one, and its reference
      // list's offset from the type list.
      const uint8_t *type = types + 2 + 8 * t;
      const uint8_t *references = types + ReadBigEndian(type + 6, 2);
      // The comparison is <= because the stored count is one less, so 49 means 50 references.
      for (uint32_t r = 0; r <= ReadBigEndian(type + 4, 2); ++r) {
        const uint8_t *reference = references + 12 * r;
        // Each 12-byte reference has the id at byte 0 and a 3-byte data offset at byte 5. The
        // offset is relative to the data area, where each resource's bytes follow a 4-byte length.
        const uint32_t at = fork_ + data + ReadBigEndian(reference + 5, 3);
        entries_.push_back({static_cast<uint32_t>(ReadBigEndian(type, 4)),
                            static_cast<int16_t>(ReadBigEndian(reference, 2)), at + 4,
                            static_cast<uint32_t>(ReadBigEndian(&file_[at], 4))});
      }
    }
    std::sort(entries_.begin(), entries_.end());
  }

  std::vector<uint8_t> Read(uint32_t type, int16_t id) const {
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), Entry{type, id, 0, 0});
    if (found == entries_.end() || found->type != type || found->id != id) return {};
    return std::vector<uint8_t>(file_.begin() + found->offset,
                                file_.begin() + found->offset + found->length);
  }

 private:
  std::vector<uint8_t> file_;
  uint32_t fork_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace

int main(int argc, char **argv) {
  const std::string item = Item();
  const std::string companion = std::filesystem::path(item).parent_path() / "._item";
  FSRef ref{};
  FSPathMakeRef(reinterpret_cast<const UInt8 *>(item.c_str()), &ref, nullptr);

  vigil::bench::Contenders contenders;
  const std::string name = "open a fork of 1,000 resources and read each once";
  // Each timed run opens the fork, loads all 1,000 resources by type and id, sums their sizes, and
  // closes it again.
  contenders.Add(name, vigil::bench::Contenders::kOurs, [&ref] {
    const SInt16 refNum = FSOpenResFile(&ref, 1);
    size_t bytes = 0;
    for (int t = 0; t < kTypes; ++t) {
      for (int r = 0; r < kPerType; ++r) {
        Handle h = Get1Resource(TypeNumber(t), IDNumber(r));
        bytes += static_cast<size_t>(GetHandleSize(h));
        ReleaseResource(h);
      }
    }
    CloseResFile(refNum);
    benchmark::DoNotOptimize(bytes);
  });
  // The PlainFork is built inside the timed run, so reading the file and parsing and sorting the
  // map count, just as opening does on the other side.
  contenders.Add(name, "plain reader", [&companion] {
    const PlainFork fork(companion);
    size_t bytes = 0;
    for (int t = 0; t < kTypes; ++t) {
      for (int r = 0; r < kPerType; ++r) bytes += fork.Read(TypeNumber(t), IDNumber(r)).size();
    }
    benchmark::DoNotOptimize(bytes);
  });
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
