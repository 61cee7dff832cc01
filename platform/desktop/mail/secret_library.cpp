#include "platform/desktop/mail/secret_library.hpp"

#include <dlfcn.h>

namespace vigil::desktop::mail {
namespace {

constexpr const char *kSecretLibrary = "libsecret-1.so.0";

struct Loaded {
  SecretLibrary functions{};
  std::string error;
  bool ready = false;
};

template <typename Function>
void Resolve(void *library, const char *name, Function *function, std::string *missing) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  if (*function == nullptr && missing->empty()) *missing = name;
}

// GLib ends the whole process when its session bus connection closes, unless
// told otherwise; a watch must outlive a session bus that goes away.
void KeepRunningWhenTheBusCloses(void *library) {
  using BusGet = GDBusConnection *(*)(GBusType, GCancellable *, GError **);
  using SetExitOnClose = void (*)(GDBusConnection *, gboolean);
  using Unref = void (*)(gpointer);
  using ErrorFree = void (*)(GError *);
  const auto busGet = reinterpret_cast<BusGet>(dlsym(library, "g_bus_get_sync"));
  const auto setExitOnClose = reinterpret_cast<SetExitOnClose>(dlsym(library, "g_dbus_connection_set_exit_on_close"));
  const auto unref = reinterpret_cast<Unref>(dlsym(library, "g_object_unref"));
  const auto errorFree = reinterpret_cast<ErrorFree>(dlsym(library, "g_error_free"));
  if (busGet == nullptr || setExitOnClose == nullptr || unref == nullptr || errorFree == nullptr) return;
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
  void *library = dlopen(kSecretLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *why = dlerror();
    loaded.error = std::string("the Secret Service library ") + kSecretLibrary + " cannot be loaded" +
                   (why != nullptr ? std::string(": ") + why : std::string());
    return loaded;
  }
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
  if (!loaded.ready) {
    if (error != nullptr) *error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vigil::desktop::mail
