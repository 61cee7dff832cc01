// UTF-8 validation and UTF-8 <-> UTF-16 conversion into new buffers, over
// 16 MiB of ASCII, of mixed European text and of CJK text, against glibc's
// iconv and ICU (u_strFromUTF8 / u_strToUTF8 and a ucnv converter). Every
// contender makes a new output buffer per run, as the library does.
#include <iconv.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratios.hpp"
#include "bench/contenders.hpp"
#include "lib/text/unicode_conversions.h"
#include "lib/text/unicode_text.h"

namespace {

using vigil::bench::Contenders;
// Name under which each of the library's own contenders is registered.
constexpr const char *kOurs = Contenders::kOurs;
// 16 << 20 is 16,777,216 bytes, the size each text is cut to.
constexpr std::size_t kTextSize = 16 << 20;

// Filled by AddCases before main hands it to RunWithRatios.
Contenders contenders;

// Words until the text holds kTextSize bytes, cut at a character boundary.
std::string TextOf(const std::vector<std::string> &words, std::mt19937 &rng, const std::string &space = " ",
                   const std::string &stop = ". ") {
  std::string text;
  // The 64 spare bytes leave room for the last word and separator past kTextSize.
  text.reserve(kTextSize + 64);
  while (text.size() < kTextSize) {
    text += words[rng() % words.size()];
    // About one separator in twelve ends a sentence.
    text += rng() % 12 == 0 ? stop : space;
  }
  // The loop leaves at least kTextSize bytes, so text[cut] is a byte of the text or the string's
  // terminating null, never past the end.
  std::size_t cut = kTextSize;
  while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

std::string AsciiText(std::mt19937 &rng) {
  return TextOf({"the", "folder", "watch", "changed", "items", "seconds", "interval", "check", "mail", "reveal",
                 "document", "status", "Start", "Stop", "2026", "of", "and", "a", "to", "is"},
                rng);
}

// French, German, Spanish, Polish and Swedish words: mostly ASCII, with
// accented letters here and there.
std::string EuropeanText(std::mt19937 &rng) {
  return TextOf({"déjà", "über", "Straße", "naïve", "Zürich", "façade", "años", "Łódź", "crème", "brûlée", "für",
                 "mañana", "être", "Größe", "część", "smörgåsbord", "le", "der", "und", "la", "el", "dossier",
                 "Ordner", "carpeta", "katalog", "mapp", "changé", "geändert", "cambiado", "zmieniony", "ändrad"},
                rng);
}

// Han characters from the common block, in words of one to four, written
// without spaces; sentences end with the ideographic full stop.
std::string CjkText(std::mt19937 &rng) {
  std::vector<std::string> words;
  for (int i = 0; i < 2000; ++i) {
    std::string word;
    // Each word is one to four characters.
    for (int n = 1 + int(rng() % 4); n > 0; --n) {
      const char32_t c = 0x4E00 + rng() % (0x9FA5 - 0x4E00);
      // Three-byte UTF-8 encoding: 0x4E00 becomes E4 B8 80. The modulo keeps each code point below
      // 0x9FA5.
      word += char(0xE0 | c >> 12);
      word += char(0x80 | ((c >> 6) & 0x3F));
      word += char(0x80 | (c & 0x3F));
    }
    words.push_back(word);
  }
  words.push_back("2026");
  // An empty space string makes the words run together with no separator.
  return TextOf(words, rng, "", "\xE3\x80\x82");
}

std::u16string Utf16Of(const std::string &utf8) {
  // A UTF-8 text never needs more UTF-16 units than it has bytes; the extra unit leaves room for
  // the terminator.
  std::u16string units(utf8.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar *>(units.data()), int32_t(units.size()), &length, utf8.data(),
                int32_t(utf8.size()), &error);
  if (U_FAILURE(error)) std::abort();
  // Drops the unused units and the terminator, keeping just the converted length.
  units.resize(std::size_t(length));
  return units;
}

// Converts with iconv into a new buffer of room bytes.
void IconvInto(iconv_t converter, const void *input, std::size_t inputSize, std::size_t room) {
  char *out = static_cast<char *>(std::malloc(room));
  char *in = const_cast<char *>(static_cast<const char *>(input));
  char *cursor = out;
  std::size_t inLeft = inputSize, outLeft = room;
  // Resets the converter's shift state, since the same converter is reused across runs.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  // Any failure, including output that does not fit in room bytes, stops the program.
  if (iconv(converter, &in, &inLeft, &cursor, &outLeft) == std::size_t(-1)) std::abort();
  benchmark::DoNotOptimize(out);
  std::free(out);
}

void AddCases(const std::string &kind, const std::string &utf8) {
  // The lambdas capture only a pointer and count into this text, so it is kept for the life of the
  // program; utf8 must outlive them too.
  static std::vector<std::u16string> keep;
  keep.push_back(Utf16Of(utf8));
  const std::u16string &utf16 = keep.back();
  const char *text = utf8.data();
  const std::size_t size = utf8.size();

  const std::string validate = "validate UTF-8, " + kind;
  contenders.Add(validate, kOurs, [text, size] {
    if (UTF8Valid(text, UInt32(size)) != 0) std::abort();
  });
  contenders.Add(validate, "ICU u_strFromUTF8 preflight", [text, size] {
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, &length, text, int32_t(size), &error);
    // Preflighting with zero capacity reports U_BUFFER_OVERFLOW_ERROR for any non-empty input;
    // only other failures mean invalid text.
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) std::abort();
    benchmark::DoNotOptimize(length);
  });
  // Opened once, on the first call, and shared by the cases of every text kind.
  static iconv_t utf8ToUtf8 = iconv_open("UTF-8", "UTF-8");
  // Valid input converts to the same number of bytes, so size bytes of room suffice.
  contenders.Add(validate, "iconv UTF-8 to UTF-8", [text, size] { IconvInto(utf8ToUtf8, text, size, size); });

