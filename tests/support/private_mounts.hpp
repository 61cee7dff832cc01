// Running a check in a child process with mounts of its own: a user and mount
// namespace where tmpfs file systems can be mounted that nothing else sees.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace vigil::testing {

// The exit status of a child that could not set up its situation.
inline constexpr int kChildSkipped = 77;

// Runs a check in a child process and answers its exit status (0 when it held).
inline int RunInChild(const std::function<int()> &check) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(check());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child: private mounts. As root only a mount namespace is needed; others
// get a user namespace too, in which they are root.
inline bool EnterPrivateMounts() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto write = [](const char *file, const std::string &text) {
      std::ofstream out(file);
      out << text;
      out.close();
      return !out.fail();
    };
    if (!write("/proc/self/setgroups", "deny") ||
        !write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return false;
    }
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A check that runs with tmpfs volumes of its own mounted in a private
// namespace under `folder` (which must exist): "Locked" (read-only, 64 KiB),
// "Small" (64 KiB) and "Plain" (1 MiB). kChildSkipped when they cannot be made.
inline int WithPrivateVolumes(const std::string &folder, const std::function<int()> &check) {
  const char *const names[] = {"Locked", "Small", "Plain"};
  for (const char *name : names) ::mkdir((folder + "/" + name).c_str(), 0755);
  return RunInChild([&] {
    if (!EnterPrivateMounts() ||
        ::mount("tmpfs", (folder + "/Locked").c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0 ||
        ::mount("tmpfs", (folder + "/Small").c_str(), "tmpfs", 0, "size=64k") != 0 ||
        ::mount("tmpfs", (folder + "/Plain").c_str(), "tmpfs", 0, "size=1m") != 0) {
      return kChildSkipped;
    }
    return check();
  });
}

}  // namespace vigil::testing

// Checks inside a child report on stderr and end it with status 1.
#define VIGIL_CHILD_CHECK(condition)                                       \
  do {                                                                     \
    if (!(condition)) {                                                    \
      std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      return 1;                                                            \
    }                                                                      \
  } while (0)
