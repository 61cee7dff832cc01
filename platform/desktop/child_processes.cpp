#include "platform/desktop/child_processes.hpp"

#include "platform/xdg/detached_launch.hpp"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char **environ;

namespace vigil::desktop {
namespace {

using xdg::ArgumentVector;

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

// Writes all of input to the socket before the deadline; false when the reader
// went away or time ran out. The socket never raises SIGPIPE.
bool Feed(int socket, std::string_view input, Clock::time_point deadline) {
  while (!input.empty()) {
    pollfd ready{socket, POLLOUT, 0};
    const int waited = poll(&ready, 1, MillisecondsUntil(deadline));
    if (waited < 0 && errno == EINTR) continue;
    if (waited <= 0) return false;
    const ssize_t sent = send(socket, input.data(), input.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (sent < 0) return false;
    input.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// The child's exit status once it ends, or nothing when it is still running at
// the deadline (then it is killed and reaped).
std::optional<int> WaitUntil(pid_t child, Clock::time_point deadline) {
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> RunWithInput(const std::string &program,
                                const std::vector<std::string> &arguments,
                                std::string_view input, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
  std::vector<char *> argv = ArgumentVector(arguments);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(sockets[1]);
  if (spawned != 0) {
    close(sockets[0]);
    return std::nullopt;
  }
  const bool fed = Feed(sockets[0], input, deadline);
  close(sockets[0]);  // the end of the input
  const auto status = WaitUntil(child, deadline);
  if (!fed) return std::nullopt;
  return status;
}

}  // namespace vigil::desktop
