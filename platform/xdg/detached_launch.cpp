#include "platform/xdg/detached_launch.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char **environ;

namespace vigil::desktop::xdg {

std::vector<char *> ArgumentVector(const std::vector<std::string> &arguments) {
  std::vector<char *> vector;
  for (const std::string &argument : arguments) vector.push_back(const_cast<char *>(argument.c_str()));
  vector.push_back(nullptr);
  return vector;
}

bool LaunchDetached(const std::string &program, const std::vector<std::string> &arguments,
                    const std::string &workingDirectory) {
  // Everything the children need is made here: after fork only calls that are
  // safe in a child of a threaded process are made.
  std::vector<char *> argv = ArgumentVector(arguments);
  const int nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int report[2];
  if (nullInput < 0 || pipe2(report, O_CLOEXEC) != 0) {
    if (nullInput >= 0) close(nullInput);
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    // The middle process ends at once, so the program is adopted by init and
    // is nobody's zombie; the program reports a failed exec through the pipe,
    // which its exec otherwise closes.
    setsid();
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      int error = 0;
      if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) error = errno;
      if (error == 0 && dup2(nullInput, STDIN_FILENO) < 0) error = errno;
      if (error == 0) {
        execve(program.c_str(), argv.data(), environ);
        error = errno;
      }
      (void)!write(report[1], &error, sizeof error);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(report[1]);
  close(nullInput);
  bool started = false;
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t count;
    while ((count = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && count == 0;
  }
  close(report[0]);
  return started;
}

}  // namespace vigil::desktop::xdg
