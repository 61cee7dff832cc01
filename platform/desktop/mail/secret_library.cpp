#include "platform/desktop/mail/secret_library.hpp"

#include "platform/desktop/mail/run_time_library.hpp"

namespace vigil::desktop::mail {
namespace {

constexpr const char *kSecretLibrary = "libsecret-1.so.0";

using Loaded = RunTimeLibrary<SecretLibrary>;

// GLib ends the whole process when its session bus connection closes, unless
// told otherwise; a watch must outlive a session bus that goes away.
void KeepRunningWhenTheBusCloses(void *library) {
  decltype(&g_bus_get_sync) busGet = nullptr;
  decltype(&g_dbus_connection_set_exit_on_close) setExitOnClose = nullptr;
  decltype(&g_object_unref) unref = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
  std::string missing;
  Resolve(library, "g_bus_get_sync", &busGet, &missing);
  Resolve(library, "g_dbus_connection_set_exit_on_close", &setExitOnClose, &missing);
  Resolve(library, "g_object_unref", &unref, &missing);
  Resolve(library, "g_error_free", &errorFree, &missing);
  if (!missing.empty()) return;
  GError *error = nullptr;
  // The same shared connection libsecret then uses; without a bus there is none.
  if (GDBusConnection *bus = busGet(G_BUS_TYPE_SESSION, nullptr, &error)) {
    setExitOnClose(bus, FALSE);
    unref(bus);
  }
  if (error != nullptr) errorFree(error);
}

Loaded Load() {
  Loaded loaded;
  void *library = OpenLibrary(kSecretLibrary, LocalizedString("the Secret Service library %s cannot be loaded"),
                              &loaded.error);
  if (library == nullptr) return loaded;
  SecretLibrary &f = loaded.functions;
  std::string missing;
  Resolve(library, "secret_password_store_sync", &f.password_store_sync, &missing);
  Resolve(library, "secret_password_lookup_sync", &f.password_lookup_sync, &missing);
  Resolve(library, "secret_password_clear_sync", &f.password_clear_sync, &missing);
  Resolve(library, "secret_password_free", &f.password_free, &missing);
  Resolve(library, "g_error_free", &f.error_free, &missing);  // from GLib, which it loads
  if (!missing.empty()) {
    loaded.error = std::string("the Secret Service library ") + kSecretLibrary + " lacks " + missing;
    return loaded;  // stays loaded: GLib may have started threads
  }
  KeepRunningWhenTheBusCloses(library);
  loaded.ready = true;
  return loaded;
}

}  // namespace

const SecretLibrary *Secret(std::string *error) {
  static const Loaded loaded = Load();  // kept for the life of the process
  return ReadyFunctions(loaded, error);
}

}  // namespace vigil::desktop::mail
