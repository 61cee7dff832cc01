/*
 * Compares Pascal-string process names in Mac OS Roman, optionally ignoring case and diacritical
 * marks. A compile-time table maps accented bytes from 0x80 up to their base letters. Folded
 * applies that table and then upper-cases ASCII letters. ProcessNamesEqual compares the length
 * bytes and then each folded byte pair.
 */
#include "lib/events/process_names.hpp"

#include <array>

namespace vigil::events {
namespace {

// The base letter of each accented Mac OS Roman letter (0x80 to 0xFF), 0 for
// bytes that are no accented letter.
constexpr std::array<char, 128> BaseLetters() {
  // Zero-initialised, so every byte not listed below stays 0 and is left unchanged by Folded.
  std::array<char, 128> base{};
  const char *first = "AACENOUaaaaaaceeeeiiiinooooouuuu";  // 0x80 to 0x9F
  for (int i = 0; i < 32; ++i) base[i] = first[i];
  const std::pair<int, char> others[] = {
      {0xCB, 'A'}, {0xCC, 'A'}, {0xCD, 'O'}, {0xD8, 'y'}, {0xD9, 'Y'}, {0xE5, 'A'},
      {0xE6, 'E'}, {0xE7, 'A'}, {0xE8, 'E'}, {0xE9, 'E'}, {0xEA, 'I'}, {0xEB, 'I'},
      {0xEC, 'I'}, {0xED, 'I'}, {0xEE, 'O'}, {0xEF, 'O'}, {0xF1, 'O'}, {0xF2, 'U'},
      {0xF3, 'U'}, {0xF4, 'U'}};
  // Each listed byte is stored at its offset from 0x80, the same indexing Folded uses.
  for (const auto &[byte, letter] : others) base[byte - 0x80] = letter;
  return base;
}

constexpr auto kBaseLetters = BaseLetters();

unsigned char Folded(unsigned char c, bool caseSensitive, bool diacriticalSensitive) {
  // Diacritics are removed before case is folded. An accented lowercase letter thus becomes its
  // lowercase base and then, when case is ignored too, the uppercase base.
  if (!diacriticalSensitive && c >= 0x80 && kBaseLetters[c - 0x80] != 0) {
    c = static_cast<unsigned char>(kBaseLetters[c - 0x80]);
  }
  if (!caseSensitive && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  return c;
}

}  // namespace

bool ProcessNamesEqual(const unsigned char *first, const unsigned char *second,
                       bool caseSensitive, bool diacriticalSensitive) {
  // Different lengths are unequal whatever the flags, as in "Vigil" against "Vigi". This also
  // bounds the loop to first[0] bytes of both strings.
  if (first[0] != second[0]) return false;
  for (int i = 1; i <= first[0]; ++i) {
    if (Folded(first[i], caseSensitive, diacriticalSensitive) !=
        Folded(second[i], caseSensitive, diacriticalSensitive)) {
      return false;
    }
  }
  return true;
}

}  // namespace vigil::events
