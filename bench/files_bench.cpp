// Reading the type, creator and Finder flags of every file of a folder of
// 10,000 files, half of them with companions, through the file layer, against
// a stat of each file plus a direct read of its companion.
#include "bench/bench_ratios.hpp"
#include "bench/scratch_path.hpp"
#include "platform/files/apple_double.hpp"
#include "platform/files/catalog.h"
#include "platform/files/catalog_changes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Both benchmarks expect exactly kFiles / 2 typed files, because only even-numbered files get a
// companion.
constexpr int kFiles = 10'000;

// The folder, made once and kept between runs: files "file-N", and for even N
// a companion with type 'TEXT', creator 'ttxt' and a flag, written directly.
std::string Folder() {
  // The ready marker is a sibling of the folder, not a file inside it. It is written last, so an
  // interrupted build leaves no marker, and the next run wipes the folder and builds it again.
  const std::string folder = vigil::bench::ScratchPath("vigil-bench-finder");
  const std::string done = folder + ".ready";
  if (!std::filesystem::exists(done)) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The companion is encoded once, so all 5,000 companion files hold identical bytes.
    vigil::files::Companion companion;
    std::memcpy(companion.finderInfo.data(), "TEXTttxt\x01\x00", 10);
    const std::vector<uint8_t> bytes = vigil::files::EncodeCompanion(companion);
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "file-" + std::to_string(i);
      std::ofstream(folder + "/" + name) << "contents";
      if (i % 2 == 0) {
        std::ofstream(folder + "/._" + name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<long>(bytes.size()));
      }
    }
    // Written only after every file and companion exists, so its presence means the folder is
    // complete.
    std::ofstream(done) << "ready";
  }
  return folder;
}

// All three fields stay zero when the file, its companion or the entry is missing. The caller
// counts that as untyped.
struct FinderFields {
  uint32_t type, creator;
  uint16_t flags;
};

// Reads four bytes as a big-endian value, the byte order of the companion's header. For example,
// bytes 00 00 00 09 give 9.
uint32_t Big32(const uint8_t *at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// The peer: stat, then the companion's Finder-info entry read by hand.
FinderFields ReadDirectly(const std::string &folder, const std::string &name) {
  FinderFields fields{};
  struct stat status {};
  // A missing data file counts as untyped even when a companion for it exists.
  if (::stat((folder + "/" + name).c_str(), &status) != 0) return fields;
  const int fd = ::open((folder + "/._" + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fields;
  // Only one read of up to 4096 bytes is made, so the header, the descriptors and the entry must
  // all lie within what it returned.
  uint8_t buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  // 26 bytes is the fixed part of the header, ending with the two-byte entry count at offsets 24
  // and 25.
  if (got < 26) return fields;
  const unsigned count = unsigned{buffer[24]} << 8 | buffer[25];
  // Each descriptor is 12 bytes, starting at offset 26, so descriptor i ends at 26 + 12(i+1). With
  // a count of 2, for example, got must reach 50. The loop stops at the declared count or at the
  // end of the bytes read, whichever comes first.
  for (unsigned i = 0; i < count && 26 + 12 * (i + 1) <= static_cast<size_t>(got); ++i) {
    const uint8_t *descriptor = buffer + 26 + 12 * i;
    const uint32_t offset = Big32(descriptor + 4);
    // A descriptor's first word is the entry ID and its second the entry's offset. Only ID 9 is
    // taken, and its 10 bytes of type, creator and flags must lie inside the read. A later
    // matching descriptor overwrites an earlier one.
    if (Big32(descriptor) == 9 && offset + 10 <= static_cast<size_t>(got)) {
      fields.type = Big32(buffer + offset);
      fields.creator = Big32(buffer + offset + 4);
      fields.flags = static_cast<uint16_t>(buffer[offset + 8] << 8 | buffer[offset + 9]);
    }
  }
  return fields;
}

// Holds the plain names for the peer, length-prefixed names for the file layer, and the folder's
// volume and node ID, so each lookup goes by parent ID plus name.
struct Setup {
  std::string folder;
  std::vector<std::string> names;
  std::vector<std::array<unsigned char, 256>> pascalNames;
  FSSpec folderSpec{};
  SInt32 folderID = 0;

  // folder is declared first, so it is initialised before the body's path-to-ref call uses it.
  Setup() : folder(Folder()) {
    for (int i = 0; i < kFiles; ++i) names.push_back("file-" + std::to_string(i));
    pascalNames.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      // Each name fits the length byte; the longest, "file-9999", has 9 characters.
      pascalNames[i][0] = static_cast<unsigned char>(names[i].size());
      std::memcpy(pascalNames[i].data() + 1, names[i].data(), names[i].size());
    }
    FSRef ref{};
    FSPathMakeRef(reinterpret_cast<const UInt8 *>(folder.c_str()), &ref, nullptr);
    FSCatalogInfo info{};
    // folderSpec is wanted only for its vRefNum; the folder's own ID comes from info.nodeID.
    FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, &folderSpec, nullptr);
    folderID = static_cast<SInt32>(info.nodeID);
  }
};

// The local static builds the folder and the name tables on first use and shares them between both
// benchmarks, before either timed loop starts.
Setup &TheSetup() {
  static Setup setup;
  return setup;
}

void BM_FinderInfoVigil(benchmark::State &state) {
  Setup &setup = TheSetup();
  for (auto _ : state) {
    uint32_t typed = 0;
    for (const auto &name : setup.pascalNames) {
      FInfo info{};
      // A file counts as typed only when the lookup succeeds and its type is non-zero.
      if (HGetFInfo(setup.folderSpec.vRefNum, setup.folderID, name.data(), &info) == noErr &&
          info.fdType != 0) {
        ++typed;
      }
    }
    // Any count other than 5,000 marks the run as wrong, not merely slow.
    if (typed != kFiles / 2) state.SkipWithError("wrong count of typed files");
    benchmark::DoNotOptimize(typed);
  }
}

void BM_FinderInfoStatAndRead(benchmark::State &state) {
  Setup &setup = TheSetup();
  for (auto _ : state) {
    uint32_t typed = 0;
    for (const auto &name : setup.names) {
      if (ReadDirectly(setup.folder, name).type != 0) ++typed;
    }
    if (typed != kFiles / 2) state.SkipWithError("wrong count of typed files");
    benchmark::DoNotOptimize(typed);
  }
}

BENCHMARK(BM_FinderInfoVigil)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinderInfoStatAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  vigil::bench::Contenders contenders;
  // These names carry no suffix because neither benchmark sets Iterations or Arg.
  contenders.Pair("BM_FinderInfoVigil", "BM_FinderInfoStatAndRead");
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
