// The contents criterion (each entry's name, size, dates and inode) against the
// item count alone, over one large folder: time and the peak memory per entry.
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

BENCHMARK(BM_CountOnlyExamination)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentsExamination)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  vigil::bench::Contenders contenders;
  // The target is at most 3.
  contenders.Pair("BM_ContentsExamination/100000", "BM_CountOnlyExamination/100000");
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
