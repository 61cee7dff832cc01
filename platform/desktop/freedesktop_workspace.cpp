/*
 * Opens an existing file with its default application, passing an absolute, lexically normalised
 * path; false when the file is missing, the path cannot be made absolute or the launch fails.
 */
#include "platform/desktop/file_existence.hpp"
#include "platform/desktop/workspace.hpp"
#include "platform/xdg/default_applications.hpp"

#include <filesystem>

namespace vigil::desktop {

bool FreedesktopWorkspace::openFile(const std::string &path) {
  if (!FileExistsAtPath(path, nullptr)) return false;
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
  if (error) return false;
  return xdg::OpenWithDefaultApplication(absolute);
}

}  // namespace vigil::desktop
