/*
 * Builds three 256-entry byte tables for Mac OS Roman: upper case, lower case and
 * diacritic-stripped. Bytes below 0x80 take their ASCII results. Each high byte is converted to
 * Unicode, its case or base letter is found there, and the result is converted back to a Mac OS
 * Roman byte. The tables are built once, on first use, and each public function is a single table
 * lookup.
 */
#include "lib/strings/mac_roman_letters.hpp"

#include <array>
#include <optional>

#include "lib/text/ascii.hpp"
#include "platform/text/mac_roman.hpp"

namespace vigil::strings {
namespace {

// Base letters of U+00C0 to U+00FF; '?' where there is none (Æ, Ð, ×, Ø, Þ, ß...).
constexpr char kLatin1Bases[] = "AAAAAA?CEEEEIIII?NOOOOO??UUUUY??aaaaaa?ceeeeiiii?nooooo??uuuuy?y";

// These are Unicode scalars, not Mac OS Roman bytes.
constexpr char32_t kCapitalYDiaeresis = 0x178, kSmallYDiaeresis = 0xFF;
constexpr char32_t kCapitalOE = 0x152, kSmallOE = 0x153;

// Latin-1 small letters from 0xE0 to 0xFE sit exactly 0x20 above their capitals; 0xF7 is the
// division sign and has no case partner.
char32_t UpperScalar(char32_t u) {
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return u - 0x20;
  // ÿ and œ have their capitals outside Latin-1, so they need explicit pairs.
  if (u == kSmallYDiaeresis) return kCapitalYDiaeresis;
  if (u == kSmallOE) return kCapitalOE;
  return u;
}

char32_t LowerScalar(char32_t u) {
  // 0xD7, the multiplication sign, is skipped; ß (0xDF) lies outside the range and keeps its
  // single case.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return u + 0x20;
  if (u == kCapitalYDiaeresis) return kSmallYDiaeresis;
  if (u == kCapitalOE) return kSmallOE;
  return u;
}

struct Tables {
  std::array<std::uint8_t, 256> upper{}, lower{}, stripped{};
  Tables() {
    for (unsigned b = 0; b < 256; ++b) {
      const auto byte = static_cast<std::uint8_t>(b);
      upper[b] = ascii::ToUpper(byte);
      lower[b] = ascii::ToLower(byte);
      stripped[b] = byte;
      // ASCII bytes keep the results from the ascii helpers and never go through Unicode.
      if (b < 0x80) continue;
      const char32_t u = text::MacRomanToUnicode(byte);
      // A case partner counts only where the character set has it.
      if (const auto partner = text::UnicodeToMacRoman(UpperScalar(u))) upper[b] = *partner;
      if (const auto partner = text::UnicodeToMacRoman(LowerScalar(u))) lower[b] = *partner;
      // The table is indexed from U+00C0; é (U+00E9) gives index 41, whose entry is 'e'.
      if (u >= 0xC0 && u <= 0xFF && kLatin1Bases[u - 0xC0] != '?') {
        stripped[b] = static_cast<std::uint8_t>(kLatin1Bases[u - 0xC0]);
      } else if (u == kCapitalYDiaeresis) {
        stripped[b] = 'Y';
      }
    }
  }
};

const Tables &TheTables() {
  // A function-local static is initialized exactly once, even when the first calls happen
  // concurrently.
  static const Tables tables;
  return tables;
}

}  // namespace

std::uint8_t MacRomanToUpper(std::uint8_t c) { return TheTables().upper[c]; }
std::uint8_t MacRomanToLower(std::uint8_t c) { return TheTables().lower[c]; }
std::uint8_t MacRomanStripDiacritic(std::uint8_t c) { return TheTables().stripped[c]; }

}  // namespace vigil::strings
