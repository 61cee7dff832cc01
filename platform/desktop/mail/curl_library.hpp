// libcurl, loaded when the first message goes to a mail server rather than when
// the program starts: with its TLS, Kerberos and LDAP libraries it weighs more
// than all the rest of a watch, and most runs never send mail through a server.
#pragma once

#include <curl/curl.h>

#include <string>

namespace vigil::desktop::mail {

struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_url) url;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_free) free;
};

// The library, loaded and set up once for the process (the first call must come
// before other threads use it); nullptr, with error saying why, when it cannot be.
const CurlLibrary *Curl(std::string *error);

}  // namespace vigil::desktop::mail
