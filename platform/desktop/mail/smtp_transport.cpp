/*
 * Sends one message to one recipient over SMTP through libcurl, which is reached at run time
 * through Curl. SendWithSmtp checks the scheme, builds an easy handle and a recipient list with
 * one entry, then sets the encryption that EncryptionFor chooses, the optional login and CA file,
 * and feeds the message to libcurl from a string_view through ReadMessage. Describe turns a failed
 * transfer into a message in the user's language. Both handles are freed by deleters that reach
 * the library again through Curl(nullptr).
 */
#include "platform/desktop/mail/mail_transports.hpp"
#include "platform/desktop/mail/curl_library.hpp"
#include "platform/desktop/mail/smtp_security.hpp"
#include "platform/desktop/localized_strings.hpp"

#include <cstring>
#include <memory>
#include <string_view>

namespace vigil::desktop::mail {
namespace {

struct EasyRelease {
  void operator()(CURL *easy) const { Curl(nullptr)->easy_cleanup(easy); }
};
struct ListRelease {
  void operator()(curl_slist *list) const { Curl(nullptr)->slist_free_all(list); }
};

// libcurl reads the message through this, a piece at a time.
size_t ReadMessage(char *buffer, size_t size, size_t count, void *source) {
  // source is the string_view given as CURLOPT_READDATA. Each call copies at most size*count bytes
  // and drops them from the view, so once it is empty the call returns 0, which tells libcurl the
  // message has ended.
  auto *rest = static_cast<std::string_view *>(source);
  const size_t length = std::min(size * count, rest->size());
  std::memcpy(buffer, rest->data(), length);
  rest->remove_prefix(length);
  return length;
}

// CURLE_USE_SSL_FAILED gets its own explanation of why encryption was required. Any other code
// uses libcurl's error buffer, or the generic text for the code when the buffer stayed empty.
std::string Describe(CURLcode code, const char *details, const SmtpServer &server) {
  if (code == CURLE_USE_SSL_FAILED) {
    return FormatWithString(LocalizedString("the mail server %s does not offer encryption (STARTTLS), which a "
                                            "login or a server on another machine requires"),
                            server.url);
  }
  return FormatWithString(LocalizedString("sending through %s failed:"), server.url) + " " +
         (details[0] != '\0' ? details : Curl(nullptr)->easy_strerror(code));
}

}  // namespace

std::optional<std::string> SendWithSmtp(const SmtpServer &server, const std::string &from,
                                        const std::string &to, const std::string &message,
                                        std::chrono::seconds timeout) {
  // Other schemes are refused before libcurl is loaded, so a wrong address is reported even where
  // the library is missing.
  if (!server.url.starts_with("smtps://") && !server.url.starts_with("smtp://")) {
    return FormatWithString(LocalizedString("the mail server %s is not an smtp:// or smtps:// address"), server.url);
  }
  std::string unavailable;
  const CurlLibrary *curl = Curl(&unavailable);
  if (curl == nullptr) return unavailable;
  std::unique_ptr<CURL, EasyRelease> easy(curl->easy_init());
  // Angle brackets around the addresses, the form SMTP's MAIL FROM and RCPT TO take.
  const std::string sender = "<" + from + ">";
  std::unique_ptr<curl_slist, ListRelease> recipients(
      curl->slist_append(nullptr, ("<" + to + ">").c_str()));
  // If either allocation failed, the unique_ptrs free whichever one did succeed.
  if (!easy || !recipients) return LocalizedString("out of memory");
  std::string_view rest = message;
  // Zero-filled, so a failure that writes no details leaves it empty, which Describe checks.
  char details[CURL_ERROR_SIZE] = {};
  CURL *handle = easy.get();
  curl->easy_setopt(handle, CURLOPT_ERRORBUFFER, details);
  curl->easy_setopt(handle, CURLOPT_URL, server.url.c_str());
  // Limits the transfer to the two schemes accepted above.
  curl->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  switch (EncryptionFor(server)) {
    case SmtpEncryption::kImplicitTls: break;
    case SmtpEncryption::kRequired:
      // CURLUSESSL_ALL makes the transfer fail with CURLE_USE_SSL_FAILED instead of going on in
      // clear.
      curl->easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      break;
    case SmtpEncryption::kOpportunistic:
      curl->easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
      break;
  }
  if (!server.trustedCertificates.empty()) {
    curl->easy_setopt(handle, CURLOPT_CAINFO, server.trustedCertificates.c_str());
  }
  // A password is sent only together with a username; a password on its own sets no login, though
  // EncryptionFor still requires STARTTLS for it.
  if (!server.username.empty()) {
    curl->easy_setopt(handle, CURLOPT_USERNAME, server.username.c_str());
    curl->easy_setopt(handle, CURLOPT_PASSWORD, server.password.c_str());
  }
  curl->easy_setopt(handle, CURLOPT_MAIL_FROM, sender.c_str());
  curl->easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
  curl->easy_setopt(handle, CURLOPT_UPLOAD, 1L);
  curl->easy_setopt(handle, CURLOPT_READFUNCTION, &ReadMessage);
  // rest is a local view of message; it must outlive easy_perform below, which reads through it.
  curl->easy_setopt(handle, CURLOPT_READDATA, &rest);
  curl->easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
  // A zero time-out means libcurl never gives up.
  curl->easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(timeout.count()));
  // Stops libcurl from using signals for its time-outs, which matters when it runs outside the
  // main thread.
  curl->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl->easy_perform(handle);
  if (result == CURLE_OK) return std::nullopt;
  return Describe(result, details, server);
}

}  // namespace vigil::desktop::mail
