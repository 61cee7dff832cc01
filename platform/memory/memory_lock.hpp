// The Memory Manager's lock. What it guards is short work (finding a record,
// a block allocated or freed, a few fields changed) that one thread does
// nearly all of, so it is built for the uncontended case: taking it is one
// atomic exchange and leaving it one plain store, where a mutex costs two
// atomic operations and two calls, and every handle call takes it. A thread
// that finds it held spins a little, then gives its processor away until the
// holder is done.
#pragma once

#include <atomic>
#include <thread>

namespace vigil::platform::memory {

class MemoryLock {
 public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire)) {
      for (int spins = 0; held_.load(std::memory_order_relaxed);) {
        if (spins < kSpins) {
          ++spins;
        } else {
          std::this_thread::yield();
        }
      }
    }
  }
  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  static constexpr int kSpins = 64;
  std::atomic<bool> held_{false};
};

}  // namespace vigil::platform::memory
