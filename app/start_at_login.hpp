// "Start at login" for a settings document: an XDG autostart entry under
// $XDG_CONFIG_HOME/autostart/ that runs `vigil --headless DOCUMENT` when the
// user's session starts. One entry per document, named after its path.
#pragma once

#include <optional>
#include <string>

namespace vigil::app {

// The entry's file for a document (an absolute path).
std::string StartAtLoginEntryPath(const std::string &document);

// Whether the document has its entry.
bool StartsAtLogin(const std::string &document);

// Writes the document's entry to run `program --headless document`; answers an
// error naming the file, or nothing.
std::optional<std::string> EnableStartAtLogin(const std::string &document, const std::string &program);

// Removes the document's entry (none is no error); answers an error, or nothing.
std::optional<std::string> DisableStartAtLogin(const std::string &document);

// The entry's text (exposed for its tests).
std::string StartAtLoginEntry(const std::string &document, const std::string &program);

}  // namespace vigil::app
