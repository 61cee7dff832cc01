// The vigil program. Without a window (--headless, --show, --save, --version,
// --help) it runs on its own and never loads the desktop toolkit; for windows
// it hands over to the desktop program installed with it.
#include "app/headless/program_launch.hpp"

#include <signal.h>

#include <clocale>

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, "");
  // A file-size limit then shows as a failed save instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  return vigil::app::RunProgram(argc, argv, VIGIL_DESKTOP_PROGRAM, VIGIL_VERSION);
}
