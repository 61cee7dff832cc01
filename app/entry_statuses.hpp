// The status of a snapshot's entries (inode, size, modification time), one
// status call per entry: far the largest cost of a snapshot, several times that
// of reading the folder. A large folder's calls are shared among a few threads,
// which can start on the entries read so far while the folder is still being
// read, so that on a machine of two cores the reading costs next to nothing.
#pragma once

#include "app/folder_snapshot.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <thread>
#include <vector>

namespace vigil::app {

// The size that marks an entry gone before its status was read (no real size
// comes near it: sizes are signed).
inline constexpr std::uint64_t kVanishedEntry = std::numeric_limits<std::uint64_t>::max();

// How many threads read the statuses of about that many entries: one below a
// few thousand entries, where a thread costs more than it saves; never more
// than four, nor more than the machine's cores.
std::size_t StatusThreadsFor(std::size_t entries);

// Reads one entry's status, relative to the folder's descriptor; an entry gone
// gets the size kVanishedEntry.
void ReadEntryStatus(int folder, const char *name, FolderSnapshot::Entry *entry);

// Reads the statuses of the entries, relative to the folder's descriptor, each
// entry's name at names + nameOffset and terminated.
void ReadEntryStatuses(int folder, const char *names, std::span<FolderSnapshot::Entry> entries);

// Status reads that follow the reading of the folder. The reader appends
// entries to arrays with room reserved for them, publishes those complete so
// far, and finishes; the helpers read the statuses of published entries in
// blocks. The arrays must not move while the helpers run: before they grow
// past their room, the reader stops the pipeline.
class EntryStatusPipeline {
 public:
  EntryStatusPipeline(int folder, const char *names, FolderSnapshot::Entry *entries,
                      std::size_t helpers);
  ~EntryStatusPipeline() { stop(); }
  EntryStatusPipeline(const EntryStatusPipeline &) = delete;
  EntryStatusPipeline &operator=(const EntryStatusPipeline &) = delete;

  // Entries [0, count) are complete: their statuses may be read.
  void publish(std::size_t count);
  // The reader reads statuses beside the helpers until every published entry
  // is taken, then stops them; answers as stop.
  std::size_t finish();
  // Lets the helpers end the block at hand, and waits for them. Answers how
  // many entries, from the first, have their status read.
  std::size_t stop();

 private:
  void help(bool reader);

  int folder_;
  const char *names_;
  FolderSnapshot::Entry *entries_;
  std::atomic<std::size_t> claimed_{0};
  // The count published, shifted left by one; the low bit says stop.
  std::atomic<std::uint64_t> progress_{0};
  std::vector<std::jthread> helpers_;
};

}  // namespace vigil::app
