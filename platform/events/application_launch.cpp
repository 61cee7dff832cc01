// Starting programs with documents.
#include "platform/core/result_codes.h"
#include "platform/events/event_documents.hpp"
#include "platform/events/launch_parameters.hpp"
#include "platform/events/process_numbers.hpp"
#include "platform/events/processes.h"
#include "platform/files/item_locator.hpp"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

// Passed to posix_spawn so that the child starts with this process's environment.
extern char **environ;

namespace {

// Null parameters mean no documents and success. Parameters whose event data cannot be extracted
// give paramErr, and items that do not decode give errAENotAEDesc. LaunchApplication returns
// either error before anything is spawned.
OSErr DocumentPaths(const AppParameters *parameters, std::vector<std::string> *paths) {
  paths->clear();
  if (parameters == nullptr) return noErr;
  const auto data = vigil::events::EventDataOfLaunchParameters(*parameters);
  if (!data) return paramErr;
  const auto items = vigil::events::DecodeEventItems(*data);
  if (!items) return errAENotAEDesc;
  // Launch parameters without documents open nothing.
  if (vigil::events::FindEventItem(*items, false, keyDirectObject) == nullptr) return noErr;
  return vigil::events::DocumentPathsOfEvent(*items, paths);
}

// The program runs in a session of its own; a thread of ours collects its exit
// status, so that it leaves no zombie while we run on.
OSErr Spawn(const std::string &program, const std::vector<std::string> &documents, pid_t *pid) {
  // argv[0] is the program path, followed by one argument per document. The pointers borrow from
  // strings that outlive the posix_spawn call, and the const_cast only satisfies its char * array
  // type.
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &document : documents) argv.push_back(const_cast<char *>(document.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const int error = posix_spawn(pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error == ENOMEM) return memFullErr;
  // Only ENOMEM is told apart from the other errors; every other spawn failure is reported as
  // permErr.
  if (error != 0) return permErr;
  return noErr;
}

}  // namespace

extern "C" OSErr LaunchApplication(LaunchPBPtr LaunchParams) {
  // Only an extendedBlock parameter block that names an application spec is accepted. The spec's
  // path and its stat result come back from the single PathFromSpec call.
  if (LaunchParams == nullptr || LaunchParams->launchBlockID != extendedBlock ||
      LaunchParams->launchAppSpec == nullptr) {
    return paramErr;
  }
  std::string program;
  struct stat status {};
  if (const OSErr error = vigil::files::PathFromSpec(LaunchParams->launchAppSpec, &program, &status);
      error != noErr) {
    return error;
  }
  // Only a regular file that this process may execute is launched. A directory, for example, is
  // refused before any document is decoded.
  if (!S_ISREG(status.st_mode) || access(program.c_str(), X_OK) != 0) return permErr;
  std::vector<std::string> documents;
  if (const OSErr error = DocumentPaths(LaunchParams->launchAppParameters, &documents);
      error != noErr) {
    return error;
  }
  pid_t pid = 0;
  if (const OSErr error = Spawn(program, documents, &pid); error != noErr) return error;
  // Read before the reaper may collect a program that ends at once.
  const auto psn = vigil::events::SerialNumberOfProcess(pid);
  // The detached thread takes pid by value because the local goes away on return. It blocks until
  // the child ends and discards its status.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // When no serial number is known for the pid, the caller gets kNoProcess rather than an error,
  // because the program is already running by then.
  LaunchParams->launchProcessSN = psn.value_or(ProcessSerialNumber{0, kNoProcess});
  LaunchParams->launchPreferredSize = 0;
  LaunchParams->launchMinimumSize = 0;
  LaunchParams->launchAvailableSize = 0;
  return noErr;
}
