// The file layer's bulk work against the system's own tools, each run as a
// process in the same binary's run: copying a 1 GiB file (against cp, which uses
// copy_file_range), deleting a tree of 100,000 items (against rm -rf) and
// finding a pattern near the end of a 1 GiB text file (against grep -F -b -m1).
// The files are made once under $TMPDIR and kept between runs.
#include "bench/bench_ratios.hpp"
#include "bench/scratch_path.hpp"
#include "lib/files/content_search.h"
#include "lib/files/fork_copying.h"
#include "lib/files/item_deletion.h"
#include "platform/files/catalog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kBigFileSize = uint64_t{1} << 30;
constexpr int kTreeFolders = 100;
constexpr int kFilesPerFolder = 999;  // with the folders: 100,000 items
constexpr std::string_view kNeedle = "vigil-needle-8123";

std::string Base() {
  return vigil::bench::ScratchPath("vigil-bench-file-layer");
}

// A 1 GiB file of lines of lowercase letters, with the needle in its last MiB.
std::string BigText() {
  const std::string path = Base() + "/big.txt";
  if (fs::exists(path) && fs::file_size(path) == kBigFileSize) return path;
  fs::create_directories(Base());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::mt19937_64 random(42);
  std::string line(80, 'a');
  line.back() = '\n';
  uint64_t written = 0;
  const uint64_t needleAt = kBigFileSize - (uint64_t{1} << 20);
  std::string block;
  while (written < kBigFileSize) {
    block.clear();
    while (block.size() < (1u << 20) && written + block.size() < kBigFileSize) {
      for (size_t i = 0; i + 1 < line.size(); ++i) line[i] = static_cast<char>('a' + random() % 26);
      block += line;
    }
    block.resize(std::min<uint64_t>(block.size(), kBigFileSize - written));
    if (written <= needleAt && needleAt < written + block.size()) {
      block.replace(needleAt - written, kNeedle.size(), kNeedle);
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += block.size();
  }
  return path;
}

FSSpec SpecOf(const std::string &path) {
  FSRef ref{};
  FSSpec fileSpec{};
  FSPathMakeRef(reinterpret_cast<const UInt8 *>(path.c_str()), &ref, nullptr);
  FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &fileSpec, nullptr);
  return fileSpec;
}

// The triple of a name that does not exist yet in a folder.
FSSpec SpecIn(const std::string &folder, const std::string &name) {
  FSRef ref{};
  FSCatalogInfo info{};
  FSSpec folderSpec{};
  FSPathMakeRef(reinterpret_cast<const UInt8 *>(folder.c_str()), &ref, nullptr);
  FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, nullptr, &folderSpec, nullptr);
  unsigned char pascal[256] = {static_cast<unsigned char>(name.size())};
  std::memcpy(pascal + 1, name.data(), name.size());
  FSSpec fileSpec{};
  FSMakeFSSpec(folderSpec.vRefNum, static_cast<SInt32>(info.nodeID), pascal, &fileSpec);
  return fileSpec;
}

// Reads a file once so that every contender finds it in the page cache.
std::string Warm(const std::string &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> buffer(1 << 20);
  while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
  return path;
}

// Writes back what earlier runs left dirty, so that no contender pays for another's.
void Settle() {
  const int fd = ::open(Base().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }
}

// Runs a program with its output thrown away; true when it exits with 0.
bool Run(std::vector<std::string> arguments) {
  std::vector<char *> argv;
  for (std::string &argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CopyVigil(benchmark::State &state) {
  const std::string source = Warm(BigText());
  const std::string copy = Base() + "/copy.txt";
  const FSSpec sourceSpec = SpecOf(source);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(copy);
    const FSSpec copySpec = SpecIn(Base(), "copy.txt");
    Settle();
    state.ResumeTiming();
    if (FSpCopyFileDataFork(&sourceSpec, &copySpec) != noErr) state.SkipWithError("copy failed");
  }
}

void BM_CopyCp(benchmark::State &state) {
  const std::string source = Warm(BigText());
  const std::string copy = Base() + "/copy.txt";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(copy);
    Settle();
    state.ResumeTiming();
    if (!Run({"cp", source, copy})) state.SkipWithError("cp failed");
  }
}

// A fresh tree of 100 folders of 999 files each.
std::string MakeTree() {
  const std::string tree = Base() + "/tree";
  fs::remove_all(tree);
  for (int f = 0; f < kTreeFolders; ++f) {
    const std::string folder = tree + "/folder-" + std::to_string(f);
    fs::create_directories(folder);
    for (int i = 0; i < kFilesPerFolder; ++i) {
      const int fd = ::open((folder + "/file-" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
  }
  return tree;
}

void BM_DeleteTreeVigil(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    const FSSpec tree = SpecOf(MakeTree());
    Settle();
    state.ResumeTiming();
    if (FSpDeleteFolder(&tree, nullptr, nullptr) != noErr) state.SkipWithError("delete failed");
  }
}

void BM_DeleteTreeRm(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string tree = MakeTree();
    Settle();
    state.ResumeTiming();
    if (!Run({"rm", "-rf", tree})) state.SkipWithError("rm failed");
  }
}

void BM_SearchVigil(benchmark::State &state) {
  const FSSpec big = SpecOf(Warm(BigText()));
  for (auto _ : state) {
    UInt32 offset = 0;
    if (FSpSearchFileContents(&big, kNeedle.data(), kNeedle.size(), nullptr, 0, 1, &offset) != noErr) {
      state.SkipWithError("not found");
    }
    benchmark::DoNotOptimize(offset);
  }
}

void BM_SearchGrep(benchmark::State &state) {
  const std::string big = Warm(BigText());
  for (auto _ : state) {
    if (!Run({"grep", "-F", "-b", "-m1", std::string(kNeedle), big})) state.SkipWithError("grep failed");
  }
}

BENCHMARK(BM_CopyVigil)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyCp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteTreeVigil)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteTreeRm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchVigil)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchGrep)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
  vigil::bench::Contenders contenders;
  contenders.Pair("BM_CopyVigil/iterations:3", "BM_CopyCp/iterations:3");
  contenders.Pair("BM_DeleteTreeVigil/iterations:3", "BM_DeleteTreeRm/iterations:3");
  contenders.Pair("BM_SearchVigil/iterations:5", "BM_SearchGrep/iterations:5");
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
