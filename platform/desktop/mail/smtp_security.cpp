#include "platform/desktop/mail/smtp_security.hpp"

#include "platform/desktop/mail/curl_library.hpp"

#include <arpa/inet.h>

#include <memory>
#include <string>

namespace vigil::desktop::mail {
namespace {

struct UrlRelease {
  void operator()(CURLU *url) const { Curl(nullptr)->url_cleanup(url); }
};

// The host of an smtp:// URL as written (brackets of an IPv6 address kept), or
// empty when the URL does not parse.
std::string HostOf(const std::string &url) {
  const CurlLibrary *curl = Curl(nullptr);  // without it no message goes to a server anyway
  if (curl == nullptr) return {};
  std::unique_ptr<CURLU, UrlRelease> parsed(curl->url());
  if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  char *host = nullptr;
  if (curl->url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
  std::string result = host;
  curl->free(host);
  return result;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::string text(host);
  if (text == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

SmtpEncryption EncryptionFor(const SmtpServer &server) {
  if (server.url.starts_with("smtps://")) return SmtpEncryption::kImplicitTls;
  if (!server.username.empty() || !server.password.empty()) return SmtpEncryption::kRequired;
  if (IsLoopbackHost(HostOf(server.url)) || server.security == "none") {
    return SmtpEncryption::kOpportunistic;
  }
  return SmtpEncryption::kRequired;
}

}  // namespace vigil::desktop::mail