  const std::string toUtf16 = "UTF-8 to UTF-16, " + kind;
  contenders.Add(toUtf16, kOurs, [text, size] {
    UInt16 *units = nullptr;
    UInt32 count = 0;
    // The library allocates the output, which is released with free.
    if (UTF8toUTF16(text, UInt32(size), 2, &units, &count) != 0) std::abort();
    std::free(units);
  });
  contenders.Add(toUtf16, "ICU u_strFromUTF8", [text, size] {
    auto *units = static_cast<UChar *>(std::malloc((size + 1) * sizeof(UChar)));
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(units, int32_t(size + 1), &length, text, int32_t(size), &error);
    if (U_FAILURE(error)) std::abort();
    std::free(units);
  });
  static UConverter *icuUtf8 = [] {
    UErrorCode error = U_ZERO_ERROR;
    return ucnv_open("UTF-8", &error);
  }();
  contenders.Add(toUtf16, "ICU ucnv_toUChars", [text, size] {
    auto *units = static_cast<UChar *>(std::malloc((size + 1) * sizeof(UChar)));
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUChars(icuUtf8, units, int32_t(size + 1), text, int32_t(size), &error);
    if (U_FAILURE(error)) std::abort();
    std::free(units);
  });
  static iconv_t utf8ToUtf16 = iconv_open("UTF-16LE", "UTF-8");
  // Each UTF-8 byte yields at most one 2-byte unit, so 2 * size bytes plus 2 spare fit the output.
  contenders.Add(toUtf16, "iconv", [text, size] { IconvInto(utf8ToUtf16, text, size, 2 * size + 2); });

  const std::string toUtf8 = "UTF-16 to UTF-8, " + kind;
  const auto *units = reinterpret_cast<const UInt16 *>(utf16.data());
  const std::size_t count = utf16.size();
  contenders.Add(toUtf8, kOurs, [units, count] {
    char *out = nullptr;
    UInt32 length = 0;
    if (UTF16toUTF8(units, UInt32(count), 2, &out, &length) != 0) std::abort();
    std::free(out);
  });
  contenders.Add(toUtf8, "ICU u_strToUTF8", [units, count] {
    // One UTF-16 unit never needs more than three UTF-8 bytes, since a surrogate pair takes two
    // units for four bytes; the extra byte holds the terminator.
    char *out = static_cast<char *>(std::malloc(3 * count + 1));
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8(out, int32_t(3 * count + 1), &length, reinterpret_cast<const UChar *>(units), int32_t(count), &error);
    if (U_FAILURE(error)) std::abort();
    std::free(out);
  });
  contenders.Add(toUtf8, "ICU ucnv_fromUChars", [units, count] {
    char *out = static_cast<char *>(std::malloc(3 * count + 1));
    UErrorCode error = U_ZERO_ERROR;
    ucnv_fromUChars(icuUtf8, out, int32_t(3 * count + 1), reinterpret_cast<const UChar *>(units), int32_t(count),
                    &error);
    if (U_FAILURE(error)) std::abort();
    std::free(out);
  });
  static iconv_t utf16ToUtf8 = iconv_open("UTF-8", "UTF-16LE");
  // iconv measures its input in bytes, two per UTF-16 unit.
  contenders.Add(toUtf8, "iconv", [units, count] { IconvInto(utf16ToUtf8, units, 2 * count, 3 * count + 1); });
}

}  // namespace

int main(int argc, char **argv) {
  // A fixed seed gives the same three texts every run; they draw from one generator in turn, so
  // their order matters.
  std::mt19937 rng(15);
  // Static, because the registered lambdas point into these strings until the run ends.
  static const std::string ascii = AsciiText(rng);
  static const std::string european = EuropeanText(rng);
  static const std::string cjk = CjkText(rng);
  AddCases("16 MiB ASCII", ascii);
  AddCases("16 MiB European", european);
  AddCases("16 MiB CJK", cjk);
  return vigil::bench::RunWithRatios(argc, argv, contenders);
}
