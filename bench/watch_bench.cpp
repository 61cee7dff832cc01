// One check of a folder by the watch: of an unchanged folder against one stat
// of it, and of a changed one (which must be read) against a plain getdents
// loop over the same folder and against `find DIR -mindepth 1 -maxdepth 1 | wc -l`.
#include "bench/bench_ratios.hpp"
#include "bench/watch_folder.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using vigil::bench::FolderTime;

// Folder entry counts; each benchmark below runs once per size.
constexpr long kSizes[] = {10, 1000, 100000, 1000000};

long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in kilobytes and is the process's peak so far, so it includes every
  // benchmark run before.
  return usage.ru_maxrss;
}

void Check(benchmark::State &state, FolderTime time) {
  // Made on first use and kept between runs.
  const std::string folder = vigil::bench::WatchedFolderOf(state.range(0));
  // Set before WatchOn is built, because its constructor takes the baseline.
  vigil::bench::SetFolderTime(folder, time);
  vigil::bench::WatchOn watch(folder);
  for (auto _ : state) benchmark::DoNotOptimize(watch.document.hasTargetChanged());
  state.counters["max_rss_kB"] = static_cast<double>(MaxResidentKilobytes());
}

void BM_UnchangedCheck(benchmark::State &state) { Check(state, FolderTime::kSettled); }
// A folder whose time is not settled is read at every check, as a changed one is.
void BM_ChangedCheck(benchmark::State &state) { Check(state, FolderTime::kUnsettled); }

void BM_StatFolder(benchmark::State &state) {
  const std::string folder = vigil::bench::WatchedFolderOf(state.range(0));
  struct stat status {};
  for (auto _ : state) benchmark::DoNotOptimize(stat(folder.c_str(), &status));
}

void BM_GetdentsLoop(benchmark::State &state) {
  const std::string folder = vigil::bench::WatchedFolderOf(state.range(0));
  // Each getdents64 call fills up to 256 KiB of records.
  std::vector<char> buffer(256 * 1024);
  for (auto _ : state) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    long entries = 0;
    while (true) {
      // Returns 0 at the end of the folder and -1 on error; both end the loop.
      const long read = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
      if (read <= 0) break;
      for (long offset = 0; offset < read;) {
        // In linux_dirent64, d_reclen is the 16-bit field at offset 16 and the name starts at
        // offset 19.
        const char *name = buffer.data() + offset + 19;
        const unsigned short length = *reinterpret_cast<unsigned short *>(buffer.data() + offset + 16);
        // Skips "." and "..", so the count is the folder's own entries.
        if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))) ++entries;
        offset += length;
      }
    }
    close(fd);
    benchmark::DoNotOptimize(entries);
  }
}

void BM_FindWc(benchmark::State &state) {
  const std::string folder = vigil::bench::WatchedFolderOf(state.range(0));
  const std::string command = "find " + folder + " -mindepth 1 -maxdepth 1 | wc -l";
  for (auto _ : state) {
    FILE *pipe = popen(command.c_str(), "r");
    char line[64] = {};
    // wc prints one line, so reading the first is enough to wait for the pipe's output.
    benchmark::DoNotOptimize(std::fgets(line, sizeof line, pipe));
    pclose(pipe);
  }
}

void Sizes(benchmark::internal::Benchmark *benchmark) {
  for (const long size : kSizes) benchmark->Arg(size);
  benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_UnchangedCheck)->Apply(Sizes);
BENCHMARK(BM_StatFolder)->Apply(Sizes);
BENCHMARK(BM_ChangedCheck)->Apply(Sizes);
BENCHMARK(BM_GetdentsLoop)->Apply(Sizes);
// Only the 100,000-entry folder, as each run starts two processes.
BENCHMARK(BM_FindWc)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  vigil::bench::Contenders contenders;
  for (const long size : kSizes) {
    const std::string arg = "/" + std::to_string(size);
    // Names follow the "BM_name/arg" form the benchmark library gives each registered size,
    // pairing each watch check with the plain call it is set against.
    contenders.Pair("BM_UnchangedCheck" + arg, "BM_StatFolder" + arg);
    contenders.Pair("BM_ChangedCheck" + arg, "BM_GetdentsLoop" + arg);
  }
  contenders.Pair("BM_ChangedCheck/100000", "BM_FindWc/100000");
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
