/*
 * Escapes terminal control characters one UTF-8 scalar at a time, decoding each with
 * text::DecodeUtf8 and copying the bytes of printable scalars unchanged.
 */
#include "platform/desktop/terminal_text.hpp"

#include "platform/text/mac_roman.hpp"

#include <cstdio>

namespace vigil::desktop {

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto decoded = text::DecodeUtf8(text);
    char escaped[8] = {};
    // An undecodable byte is escaped on its own, and only that one byte is skipped, so valid text
    // after it is still decoded.
    if (!decoded) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text.front()));
    } else if (decoded->scalar == '\n') {
      out += "\\n";
    } else if (decoded->scalar == '\r') {
      out += "\\r";
    } else if (decoded->scalar == '\t') {
      out += "\\t";
    } else if (decoded->scalar < 0x20 || decoded->scalar == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(decoded->scalar));
    } else if (decoded->scalar >= 0x80 && decoded->scalar <= 0x9F) {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(decoded->scalar));
    } else {
      out += text.substr(0, decoded->length);
    }
    // escaped stays empty in the branches that append directly, so for them this adds nothing.
    out += escaped;
    text.remove_prefix(decoded ? decoded->length : 1);
  }
  return out;
}

}  // namespace vigil::desktop
