// The desktop program: the windows of the vigil program, which starts this one
// (with its own arguments) once it knows a window is wanted and a display is there.
#include "app/qt/desktop_application.hpp"

#include <signal.h>

#include <clocale>

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, "");
  // A file-size limit then shows as a failed save instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  return vigil::qt::RunDesktopApplication(argc, argv);
}
