// Random arguments through the Pascal string commands. Every string lives in a
// heap block of exactly 256 bytes, so a write past byte 255 is caught; after
// each command the string's length must respect the maximum it was given.
//
// Input: 16 bytes of small integers (mode, flags, offsets, maxima), then the
// subject, the search string and the replacement, separated by 0xFF bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "lib/strings/string_commands.h"
#include "lib/strings/text_block_match.h"

namespace {

struct PascalBlock {
  explicit PascalBlock(std::string_view text) : bytes(std::make_unique<unsigned char[]>(256)) {
    const std::size_t n = text.size() > 255 ? 255 : text.size();
    bytes[0] = static_cast<unsigned char>(n);
    if (n) std::memcpy(bytes.get() + 1, text.data(), n);
  }
  StringPtr get() { return bytes.get(); }
  std::unique_ptr<unsigned char[]> bytes;
};

// The next piece of the input up to a 0xFF byte.
std::string_view Piece(std::string_view &rest) {
  const std::size_t end = rest.find('\xFF');
  const std::string_view piece = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return piece;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 16) return 0;
  const auto arg = [&](int i) { return static_cast<SInt32>(static_cast<std::int8_t>(data[i])); };
  std::string_view rest(reinterpret_cast<const char *>(data) + 16, size - 16);
  const std::string_view subject = Piece(rest), search = Piece(rest), replacement = Piece(rest);

  PascalBlock str(subject), find(search), with(replacement);
  const UInt8 length = str.get()[0];
  const SInt32 maxLen = arg(0) & 0xFF;
  const SInt32 replaced = SearchReplaceString(str.get(), find.get(), with.get(), arg(1), arg(2), arg(3), arg(4), maxLen);
  Check(replaced ? str.get()[0] <= maxLen : str.get()[0] == length);

  PascalBlock dst(subject), src(search);
  const SInt32 insertMax = arg(5), mode = arg(6) & 7;
  const SInt32 limit = insertMax <= 0 ? 255 : insertMax;
  if (InsertAppendString(dst.get(), src.get(), mode, arg(7) & 1, arg(8) & 1, arg(9), insertMax)) {
    Check(mode < 1 || mode > 4 || dst.get()[0] <= limit);
  } else {
    Check(dst.get()[0] == length);
  }

  PascalBlock removed(subject);
  RemoveString(removed.get(), find.get(), arg(10) & 3, arg(11), arg(12) & 7, arg(13), arg(2), arg(3), arg(4));
  Check(removed.get()[0] <= length);

  PascalBlock cased(subject), numbered(subject), truncated(subject), stripped(subject), removedPattern(subject);
  ChangeStringCase(cased.get(), arg(14) & 15);
  Check(cased.get()[0] == length);
  NumberString(numbered.get(), static_cast<SInt32>(size * 2654435761u), arg(15) * 1000, arg(6) & 7, arg(9), arg(7),
               arg(15), arg(8) & 1, insertMax);
  TruncateString(truncated.get(), arg(10) & 3, arg(11) & 1, arg(12));
  StripStringExtension(stripped.get(), find.get());
  RemovePascalString(removedPattern.get(), find.get(), arg(2), arg(4));
  CompareWildcardBlock(subject.data(), static_cast<UInt32>(subject.size()), search.data(),
                       static_cast<UInt32>(search.size()));
  return 0;
}
