#include "platform/files/shared_status_reads.hpp"

#include "platform/core/result_codes.h"
#include "platform/files/file_descriptor.hpp"
#include "platform/files/item_status.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vigil::files {
namespace {

// Shorter lists are read by the caller alone: handing work to the helper costs
// about as much as a few dozen status calls.
constexpr size_t kSharedFrom = 64;

enum Claim : uint8_t { kUnclaimed, kCallerReads, kHelperReads, kHelperRead };

struct HelperRead {
  struct stat status;
  timespec created;
  bool found;
};

// One list of items as the helper sees it: its own copies of the names and of
// the folder's descriptor, so that it may finish a status call after the
// caller has moved on, and the claim on each item.
class StatusBatch {
 public:
  StatusBatch(int folderFd, std::span<const ListedItem> items)
      : folder_(fcntl(folderFd, F_DUPFD_CLOEXEC, 0)),
        offsets_(items.size()),
        claims_(std::make_unique<std::atomic<uint8_t>[]>(items.size())),
        reads_(std::make_unique_for_overwrite<HelperRead[]>(items.size())) {
    for (size_t i = 0; i < items.size(); ++i) {
      offsets_[i] = names_.size();
      names_.append(items[i].name);
      names_.push_back('\0');
    }
  }
  StatusBatch(const StatusBatch &) = delete;
  StatusBatch &operator=(const StatusBatch &) = delete;

  bool usable() const { return folder_.get() >= 0; }

  // The caller's side, front to back: the item's status from the helper when
  // it has read it, else read here.
  void ReadForCaller(int folderFd, size_t index, ListedItem &item) {
    uint8_t claim = kUnclaimed;
    if (!claims_[index].compare_exchange_strong(claim, kCallerReads, std::memory_order_acquire) &&
        claim == kHelperRead) {
      const HelperRead &read = reads_[index];
      item.hasStatus = read.found;
      item.status = read.status;
      item.created = read.created;
      return;
    }
    ReadListedStatus(folderFd, item);
  }

  // The helper's side, back to front, until it meets an item the caller took.
  void ReadForHelper() {
    for (size_t index = offsets_.size(); index-- > 0;) {
      uint8_t claim = kUnclaimed;
      if (!claims_[index].compare_exchange_strong(claim, kHelperReads,
                                                  std::memory_order_relaxed)) {
        return;
      }
      HelperRead &read = reads_[index];
      read.found = ItemStatusAt(folder_.get(), names_.data() + offsets_[index], &read.status,
                                &read.created) == noErr;
      claims_[index].store(kHelperRead, std::memory_order_release);
    }
  }

 private:
  const FileDescriptor folder_;
  std::string names_;  // each followed by a NUL
  std::vector<size_t> offsets_;
  const std::unique_ptr<std::atomic<uint8_t>[]> claims_;
  const std::unique_ptr<HelperRead[]> reads_;
};

// The background thread and the one list it is offered at a time; a newer list
// replaces one it has not started.
class StatusHelper {
 public:
  void Offer(std::shared_ptr<StatusBatch> batch) {
    {
      const std::lock_guard lock(mutex_);
      offered_ = std::move(batch);
    }
    ready_.notify_one();
  }

  // Takes back a list the helper has not started, which holds the folder open.
  void Withdraw(const std::shared_ptr<StatusBatch> &batch) {
    const std::lock_guard lock(mutex_);
    if (offered_ == batch) offered_.reset();
  }

  void Run() {
    for (;;) {
      std::shared_ptr<StatusBatch> batch;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return offered_ != nullptr; });
        batch = std::move(offered_);
      }
      batch->ReadForHelper();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::shared_ptr<StatusBatch> offered_;
};

bool HasSecondProcessor() {
  cpu_set_t processors;
  return sched_getaffinity(0, sizeof processors, &processors) == 0 && CPU_COUNT(&processors) > 1;
}

// Starts the helper's thread with every signal blocked, so that the program's
// signals go to its own threads. Never destroyed: the thread waits for work
// for as long as the process lives.
StatusHelper *StartHelper() {
  if (!HasSecondProcessor()) return nullptr;
  auto helper = std::make_unique<StatusHelper>();
  sigset_t every;
  sigset_t previous;
  sigfillset(&every);
  pthread_sigmask(SIG_SETMASK, &every, &previous);
  bool started = true;
  try {
    std::thread thread([helper = helper.get()] { helper->Run(); });
    pthread_setname_np(thread.native_handle(), "vigil-status");
    thread.detach();
  } catch (const std::system_error &) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started ? helper.release() : nullptr;
}

// The process's helper, started at first need; none with a single processor,
// and none in a child forked after it started, which has no such thread.
StatusHelper *TheHelper() {
  static const pid_t starter = getpid();
  static StatusHelper *const helper = StartHelper();
  return getpid() == starter ? helper : nullptr;
}

}  // namespace

void ReadListedStatus(int folderFd, ListedItem &item) {
  item.hasStatus = ItemStatusAt(folderFd, item.name.c_str(), &item.status, &item.created) == noErr;
}

void ReadListedStatuses(int folderFd, std::span<ListedItem> items) {
  StatusHelper *helper = items.size() >= kSharedFrom ? TheHelper() : nullptr;
  std::shared_ptr<StatusBatch> batch;
  if (helper != nullptr) {
    batch = std::make_shared<StatusBatch>(folderFd, items);
    if (batch->usable()) {
      helper->Offer(batch);
    } else {
      batch.reset();
    }
  }
  for (size_t index = 0; index < items.size(); ++index) {
    if (batch != nullptr) {
      batch->ReadForCaller(folderFd, index, items[index]);
    } else {
      ReadListedStatus(folderFd, items[index]);
    }
  }
  if (batch != nullptr) helper->Withdraw(batch);
}

}  // namespace vigil::files
