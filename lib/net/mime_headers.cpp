/*
 * Finds named fields in a MIME header block by scanning it line by line, and builds the date and
 * Content-Length lookups on that search. Header and name may be counted or, with a length of 0,
 * terminated. Each value found is a view into the caller's header that runs to the end of its
 * line.
 */
#include "lib/net/mime_headers.h"

#include <cstring>
#include <string_view>

#include "lib/datetime/rfc822_date.h"
#include "lib/format/number_text.h"
#include "lib/text/text_search.h"

namespace {

constexpr bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

UInt32 Measured(const char *text, UInt32 length) {
  // A length of 0 with non-null text means a terminated string, so strlen measures it; a null text
  // keeps length 0.
  return (text != nullptr && length == 0) ? static_cast<UInt32>(std::strlen(text)) : length;
}

// The field's value, if a line of the block begins with name and ':'. Only line
// starts count: a name inside another field's name or value ('To' in
// 'Reply-To', 'Date' in 'Update') is not that field.
bool FindField(std::string_view block, std::string_view name, std::string_view *value) {
  if (name.empty()) return false;
  std::size_t line = 0;
  while (line < block.size()) {
    std::size_t end = line;
    while (end < block.size() && !IsLineEnd(block[end])) ++end;
    const std::string_view text = block.substr(line, end - line);
    // The size test keeps text[name.size()] in range and requires a colon right after the name.
    if (text.size() > name.size() && text[name.size()] == ':' &&
        TextBeginsWith(text.data(), static_cast<UInt32>(text.size()), name.data(),
                       static_cast<UInt32>(name.size()), 0) != nullptr) {
      std::size_t start = name.size() + 1;
      while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
      *value = text.substr(start);
      return true;
    }
    // Steps past the single end character; at the block's end this moves line beyond the size and
    // ends the loop.
    line = end + 1;
  }
  return false;
}

bool FindField(const char *header, UInt32 headerLength, std::string_view name, std::string_view *value) {
  if (header == nullptr) return false;
  return FindField(std::string_view(header, Measured(header, headerLength)), name, value);
}

}  // namespace

extern "C" Boolean FindMIMEHeaderField(const char *header, UInt32 headerLength, const char *name, UInt32 nameLength,
                                       const char **outValue, UInt32 *outValueLength) {
  if (header == nullptr || name == nullptr) return 0;
  std::string_view value;
  if (!FindField(header, headerLength, std::string_view(name, Measured(name, nameLength)), &value)) return 0;
  if (outValue != nullptr) *outValue = value.data();
  if (outValueLength != nullptr) *outValueLength = static_cast<UInt32>(value.size());
  return 1;
}

extern "C" UInt32 FindMIMEHeaderBestDate(const char *header, UInt32 headerLength, DateTimeRecord *outDateTime) {
  std::string_view value;
  // The first of these names that is present decides: if Last-Modified exists but its date fails
  // to parse, Expires and Date are not tried.
  for (const char *name : {"Last-Modified", "Expires", "Date"}) {
    if (!FindField(header, headerLength, name, &value)) continue;
    // An empty value is no date; a length of 0 would be read as a C string.
    if (value.empty()) return 0;
    return RFC822TextToDateTime(value.data(), static_cast<UInt32>(value.size()), outDateTime);
  }
  return 0;
}

extern "C" Boolean FindMIMEHeaderContentLength(const char *header, UInt32 headerLength, SInt32 *outLength) {
  std::string_view value;
  if (!FindField(header, headerLength, "Content-Length", &value)) return 0;
  // Returns 1 once the field exists, whatever its value parses to.
  if (outLength != nullptr) *outLength = DecimalTextToNumber(value.data(), static_cast<UInt32>(value.size()));
  return 1;
}
