// A private session bus and a private system bus for tests, with services on
// them that record the calls they get. The environment points the program at
// them (and never at the machine's own buses) while the fixture lives.
#pragma once

#include "tests/support/helper_process.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vigil::testing {

class PrivateBuses {
 public:
  // python is a Python with the dbus and gi modules; service the path of
  // recording_bus_service.py.
  PrivateBuses(std::string python, std::string service)
      : python_(std::move(python)), service_(std::move(service)) {
    environment_.set("DBUS_SESSION_BUS_ADDRESS", StartBus("session", &session_))
        .set("DBUS_SYSTEM_BUS_ADDRESS", StartBus("system", &system_))
        .set("XDG_RUNTIME_DIR", std::nullopt);
  }

  // Starts a service owning names on the bus ("session" or "system"); its
  // calls go to the record of that name. False when it did not come up.
  bool StartService(const std::string &bus, const std::string &record,
                    const std::vector<std::string> &names) {
    std::vector<std::string> arguments{python_, service_, bus, temp_ / record};
    arguments.insert(arguments.end(), names.begin(), names.end());
    services_.push_back(std::make_unique<HelperProcess>(arguments));
    return services_.back()->readLine() == "ready";
  }

  // The calls recorded so far, one line each.
  std::string Record(const std::string &record) const {
    std::ifstream file(temp_ / record);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  pid_t ServicePid(size_t index) const { return services_.at(index)->pid(); }
  void StopServices() { services_.clear(); }
  const TempFolder &temp() const { return temp_; }

 private:
  std::string StartBus(const std::string &type, std::unique_ptr<HelperProcess> *bus) {
    const std::string folder = temp_.Folder("bus-" + type);
    const std::string config = temp_.File(
        "bus-" + type + ".conf",
        "<busconfig><type>" + type + "</type><listen>unix:dir=" + folder +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>");
    *bus = std::make_unique<HelperProcess>(std::vector<std::string>{
        "dbus-daemon", "--nofork", "--print-address", "--config-file=" + config});
    return (*bus)->readLine().value_or("unix:path=/nonexistent/vigil-test-" + type + "-bus");
  }

  TempFolder temp_;
  std::string python_, service_;
  ScopedEnvironment environment_;
  std::unique_ptr<HelperProcess> session_, system_;
  std::vector<std::unique_ptr<HelperProcess>> services_;
};

}  // namespace vigil::testing
