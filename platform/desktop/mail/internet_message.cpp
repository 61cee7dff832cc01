/*
 * Builds plain-text mail messages: checks that addresses are bare, turns a subject into a header
 * value, encodes the body as quoted-printable and writes the date and message ID. Subject and body
 * first go through CleanUtf8, so every later step sees only valid UTF-8, and the subject also sees
 * no control characters. ComposeMessage then joins the encoded pieces, putting the caller's
 * lineEnding after every line.
 */
#include "platform/desktop/mail/internet_message.hpp"

#include "platform/text/mac_roman.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vigil::desktop::mail {
namespace {

// A longer subject is encoded even when it is all ASCII, because encoded words fold onto short
// lines and a plain one cannot.
constexpr size_t kLongestPlainSubject = 900;  // well inside the 998-byte line limit
// A word never holds more than 45 bytes, because a character that would pass 45 starts the next
// word; 44 bytes of two-byte characters are the most that fit.
constexpr size_t kEncodedWordBytes = 45;      // 60 base64 characters, 72 with the markers
constexpr size_t kQuotedLineLength = 76;

// The characters RFC 5322 allows unquoted in a local part, apart from the dot, which IsMailAddress
// checks on its own.
bool IsAtext(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

bool IsLabelCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// The loop runs once more after the last dot, so an empty label is always seen: "x." yields "x"
// and then an empty label at start 2, and "x..y" yields an empty one in the middle; either is
// refused.
bool IsDomain(std::string_view domain) {
  if (domain.empty() || domain.size() > 253) return false;
  size_t start = 0;
  while (start <= domain.size()) {
    size_t end = domain.find('.', start);
    if (end == std::string_view::npos) end = domain.size();
    const std::string_view label = domain.substr(start, end - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    for (const char c : label) {
      if (!IsLabelCharacter(c)) return false;
    }
    start = end + 1;
  }
  return true;
}

// Valid UTF-8 with every other byte replaced by U+FFFD, and control characters
// (line breaks included) by spaces when asked.
std::string CleanUtf8(std::string_view text, bool controlsToSpaces) {
  // The size is only a guess: each invalid byte grows into the three bytes of U+FFFD.
  std::string clean;
  clean.reserve(text.size());
  while (!text.empty()) {
    const auto decoded = text::DecodeUtf8(text);
    if (!decoded) {
      // One byte is dropped per failure, so every bad byte gets its own U+FFFD and decoding starts
      // again at the next byte.
      clean += "\xEF\xBF\xBD";
      text.remove_prefix(1);
      continue;
    }
    // Only C0 controls and DEL are turned into spaces; a CR LF pair becomes two spaces.
    if (controlsToSpaces && (decoded->scalar < 0x20 || decoded->scalar == 0x7F)) {
      clean += ' ';
    } else {
      clean.append(text.substr(0, decoded->length));
    }
    text.remove_prefix(decoded->length);
  }
  return clean;
}

// Each 3 bytes form a 24-bit group that gives four 6-bit indices. A final group of 1 or 2 bytes is
// padded with zero bytes, and the indices past count become '='. For example, "A" (0x41) gives
// group 0x410000, then indices 16 and 16, and so "QQ==".
std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    for (size_t j = 0; j < 3; ++j) {
      group = group << 8 | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0);
    }
    for (size_t j = 0; j < 4; ++j) {
      out += j <= count ? kAlphabet[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
  }
  return out;
}

// Writes the quoted-printable escape "=" followed by the byte in two uppercase hex digits, so '='
// becomes "=3D".
void AppendEscaped(std::string &out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '=';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace

bool IsMailAddress(std::string_view address) {
  // The last '@' splits the address, so the domain never holds one; an '@' before it fails the
  // atext check in the local part.
  const size_t at = address.rfind('@');
  if (at == std::string_view::npos || address.size() > 254) return false;
  const std::string_view local = address.substr(0, at);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos) {
    return false;
  }
  for (const char c : local) {
    if (!IsAtext(c) && c != '.') return false;
  }
  return IsDomain(address.substr(at + 1));
}

std::string EncodeSubject(std::string_view subject, std::string_view lineEnding) {
  const std::string clean = CleanUtf8(subject, true);
  // An unencoded subject has to be short and also entirely ASCII.
  bool plain = clean.size() <= kLongestPlainSubject;
  for (const char c : clean) plain = plain && static_cast<unsigned char>(c) < 0x80;
  // Text that looks like an encoded word is encoded too, so it reads back as typed.
  if (plain && clean.find("=?") == std::string::npos) return clean;
  std::string encoded;
  std::string_view rest = clean;
  while (!rest.empty()) {
    // Whole characters only: a word never ends inside a UTF-8 sequence.
    size_t take = 0;
    while (take < rest.size()) {
      // The result is used without a check because CleanUtf8 has already replaced every invalid
      // byte.
      const size_t length = text::DecodeUtf8(rest.substr(take))->length;
      // The take > 0 test puts at least one character into each word, so the outer loop always
      // moves forward.
      if (take + length > kEncodedWordBytes && take > 0) break;
      take += length;
    }
    // Each word after the first goes on a continuation line that starts with a space, which folds
    // the header.
    if (!encoded.empty()) {
      encoded += lineEnding;
      encoded += ' ';
    }
    encoded += "=?UTF-8?B?" + Base64(rest.substr(0, take)) + "?=";
    rest.remove_prefix(take);
  }
  return encoded;
}

std::string QuotedPrintable(std::string_view text, std::string_view lineEnding) {
  const std::string clean = CleanUtf8(text, false);
  std::string out;
  std::string_view rest = clean;
  while (true) {
    // Either CR or LF ends a line, so the body's line endings can be of any kind.
    const size_t breakAt = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, breakAt);
    size_t column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      const bool last = i + 1 == line.size();
      // Blanks at a line's end would be lost in transit; '=' is the escape itself.
      const bool escape = byte == '=' || byte > 126 || (byte < 32 && byte != '\t') ||
                          (last && (byte == ' ' || byte == '\t'));
      const size_t width = escape ? 3 : 1;
      // A soft break ("=" at the end) keeps every line within 76 characters.
      if (column + width > kQuotedLineLength - (last ? 0 : 1)) {
        out += '=';
        out += lineEnding;
        column = 0;
      }
      if (escape) {
        AppendEscaped(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      column += width;
    }
    out += lineEnding;
    if (breakAt == std::string_view::npos) break;
    // CR LF counts as one break, and a lone CR or a lone LF counts as one too.
    const size_t breakLength = rest.compare(breakAt, 2, "\r\n") == 0 ? 2 : 1;
    rest.remove_prefix(breakAt + breakLength);
    // A text that ends with a line break has no empty line after it.
    if (rest.empty()) break;
  }
  return out;
}

std::string MessageDate(std::time_t when) {
  static constexpr const char *kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char *kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&when, &local);
  // tm_gmtoff is in seconds east of UTC: -18000 gives -300 minutes, written as "-0500".
  const long offset = local.tm_gmtoff / 60;
  const long magnitude = offset < 0 ? -offset : offset;
  char text[64];
  // The names come from fixed tables instead of strftime, so the locale cannot change them.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                kDays[local.tm_wday], local.tm_mday, kMonths[local.tm_mon],
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

std::string NewMessageId(std::string_view domain) {
  // Twelve bytes give 24 hex digits before the dot.
  unsigned char random[12] = {};
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // Without the kernel's randomness the time and process keep IDs apart.
    const auto seed = static_cast<uint64_t>(std::time(nullptr)) ^ static_cast<uint64_t>(getpid());
    // The seed fills only 8 of the 12 bytes; the last 4 keep their zero.
    std::memcpy(random, &seed, sizeof seed);
  }
  std::string id = "<";
  char hex[3];
  for (const unsigned char byte : random) {
    std::snprintf(hex, sizeof hex, "%02x", byte);
    id += hex;
  }
  id += '.';
  // The time in seconds follows the random part, separated by a dot.
  id += std::to_string(std::time(nullptr));
  id += '@';
  id += domain;
  id += '>';
  return id;
}

std::string ComposeMessage(const MessageFields &fields, std::string_view lineEnding) {
  std::string message;
  const auto header = [&](std::string_view name, std::string_view value) {
    message += name;
    message += ": ";
    message += value;
    message += lineEnding;
  };
  header("Date", MessageDate(fields.date));
  header("From", fields.from);
  header("To", fields.to);
  // A folded subject uses the same lineEnding as the rest of the message.
  header("Subject", EncodeSubject(fields.subject, lineEnding));
  header("Message-ID", fields.messageId);
  header("MIME-Version", "1.0");
  header("Content-Type", "text/plain; charset=UTF-8");
  header("Content-Transfer-Encoding", "quoted-printable");
  // The empty line is what separates the headers from the body.
  message += lineEnding;
  message += QuotedPrintable(fields.body, lineEnding);
  return message;
}

}  // namespace vigil::desktop::mail
