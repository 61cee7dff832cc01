// The installed applications, as their desktop entries describe them, by the
// programs they run: which application a running program is, and which
// programs are applications.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vigil::desktop::xdg {

class InstalledApplications {
 public:
  // The launchable entries of the applications folders as they are now. The
  // last answer is kept while the folders (their modification times), the
  // data folders and PATH stay the same (and no folder had changed just before
  // it was read), so that naming many processes reads the entries once; an
  // entry file rewritten in place is seen once its folder changes.
  static std::shared_ptr<const InstalledApplications> Current();

  // Whether some entry starts the program whose executable file this is.
  bool Starts(const std::string &executable) const { return starters_.contains(executable); }

  // The Name of the first entry (most important first) that starts the
  // program: its Exec program is the executable file (a canonical path, as
  // /proc/PID/exe gives it) and the arguments the Exec key always passes begin
  // arguments (the program's, after its own name); or its TryExec program is
  // the executable file. Nothing when no entry starts it.
  std::optional<std::string> NameOf(const std::string &executable,
                                    std::span<const std::string> arguments) const;

  // The canonical paths of the entries' Exec programs, most important first,
  // each once.
  const std::vector<std::string> &Programs() const { return programs_; }

 private:
  struct Starter {
    std::string name;
    std::vector<std::string> arguments;  // those the Exec key always passes
    bool byTryExec = false;              // named by TryExec: any arguments
  };
  struct FolderStamp {
    std::string path;
    bool exists = false;
    long long modified = 0;  // nanoseconds
    bool operator==(const FolderStamp &) const = default;
  };

  static FolderStamp StampOf(const std::string &folder);
  bool IsCurrent(const std::string &environment) const;
  static std::shared_ptr<const InstalledApplications> Read(std::string environment);

  std::string environment_;  // the data folders and PATH it was read with
  std::vector<FolderStamp> folders_;
  bool recentlyChanged_ = false;  // a folder changed just before it was read
  std::unordered_map<std::string, std::vector<Starter>> starters_;  // by program
  std::vector<std::string> programs_;
};

}  // namespace vigil::desktop::xdg
