#include "app/entry_statuses.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace vigil::app {
namespace {

using Entry = FolderSnapshot::Entry;

// Entries taken by one thread at a time: enough to make the hand-over cheap,
// few enough that the threads finish together.
constexpr std::size_t kBlock = 256;

void ReadStatusesHere(int folder, const char *names, std::span<Entry> entries) {
  for (Entry &entry : entries) ReadEntryStatus(folder, names + entry.nameOffset, &entry);
}

}  // namespace

void ReadEntryStatus(int folder, const char *name, Entry *entry) {
  struct stat status {};
  if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    entry->size = kVanishedEntry;
    return;
  }
  entry->inode = static_cast<std::uint64_t>(status.st_ino);
  entry->modifiedNanoseconds =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  entry->size = static_cast<std::uint64_t>(status.st_size);
  entry->readEveryCheck = S_ISDIR(status.st_mode) || status.st_nlink > 1;
}

std::size_t StatusThreadsFor(std::size_t entries) {
  constexpr std::size_t kEntriesPerThread = 4096;
  constexpr std::size_t kMostThreads = 4;
  // Below two threads' worth the answer is 1 whatever the core count, which
  // is not asked for then (reading it opens a file).
  if (entries < 2 * kEntriesPerThread) return 1;
  return std::clamp<std::size_t>(
      std::min<std::size_t>(std::thread::hardware_concurrency(), entries / kEntriesPerThread), 1,
      kMostThreads);
}

void ReadEntryStatuses(int folder, const char *names, std::span<Entry> entries) {
  const std::size_t threads = StatusThreadsFor(entries.size());
  if (threads == 1) {
    ReadStatusesHere(folder, names, entries);
    return;
  }
  EntryStatusPipeline pipeline(folder, names, entries.data(), threads - 1);
  pipeline.publish(entries.size());
  pipeline.finish();
}

EntryStatusPipeline::EntryStatusPipeline(int folder, const char *names, Entry *entries,
                                         std::size_t helpers)
    : folder_(folder), names_(names), entries_(entries) {
  // Room first: a failure once threads run would leave them waiting.
  helpers_.reserve(helpers);
  try {
    while (helpers_.size() < helpers) helpers_.emplace_back([this] { help(false); });
  } catch (const std::system_error &) {
    // Fewer threads than hoped for: the reader reads what they leave.
  }
}

void EntryStatusPipeline::publish(std::size_t count) {
  progress_.store(static_cast<std::uint64_t>(count) << 1, std::memory_order_release);
  progress_.notify_all();
}

std::size_t EntryStatusPipeline::finish() {
  help(true);
  return stop();
}

std::size_t EntryStatusPipeline::stop() {
  progress_.fetch_or(1, std::memory_order_acq_rel);
  progress_.notify_all();
  helpers_.clear();  // joins them: every block taken is read
  return claimed_.load(std::memory_order_relaxed);
}

void EntryStatusPipeline::help(bool reader) {
  for (;;) {
    // Acquiring the progress makes the published entries' names visible.
    const std::uint64_t progress = progress_.load(std::memory_order_acquire);
    if ((progress & 1) != 0) return;
    const auto published = static_cast<std::size_t>(progress >> 1);
    std::size_t start = claimed_.load(std::memory_order_relaxed);
    if (start < published) {
      const std::size_t end = std::min(start + kBlock, published);
      if (claimed_.compare_exchange_weak(start, end, std::memory_order_relaxed)) {
        ReadStatusesHere(folder_, names_, std::span(entries_ + start, end - start));
      }
      continue;
    }
    if (reader) return;
    progress_.wait(progress, std::memory_order_acquire);
  }
}

}  // namespace vigil::app
