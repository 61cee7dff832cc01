// Acts as another user (by default `nobody`) until the scope ends, so that tests
// running as root can see what an ordinary user is refused. active() is false
// when the process may not change its user (it is not root).
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace vigil::testing {

class ScopedEffectiveUser {
 public:
  explicit ScopedEffectiveUser(const char *name = "nobody") {
    const passwd *entry = getpwnam(name);
    if (entry == nullptr || geteuid() != 0) return;
    if (setegid(entry->pw_gid) != 0) return;
    if (seteuid(entry->pw_uid) != 0) {
      if (setegid(0) != 0) std::abort();
      return;
    }
    uid_ = entry->pw_uid;
    gid_ = entry->pw_gid;
    active_ = true;
  }
  ~ScopedEffectiveUser() {
    if (active_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  }
  ScopedEffectiveUser(const ScopedEffectiveUser &) = delete;
  ScopedEffectiveUser &operator=(const ScopedEffectiveUser &) = delete;

  bool active() const { return active_; }
  uid_t uid() const { return uid_; }
  gid_t gid() const { return gid_; }

 private:
  bool active_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

}  // namespace vigil::testing
