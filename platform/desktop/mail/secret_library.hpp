// libsecret, the client of the desktop's Secret Service, loaded when a mail
// password is first stored or looked up rather than when the program starts:
// it brings GLib's D-Bus stack, which a watch without a login never needs.
#pragma once

#include <libsecret/secret.h>

#include <string>

namespace vigil::desktop::mail {

struct SecretLibrary {
  decltype(&secret_password_store_sync) password_store_sync;
  decltype(&secret_password_lookup_sync) password_lookup_sync;
  decltype(&secret_password_clear_sync) password_clear_sync;
  decltype(&secret_password_free) password_free;
  decltype(&g_error_free) error_free;
};

// The library, loaded once for the process; nullptr, with error saying why,
// when it cannot be.
const SecretLibrary *Secret(std::string *error);

}  // namespace vigil::desktop::mail
