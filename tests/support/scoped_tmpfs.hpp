// A small tmpfs mounted on a folder for the length of a test: a volume of its
// own that the test can also unmount. The test process first moves to a mount
// namespace of its own where it can, so that nobody else sees the mount.
// Mounting needs root; mounted() tells whether it worked.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace vigil::testing {

class ScopedTmpfs {
 public:
  explicit ScopedTmpfs(std::string mountPoint) : mountPoint_(std::move(mountPoint)) {
    static const bool isolated = unshare(CLONE_NEWNS) == 0 &&
                                 mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    (void)isolated;  // without a namespace of its own the mount is still removed at the end
    mounted_ = mount("vigil-test", mountPoint_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~ScopedTmpfs() { unmount(); }
  ScopedTmpfs(const ScopedTmpfs &) = delete;
  ScopedTmpfs &operator=(const ScopedTmpfs &) = delete;

  bool mounted() const { return mounted_; }
  void unmount() {
    if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
    mounted_ = false;
  }

 private:
  std::string mountPoint_;
  bool mounted_ = false;
};

}  // namespace vigil::testing
