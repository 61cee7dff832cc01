// One examination of a large folder by the watch, against a plain getdents loop
// over the same folder and against `find DIR -mindepth 1 -maxdepth 1 | wc -l`;
// and the contents criterion against the item count alone.
#include "tests/support/document_test_services.hpp"
#include "app/my_document.hpp"
#include "app/stored_window.hpp"
#include "bench/bench_ratios.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A folder of the given number of empty files, made once and kept between runs.
std::string FolderOf(int entries) {
  const char *base = std::getenv("TMPDIR");
  const std::string folder = std::string(base != nullptr ? base : "/tmp") + "/vigil-bench-" +
                             std::to_string(entries);
  const std::string done = folder + ".ready";
  if (!std::filesystem::exists(done)) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < entries; ++i) {
      const int fd = open((folder + "/file-" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) close(fd);
    }
    std::ofstream(done) << "ready";
  }
  return folder;
}

long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_Examination(benchmark::State &state) {
  const std::string folder = FolderOf(static_cast<int>(state.range(0)));
  vigil::app::TestServices services;
  vigil::app::StoredWindow window;
  window.folderPath.setStringValue(folder);
  window.checkItemCount.setState(1);
  window.checkModificationDate.setState(1);
  vigil::app::MyDocument document(services);
  document.connectOutlets(window.outlets());
  document.buttonStartStop(nullptr);  // takes the baseline
  for (auto _ : state) benchmark::DoNotOptimize(document.hasTargetChanged());
  state.counters["max_rss_kB"] = static_cast<double>(MaxResidentKilobytes());
}

// One criterion alone: the item count, against the entries' names, sizes,
// dates and inodes, which cost a status call per entry.
void ExamineWith(benchmark::State &state, bool count, bool contents) {
  const std::string folder = FolderOf(static_cast<int>(state.range(0)));
  vigil::app::TestServices services;
  vigil::app::StoredWindow window;
  window.folderPath.setStringValue(folder);
  window.checkItemCount.setState(count ? 1 : 0);
  window.checkModificationDate.setState(0);
  window.checkContents.setState(contents ? 1 : 0);
  vigil::app::MyDocument document(services);
  document.connectOutlets(window.outlets());
  const long before = MaxResidentKilobytes();
  document.buttonStartStop(nullptr);  // takes the baseline
  for (auto _ : state) benchmark::DoNotOptimize(document.hasTargetChanged());
  // Growth of the peak while a snapshot is held and another taken, per entry.
  state.counters["rss_growth_B_per_entry"] =
      static_cast<double>(MaxResidentKilobytes() - before) * 1024 / static_cast<double>(state.range(0));
}

void BM_CountOnlyExamination(benchmark::State &state) { ExamineWith(state, true, false); }
void BM_ContentsExamination(benchmark::State &state) { ExamineWith(state, false, true); }

void BM_GetdentsLoop(benchmark::State &state) {
  const std::string folder = FolderOf(static_cast<int>(state.range(0)));
  std::vector<char> buffer(256 * 1024);
  for (auto _ : state) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    long entries = 0;
    while (true) {
      const long read = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
      if (read <= 0) break;
      for (long offset = 0; offset < read;) {
        const char *name = buffer.data() + offset + 19;
        const unsigned short length = *reinterpret_cast<unsigned short *>(buffer.data() + offset + 16);
        if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))) ++entries;
        offset += length;
      }
    }
    close(fd);
    benchmark::DoNotOptimize(entries);
  }
}

void BM_FindWc(benchmark::State &state) {
  const std::string folder = FolderOf(static_cast<int>(state.range(0)));
  const std::string command = "find " + folder + " -mindepth 1 -maxdepth 1 | wc -l";
  for (auto _ : state) {
    FILE *pipe = popen(command.c_str(), "r");
    char line[64] = {};
    benchmark::DoNotOptimize(std::fgets(line, sizeof line, pipe));
    pclose(pipe);
  }
}

BENCHMARK(BM_Examination)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountOnlyExamination)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentsExamination)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetdentsLoop)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWc)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  vigil::bench::Contenders contenders;
  contenders.Pair("BM_Examination/100000", "BM_GetdentsLoop/100000");
  contenders.Pair("BM_Examination/100000", "BM_FindWc/100000");
  // The contents criterion against the count alone (the target is at most 3).
  contenders.Pair("BM_ContentsExamination/100000", "BM_CountOnlyExamination/100000");
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
