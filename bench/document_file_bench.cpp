// Saving a settings document: the atomic save (temporary file, fsync, rename,
// folder fsync) against the peer, an in-place rewrite flushed with fsync, which
// is as durable for the data but leaves a half-written file after a crash. The
// ratio is the price of never losing the previous document.
#include "bench/bench_ratios.hpp"
#include "platform/desktop/atomic_file.hpp"
#include "platform/desktop/archive/typedstream_writer.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Builds one archived settings dictionary of nine integer and six string entries, so both savers
// write the same bytes on every iteration.
std::vector<std::uint8_t> SettingsArchive() {
  vigil::desktop::archive::ArchivedDictionary settings;
  for (const char* key : {"kSendAnEmailCheckBoxKey", "kBeepCheckBoxKey", "kRevealTargetCheckBoxKey",
                          "kCheckItemCountChangeCheckBoxKey", "kCheckModificationDateChangeCheckBoxKey",
                          "kStopCheckingForChangesCheckBoxKey", "kCheckTimeIntervalUnitsPopupKey",
                          "kOpenFilesCheckBoxKey", "kStartWhenDocumentCheckBoxKey"}) {
    settings.Set(key, 1);
  }
  for (const char* key : {"kCheckTimeIntervalTextFieldKey", "kEMailAddressTextFieldKey",
                          "kEMailMessageTextFieldKey", "kTextFieldFilePathKey",
                          "kOpenFilePath1TextFieldKey", "kOpenFilePath2TextFieldKey"}) {
    settings.Set(key, std::string("/home/user/some folder/some file.txt"));
  }
  return vigil::desktop::archive::Archive(settings);
}

fs::path DocumentPath() {
  // The static initializer makes the folder once, on the first call, so every later call,
  // including the cleanup in main, gets the same path; mkdtemp replaces XXXXXX in place, hence the
  // mutable string.
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "document_file_bench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder / "doc.vigil";
}

void BM_Save_Atomic(benchmark::State& state) {
  const auto archive = SettingsArchive();
  const fs::path path = DocumentPath();
  for (auto _ : state) {
    // A result that converts to true is taken as a failed save and marks the benchmark as errored.
    if (vigil::WriteFileAtomically(path, archive)) state.SkipWithError("save failed");
  }
}
// UseRealTime measures wall time, which includes the time spent waiting for fsync, instead of CPU
// time.
BENCHMARK(BM_Save_Atomic)->UseRealTime();

void BM_Save_InPlacePeer(benchmark::State& state) {
  const auto archive = SettingsArchive();
  const fs::path path = DocumentPath();
  for (auto _ : state) {
    // O_TRUNC empties the file before the write, which is the half-written state that the atomic
    // save avoids.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, archive.data(), archive.size()) != static_cast<ssize_t>(archive.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
    }
    ::close(fd);
  }
}
BENCHMARK(BM_Save_InPlacePeer)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  vigil::bench::Contenders contenders;
  // UseRealTime adds the /real_time suffix to the reported names, so the pair must use those full
  // names for RunWithRatios to find their times.
  contenders.Pair("BM_Save_Atomic/real_time", "BM_Save_InPlacePeer/real_time");
  const int result = vigil::bench::RunWithRatios(argc, argv, contenders);
  std::error_code ignored;
  // The temporary folder is removed after all runs, and errors are ignored so that the exit status
  // stays the benchmarks' own.
  fs::remove_all(DocumentPath().parent_path(), ignored);
  return result;
}
