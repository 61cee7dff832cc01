/*
 * Decides from the first command-line argument whether the program runs a mode without a display
 * itself or hands over to the desktop program. The headless modes, version and help return their
 * exit status here. Any other first argument, or none at all, needs a display; otherwise it
 * answers 2. With a display, it finds its own executable, builds the desktop program's path next
 * to it and replaces this process with that program, answering 127 when either step fails.
 */
#include "app/headless/program_launch.hpp"

#include "app/headless/headless_runner.hpp"
#include "platform/desktop/localized_strings.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vigil::app {
namespace {

// A variable set to the empty string counts as unset.
bool IsSet(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

std::string DesktopUsage() {
  return desktop::LocalizedString(
             "usage: vigil [FILE.vigil...]\n"
             "  Opens each settings document in a window, or a new untitled document.\n"
             "  When Vigil already runs in this session, it opens them there instead and\n"
             "  brings a document that is already open to the front.\n"
             "       vigil --version\n"
             "  Prints the program's name and version.\n\n"
             "Without a display:\n") +
         HeadlessUsage();
}

// For example, "/usr/bin/vigil" with "../libexec/vigil/vigil-desktop" joins to
// "/usr/bin/../libexec/vigil/vigil-desktop", which normalizes to
// "/usr/libexec/vigil/vigil-desktop".
std::string DesktopProgramPath(const std::string &programPath, const std::string &relativePath) {
  return (std::filesystem::path(programPath).parent_path() / relativePath).lexically_normal().string();
}

int RunProgram(int argc, char **argv, const std::string &relativePath, const char *version) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  using Mode = HeadlessCommand::Mode;
  if (!arguments.empty()) {
    const std::string &first = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // Only the first argument picks a mode; the remaining arguments are parsed by the headless
    // runner.
    if (first == "--headless") return RunHeadless(Mode::kRun, rest);
    if (first == "--show") return RunHeadless(Mode::kShow, rest);
    if (first == "--save") return RunHeadless(Mode::kSave, rest);
    if (first == "--version") {
      std::printf("vigil %s\n", version);
      return 0;
    }
    if (first == "--help" || first == "-h") {
      std::fputs(DesktopUsage().c_str(), stdout);
      return 0;
    }
  }
  if (!HasDisplay()) {
    const std::string noDisplay = desktop::LocalizedString(
        "there is no display to open windows on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
        "To watch folders without a display, use --headless:");
    std::fprintf(stderr, "vigil: %s\n\n%s", noDisplay.c_str(), HeadlessUsage().c_str());
    return 2;
  }
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "vigil: %s\n",
                 desktop::FormatWithString(desktop::LocalizedString("cannot find the running program (/proc/self/exe: %s)."),
                                           error.message())
                     .c_str());
    return 127;
  }
  const std::string desktop = DesktopProgramPath(self.string(), relativePath);
  // Output still buffered in stdio would be lost once execv replaces the process image.
  std::fflush(nullptr);
  execv(desktop.c_str(), argv);  // the same arguments, argv[0] included
  // execv returns only on failure; errno is saved before fprintf can overwrite it.
  const int why = errno;
  std::fprintf(stderr, "vigil: %s: %s\n",
               desktop::FormatWithString(desktop::LocalizedString("cannot start the desktop program %s"), desktop).c_str(),
               std::strerror(why));
  return 127;
}

}  // namespace vigil::app
