// Walking a tree of 200,000 items (210 folders, 199,800 files): the depth-first
// walk with a catalog record per item and the list of references to every item
// below a folder, against nftw(3), std::filesystem's recursive iterator and
// `find DIR | wc -l`, each visiting or listing the same items. nftw reads each
// item's status as the walk must for its records; std::filesystem and find read
// names and kinds only, and std::filesystem is also timed reading each status.
#include "bench/bench_ratios.hpp"
#include "bench/scratch_path.hpp"
#include "lib/files/folder_tree_walk.h"
#include "platform/files/catalog.h"
#include "platform/memory/handles.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kTopFolders = 10;
constexpr int kInnerFolders = 20;
constexpr int kFilesPerFolder = 999;
constexpr size_t kItems = kTopFolders + kTopFolders * kInnerFolders * (1 + kFilesPerFolder);

// The tree, made once and kept between runs.
std::string Tree() {
  const std::string tree = vigil::bench::ScratchPath("vigil-bench-tree");
  const std::string done = tree + ".ready";
  if (!std::filesystem::exists(done)) {
    std::filesystem::remove_all(tree);
    for (int top = 0; top < kTopFolders; ++top) {
      for (int inner = 0; inner < kInnerFolders; ++inner) {
        const std::string folder =
            tree + "/top-" + std::to_string(top) + "/folder-" + std::to_string(inner);
        std::filesystem::create_directories(folder);
        for (int file = 0; file < kFilesPerFolder; ++file) {
          const std::string path = folder + "/file-" + std::to_string(file) + ".txt";
          close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
      }
    }
    std::ofstream(done) << "ready";
  }
  return tree;
}

const std::string &TheTree() {
  static const std::string tree = Tree();
  return tree;
}

FSRef TreeRef() {
  FSRef ref{};
  FSPathMakeRef(reinterpret_cast<const UInt8 *>(TheTree().c_str()), &ref, nullptr);
  return ref;
}

OSErr CountItem(void *userData, CInfoPBRec *) {
  ++*static_cast<size_t *>(userData);
  return noErr;
}

thread_local size_t nftwCount = 0;
thread_local std::vector<std::string> *nftwPaths = nullptr;

int CountNftw(const char *, const struct stat *, int, FTW *) {
  ++nftwCount;
  return 0;
}

int ListNftw(const char *path, const struct stat *, int, FTW *) {
  nftwPaths->emplace_back(path);
  return 0;
}

size_t Find() {
  const std::string command = "find '" + TheTree() + "' | wc -l";
  FILE *pipe = popen(command.c_str(), "r");
  size_t lines = 0;
  if (pipe != nullptr) {
    if (std::fscanf(pipe, "%zu", &lines) != 1) lines = 0;
    pclose(pipe);
  }
  return lines - 1;  // find prints the starting folder too
}

void Register(vigil::bench::Contenders &contenders) {
  const std::string walk = "depth-first walk of 200,000 items";
  const std::string list = "list of every item below a folder";
  contenders.Add(walk, vigil::bench::Contenders::kOurs, [] {
    size_t items = 0;
    const FSRef tree = TreeRef();
    FSRefIterateFolder(&tree, 0, 0, CountItem, &items);
    benchmark::DoNotOptimize(items);
  });
  contenders.Add(walk, "nftw", [] {
    nftwCount = 0;
    nftw(TheTree().c_str(), CountNftw, 64, FTW_PHYS);
    benchmark::DoNotOptimize(nftwCount);
  });
  contenders.Add(walk, "std::filesystem", [] {
    size_t items = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(TheTree())) {
      benchmark::DoNotOptimize(entry);
      ++items;
    }
    benchmark::DoNotOptimize(items);
  });
  // The walk hands over each item's record (kind, size, dates, lock): the same
  // walk through std::filesystem reading each item's status once, as a caller
  // wanting more than names would.
  contenders.Add(walk, "std::filesystem with status", [] {
    size_t items = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(TheTree())) {
      benchmark::DoNotOptimize(entry.symlink_status());
      ++items;
    }
    benchmark::DoNotOptimize(items);
  });
  contenders.Add(walk, "find | wc -l", [] { benchmark::DoNotOptimize(Find()); });

  contenders.Add(list, vigil::bench::Contenders::kOurs, [] {
    Handle refs = nullptr;
    UInt32 count = 0;
    const FSRef tree = TreeRef();
    FSRefBuildSubItemList(&tree, &refs, &count);
    benchmark::DoNotOptimize(count);
    DisposeHandle(refs);
  });
  contenders.Add(list, "nftw", [] {
    std::vector<std::string> paths;
    nftwPaths = &paths;
    nftw(TheTree().c_str(), ListNftw, 64, FTW_PHYS);
    benchmark::DoNotOptimize(paths.size());
  });
  contenders.Add(list, "std::filesystem", [] {
    std::vector<std::filesystem::path> paths;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(TheTree())) {
      paths.push_back(entry.path());
    }
    benchmark::DoNotOptimize(paths.size());
  });
  contenders.Add(list, "find | wc -l", [] { benchmark::DoNotOptimize(Find()); });
}

// Every contender meets the same items; a walk that missed some would be no match.
bool SameItemsEverywhere() {
  size_t walked = 0;
  const FSRef tree = TreeRef();
  FSRefIterateFolder(&tree, 0, 0, CountItem, &walked);
  UInt32 listed = 0;
  FSRefBuildSubItemList(&tree, nullptr, &listed);
  nftwCount = 0;
  nftw(TheTree().c_str(), CountNftw, 64, FTW_PHYS);
  size_t iterated = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(TheTree());
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    ++iterated;
  }
  const size_t found = Find();
  std::printf("items: walk %zu, list %u, nftw %zu (with the start), std::filesystem %zu, find %zu\n",
              walked, listed, nftwCount, iterated, found);
  return walked == kItems && listed == kItems && nftwCount == kItems + 1 && iterated == kItems &&
         found == kItems;
}

}  // namespace

int main(int argc, char **argv) {
  if (!SameItemsEverywhere()) return 1;
  vigil::bench::Contenders contenders;
  Register(contenders);
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
