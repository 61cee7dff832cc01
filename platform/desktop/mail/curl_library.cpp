/*
 * Loads libcurl at run time the first time Curl is called, fills a CurlLibrary table with each
 * function the mail code uses, and runs curl's global setup once. Load stops at the first problem
 * it meets, sets loaded.error and leaves ready false. Curl keeps that result in a function-local
 * static, so every later call gets the same table or the same error back through ReadyFunctions.
 */
#include "platform/desktop/mail/curl_library.hpp"

#include "platform/desktop/mail/run_time_library.hpp"

namespace vigil::desktop::mail {
namespace {

// The library's file name of its ABI version 4, the only one with this API.
constexpr const char *kCurlLibrary = "libcurl.so.4";

using Loaded = RunTimeLibrary<CurlLibrary>;

Loaded Load() {
  Loaded loaded;
  void *library = OpenLibrary(kCurlLibrary, LocalizedString("the mail library %s cannot be loaded"), &loaded.error);
  if (library == nullptr) return loaded;
  CurlLibrary &f = loaded.functions;
  std::string missing;
  // The global setup is called only once, right here, so its function goes into a local rather
  // than into the table callers get.
  decltype(&curl_global_init) global_init = nullptr;
  Resolve(library, "curl_global_init", &global_init, &missing);
  Resolve(library, "curl_easy_init", &f.easy_init, &missing);
  Resolve(library, "curl_easy_setopt", &f.easy_setopt, &missing);
  Resolve(library, "curl_easy_perform", &f.easy_perform, &missing);
  Resolve(library, "curl_easy_cleanup", &f.easy_cleanup, &missing);
  Resolve(library, "curl_easy_strerror", &f.easy_strerror, &missing);
  Resolve(library, "curl_slist_append", &f.slist_append, &missing);
  Resolve(library, "curl_slist_free_all", &f.slist_free_all, &missing);
  Resolve(library, "curl_url", &f.url, &missing);
  Resolve(library, "curl_url_set", &f.url_set, &missing);
  Resolve(library, "curl_url_get", &f.url_get, &missing);
  Resolve(library, "curl_url_cleanup", &f.url_cleanup, &missing);
  Resolve(library, "curl_free", &f.free, &missing);
  // Any name left in missing means the library opened but cannot serve every call, so the whole
  // table is withheld rather than handed out partly filled.
  if (!missing.empty()) {
    loaded.error = std::string("the mail library ") + kCurlLibrary + " lacks " + missing + " (too old)";
    return loaded;  // stays loaded: unloading a library that may have started threads is unsafe
  }
  // curl must be set up globally before any easy handle is made; a failed setup leaves ready
  // false, so Curl reports the error instead of returning the table.
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.error = std::string("the mail library ") + kCurlLibrary + " could not be set up";
    return loaded;
  }
  loaded.ready = true;
  return loaded;
}

}  // namespace

const CurlLibrary *Curl(std::string *error) {
  // Being a function-local static, Load runs at most once, and a failure is kept for good: later
  // calls get the same error without trying again.
  static const Loaded loaded = Load();  // kept for the life of the process
  return ReadyFunctions(loaded, error);
}

}  // namespace vigil::desktop::mail
