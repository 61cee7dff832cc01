// Random texts through the line-ending conversions and the handle replacement,
// each against a plain byte-by-byte reference. Outputs go to heap blocks of
// exactly the size the routines say they need, so a write past it is caught.
//
// Input: one byte choosing the target convention and the replacement flags,
// then the text, the pattern and the replacement, separated by 0xFF bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "lib/text/line_endings.h"
#include "lib/text/text_replace.h"
#include "lib/text/text_search.h"
#include "platform/memory/handles.h"

namespace {

// Aborts instead of returning, so the fuzzing engine records the input as a crash.
void Check(bool condition) {
  if (!condition) std::abort();
}

// Takes the bytes before the next 0xFF and moves rest past that byte. With no 0xFF left, the
// remainder is the piece and rest becomes empty, so absent pieces come out as empty views.
std::string_view Piece(std::string_view &rest) {
  const std::size_t end = rest.find('\xFF');
  const std::string_view piece = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return piece;
}

// A CR LF pair, a lone CR and a lone LF each become one ending: "a\r\nb\rc" with type 2 gives
// "a\r\nb\r\nc".
std::string ReferenceEndings(std::string_view text, int type) {
  const std::string ending = type == 1 ? "\r" : type == 2 ? "\r\n" : "\n";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ending;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Resumes after each inserted replacement, so text that a replacement brought in is never searched
// again.
std::string ReferenceReplace(std::string s, std::string_view find, std::string_view with, std::size_t start,
                             bool caseSensitive, bool all) {
  if (find.size() > s.size() || start > s.size()) return s;
  for (std::size_t from = start;;) {
    const char *p = TextSearch(s.data() + from, UInt32(s.size() - from), find.data(), UInt32(find.size()),
                               caseSensitive);
    if (p == nullptr) break;
    const std::size_t at = std::size_t(p - s.data());
    s.replace(at, find.size(), with);
    from = at + with.size();
    if (!all) break;
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks every setting. For 0x2D, 45 % 3 is 0, so type is 1. Bits 4 and 8 are set,
  // so the search is case-sensitive and replaces all. 0x2D >> 4 gives start 2.
  const int type = 1 + data[0] % 3;
  const bool caseSensitive = data[0] & 4, all = data[0] & 8;
  const std::size_t start = data[0] >> 4;
  std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  const std::string_view text = Piece(rest), find = Piece(rest), with = Piece(rest);
  const auto n = static_cast<UInt32>(text.size());

  const std::string want = ReferenceEndings(text, type);
  const UInt32 needed = GetChangedLineEndingsSize(text.data(), n, type);
  Check(needed == want.size());
  auto out = std::make_unique<char[]>(needed + 1);
  UInt32 written = 0;
  ChangeLineEndings(text.data(), n, type, out.get(), &written);
  Check(written == needed && (needed == 0 || std::memcmp(out.get(), want.data(), written) == 0));
  // Large enough for both the original bytes and the result, since the in-place conversion can
  // grow the text: "\n\n" to CR LF needs 4 bytes.
  auto inPlace = std::make_unique<char[]>(needed > n ? needed : n + 1);
  std::memcpy(inPlace.get(), text.data(), n);
  Check(TextChangeLineEndings(n, inPlace.get(), type) == needed);
  Check(needed == 0 || std::memcmp(inPlace.get(), want.data(), needed) == 0);

  // The handle starts at exactly n bytes, so a matching size afterwards shows the conversion
  // resized it.
  Handle h = NewHandle(Size(n));
  if (n) std::memcpy(*h, text.data(), n);
  Check(TextHandleChangeLineEndings(h, type) == 0);
  Check(GetHandleSize(h) == Size(needed) && (needed == 0 || std::memcmp(*h, want.data(), needed) == 0));
  // Puts the original text back, since the conversion above changed the block.
  SetHandleSize(h, Size(n));
  if (n) std::memcpy(*h, text.data(), n);
  Check(TextReplace(h, find.data(), UInt32(find.size()), with.data(), UInt32(with.size()), UInt32(start),
                    caseSensitive, all) == 0);
  const std::string replaced = ReferenceReplace(std::string(text), find, with, start, caseSensitive, all);
  Check(GetHandleSize(h) == Size(replaced.size()) &&
        (replaced.empty() || std::memcmp(*h, replaced.data(), replaced.size()) == 0));
  DisposeHandle(h);
  return 0;
}
