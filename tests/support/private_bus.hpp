// A D-Bus session bus of a test's own: a dbus-daemon listening in a private
// folder, with no services it could start, ended with the object. Tests point
// DBUS_SESSION_BUS_ADDRESS at it (and keep it pointing there after the bus
// ends), so that they never reach the user's own bus.
#pragma once

#include "tests/support/helper_process.hpp"
#include "tests/support/temp_folder.hpp"

#include <optional>
#include <string>
#include <vector>

namespace vigil::testing {

class PrivateSessionBus {
 public:
  PrivateSessionBus()
      : daemon_(std::vector<std::string>{"dbus-daemon", "--nofork", "--print-address",
                                         "--config-file=" + WriteConfiguration(folder_)}),
        address_(daemon_.readLine()) {}

  // The bus's address; nothing when dbus-daemon did not start.
  const std::optional<std::string> &address() const { return address_; }

 private:
  static std::string WriteConfiguration(const TempFolder &folder) {
    return folder.File(
        "bus.conf",
        "<busconfig><type>session</type><listen>unix:dir=" + folder.path() +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>");
  }

  TempFolder folder_;
  HelperProcess daemon_;
  std::optional<std::string> address_;
};

}  // namespace vigil::testing
