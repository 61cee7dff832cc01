// The contents criterion (each entry's name, size, dates and inode) against the
// item count alone, over one large folder: time and the peak memory per entry.
#include "bench/bench_ratios.hpp"
#include "bench/watch_folder.hpp"

#include "app/folder_snapshot.hpp"

#include <sys/resource.h>

#include <string>

namespace {

constexpr long kEntries = 100000;

long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// How the folder changes between two checks.
enum class Between { kNothing, kOneEdit };

// One criterion alone: the item count, against the entries' names, sizes,
// dates and inodes. The folder's time is kept unsettled, so that the count is
// read at every check as it is after a change (a settled folder's count is not
// read at all). The contents are read whole at the start (and every 30 seconds
// of a watch); between those, the folder's change notices name what to read.
void ExamineWith(benchmark::State &state, bool count, bool contents, Between between) {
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
  long edit = 0;
  for (auto _ : state) {
    if (between == Between::kOneEdit) {
      // A new time on one file, another each time: one entry to read again.
      const std::string file = folder + "/file-" + std::to_string(edit++ % state.range(0));
      utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
    }
    benchmark::DoNotOptimize(document.hasTargetChanged());
  }
  // Growth of the peak while a snapshot is held and another taken, per entry.
  state.counters["rss_growth_B_per_entry"] =
      static_cast<double>(MaxResidentKilobytes() - before) * 1024 / static_cast<double>(state.range(0));
}

void BM_CountOnlyExamination(benchmark::State &state) { ExamineWith(state, true, false, Between::kNothing); }
void BM_ContentsExamination(benchmark::State &state) { ExamineWith(state, false, true, Between::kNothing); }
void BM_ContentsExaminationOneEdit(benchmark::State &state) {
  ExamineWith(state, false, true, Between::kOneEdit);
}

// What the contents criterion costs when it reads the whole folder: at the
// start, every 30 seconds, and at every check of a network folder.
void BM_ContentsWholeRead(benchmark::State &state) {
  const std::string folder = vigil::bench::WatchedFolderOf(state.range(0));
  vigil::app::FolderSnapshot previous;
  vigil::app::FolderSnapshot::Take(folder, &previous);
  for (auto _ : state) {
    vigil::app::FolderSnapshot now;
    benchmark::DoNotOptimize(vigil::app::FolderSnapshot::Take(folder, &now, &previous));
  }
}

BENCHMARK(BM_CountOnlyExamination)->Arg(kEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentsExamination)->Arg(kEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentsExaminationOneEdit)->Arg(kEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentsWholeRead)->Arg(kEntries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  vigil::bench::Contenders contenders;
  // The target is at most 3 for a check; the whole read is shown for what it costs.
  const std::string count = "BM_CountOnlyExamination/" + std::to_string(kEntries);
  for (const char *contents : {"BM_ContentsExamination/", "BM_ContentsExaminationOneEdit/", "BM_ContentsWholeRead/"}) {
    contenders.Pair(contents + std::to_string(kEntries), count);
  }
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
