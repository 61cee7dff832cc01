/*
 * Moves a document window's settings between its controls and an ArchivedDictionary, walking
 * kSettingOutlets in table order in both directions and choosing the overloaded ValueOf or Restore
 * by the control's type. A missing control reads as 0 or empty text and is skipped when restoring.
 * IntegerOf and TextOf convert stored values either way, and SettingsAsJson renders a dictionary
 * as JSON text.
 */
#include "app/document_settings.hpp"

#include "platform/desktop/localized_strings.hpp"
#include "platform/text/mac_roman.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace vigil::app {
namespace {

// The state is cut to 8 bits and sign-extended: 1 stays 1, 255 becomes -1, 256 becomes 0.
std::int32_t BoxValue(const desktop::CheckBox *box) {
  return box != nullptr ? static_cast<std::int8_t>(box->intValue()) : 0;
}

std::string Text(const desktop::TextField *field) {
  return field != nullptr ? field->stringValue() : std::string();
}

// A control's value as a document stores it.
ArchivedValue ValueOf(const desktop::CheckBox *box) { return BoxValue(box); }
ArchivedValue ValueOf(const desktop::PopUpButton *popup) {
  return popup != nullptr ? static_cast<std::int32_t>(popup->indexOfSelectedItem()) : 0;
}
ArchivedValue ValueOf(const desktop::TextField *field) { return Text(field); }

// A control set from a stored value; a missing control is left alone.
void Restore(desktop::CheckBox *box, const ArchivedValue &value) {
  if (box != nullptr) box->setState(IntegerOf(value));
}
void Restore(desktop::PopUpButton *popup, const ArchivedValue &value) {
  if (popup != nullptr) popup->selectItemAtIndex(IntegerOf(value));
}
void Restore(desktop::TextField *field, const ArchivedValue &value) {
  if (field != nullptr) field->setStringValue(TextOf(value));
}

// A string is off when empty or exactly "0" ("00" counts as on); a number only when it is 0.
bool IsOff(const ArchivedValue &value) {
  if (const auto *text = std::get_if<std::string>(&value)) return text->empty() || *text == "0";
  return std::get<std::int32_t>(value) == 0;
}

void AppendJsonString(std::string &out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const auto decoded = text::DecodeUtf8(text);
    // An invalid byte is consumed alone and replaced by U+FFFD, so decoding resumes at the next
    // byte.
    const char32_t scalar = decoded ? decoded->scalar : U'\uFFFD';
    text.remove_prefix(decoded ? decoded->length : 1);
    if (scalar == '"' || scalar == '\\') {
      out += '\\';
      out += static_cast<char>(scalar);
    } else if (scalar == '\n') {
      out += "\\n";
    } else if (scalar == '\t') {
      out += "\\t";
    } else if (scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F)) {  // C0, DEL and C1
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(scalar));
      out += escaped;
    } else {
      text::AppendUtf8(out, scalar);
    }
  }
  out += '"';
}

}  // namespace

ArchivedDictionary SettingsFromControls(const DocumentOutlets &outlets) {
  ArchivedDictionary settings;
  for (const auto &[key, control, storedWhenSet] : kSettingOutlets) {
    // The visitor reads the outlet through the member pointer, so the ValueOf overload is picked
    // by the control's type.
    ArchivedValue value = std::visit([&outlets](auto member) { return ValueOf(outlets.*member); }, control);
    // Our own settings are left out while off, so an unused one adds no key.
    if (storedWhenSet && IsOff(value)) continue;
    settings.Set(key, std::move(value));
  }
  return settings;
}

void ControlsFromSettings(const ArchivedDictionary &settings, const DocumentOutlets &outlets) {
  for (const auto &[key, control, storedWhenSet] : kSettingOutlets) {
    const ArchivedValue *value = settings.Find(key);
    // Keys absent from the document leave their controls as they are.
    if (value == nullptr) continue;
    std::visit([&](auto member) { Restore(outlets.*member, *value); }, control);
  }
}

std::int32_t IntegerOf(const ArchivedValue &value) {
  if (const auto *number = std::get_if<std::int32_t>(&value)) return *number;
  // Like a string's intValue: leading white space, a sign, digits; saturated.
  std::string_view text = std::get<std::string>(value);
  // Only space, tab and newline count as white space; then e.g. "  +42px" gives 42 and "px" gives
  // 0.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) {
    text.remove_prefix(1);
  }
  if (text.starts_with('+')) text.remove_prefix(1);
  long long parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Too many digits for a long long saturate by sign: "-99999999999999999999" gives INT32_MIN.
  if (error == std::errc::result_out_of_range) return text.starts_with('-') ? INT32_MIN : INT32_MAX;
  if (error != std::errc()) return 0;
  // Values that fit a long long but not 32 bits are clamped: "5000000000" gives INT32_MAX.
  return static_cast<std::int32_t>(std::clamp<long long>(parsed, INT32_MIN, INT32_MAX));
}

std::string TextOf(const ArchivedValue &value) {
  if (const auto *text = std::get_if<std::string>(&value)) return *text;
  return std::to_string(std::get<std::int32_t>(value));
}

std::string NotASettingsDocument(std::string_view path) {
  return desktop::FormatWithString(desktop::LocalizedString("\"%s\" is not a settings document"), path);
}

std::string SettingsAsJson(const ArchivedDictionary &settings) {
  std::string out = "{";
  bool first = true;
  for (const auto &[key, value] : settings) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    AppendJsonString(out, key);
    out += ": ";
    if (const auto *number = std::get_if<std::int32_t>(&value)) {
      out += std::to_string(*number);
    } else {
      AppendJsonString(out, std::get<std::string>(value));
    }
  }
  // An empty dictionary gives "{}" and a newline; otherwise the closing brace goes on a line of
  // its own.
  out += first ? "}\n" : "\n}\n";
  return out;
}

}  // namespace vigil::app
