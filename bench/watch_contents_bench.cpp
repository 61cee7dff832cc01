// The contents criterion (each entry's name, size, dates and inode) against the
// item count alone, over one large folder: time and the peak memory per entry.
#include "bench/bench_ratios.hpp"
#include "bench/watch_folder.hpp"

#include <sys/resource.h>

#include <string>

namespace {

long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One criterion alone: the item count, against the entries' names, sizes,
// dates and inodes, which cost a status call per entry. The folder's time is
// kept unsettled, so that the count is read at every check as it is after a
// change (a settled folder's count is not read at all), while the contents are
// read at every check whatever the folder's time.
void ExamineWith(benchmark::State &state, bool count, bool contents) {
  const std::string folder = vigil::bench::WatchedFolderOf(state.range(0));
  vigil::bench::SetFolderTime(folder, vigil::bench::FolderTime::kUnsettled);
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
