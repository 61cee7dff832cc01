// A private session bus with a real Secret Service on it (gnome-keyring-daemon,
// its keyring unlocked), for the life of the test program: the Secret Service
// library keeps its connection to the first bus it meets, so every test of a
// program shares the one. The environment points at that bus from the first use on.
#pragma once

#include "tests/support/helper_process.hpp"
#include "tests/support/private_bus.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstdlib>
#include <memory>
#include <string>

namespace vigil::testing {

class PrivateSecretService {
 public:
  // The program's service; python is a Python with the dbus module, script the
  // path of secret_service.py.
  static PrivateSecretService &Get(const std::string &python, const std::string &script) {
    static PrivateSecretService service(python, script);
    return service;
  }

  // Whether gnome-keyring-daemon came up and owns its name.
  bool ready() const { return ready_; }

 private:
  PrivateSecretService(const std::string &python, const std::string &script) {
    if (!bus_.address()) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address()->c_str(), 1);
    keyring_ = std::make_unique<HelperProcess>(std::vector<std::string>{python, script, keyrings_.path()});
    ready_ = keyring_->readLine() == "ready";
  }

  PrivateSessionBus bus_;
  TempFolder keyrings_;
  std::unique_ptr<HelperProcess> keyring_;
  bool ready_ = false;
};

}  // namespace vigil::testing
