/*
 * Splits, joins and tidies paths as text alone. The folder and last-component helpers strip
 * trailing slashes first. The absolute form puts the working folder before a relative path, then
 * rebuilds the path from its non-empty, non-dot components.
 */
#include "platform/core/lexical_path.hpp"

#include <unistd.h>

#include <memory>

namespace vigil {
namespace {

// The path without the '/' that end it, except the one of "/" itself.
std::string_view WithoutTrailingSlashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

std::optional<std::string> AbsoluteLexicalPath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
  std::string joined;
  // A relative path is joined under the current folder; if that folder cannot be read, there is no
  // result.
  if (path.front() != '/') {
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    if (!cwd) return std::nullopt;
    joined = cwd.get();
    joined += '/';
  }
  joined += path;

  std::string out;
  out.reserve(joined.size());
  size_t start = 0;
  // The <= lets the last component, which has no '/' after it, be read: "/a//./b/" yields "", "a",
  // "", ".", "b", "" and becomes "/a/b".
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string_view component(joined.data() + start, end - start);
    if (!component.empty() && component != ".") {
      out += '/';
      out += component;
    }
    start = end + 1;
  }
  // Only a path made of slashes and dots, such as "/./", leaves no component.
  if (out.empty()) out = "/";
  return out;
}

std::string FolderOfPath(std::string_view path) {
  path = WithoutTrailingSlashes(path);
  const size_t slash = path.rfind('/');
  // A bare name has no folder; a slash at index 0 means the item sits at the top.
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string LastPathComponent(std::string_view path) {
  path = WithoutTrailingSlashes(path);
  if (path == "/") return "/";
  return std::string(path.substr(path.rfind('/') + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace vigil
