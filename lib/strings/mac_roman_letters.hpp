// Letters of the platform's 8-bit character set (Mac OS Roman), for the string
// commands that change case or find words the way the platform's script
// services did: the accented letters change case with their ASCII bases, and
// lose their marks when a word is judged without diacritics.
#ifndef VIGIL_LIB_STRINGS_MAC_ROMAN_LETTERS_HPP
#define VIGIL_LIB_STRINGS_MAC_ROMAN_LETTERS_HPP

#include <cstdint>

namespace vigil::strings {

std::uint8_t MacRomanToUpper(std::uint8_t c);
std::uint8_t MacRomanToLower(std::uint8_t c);
// The byte without its diacritical mark: an ASCII letter for the accented
// forms of ASCII letters, the byte itself otherwise.
std::uint8_t MacRomanStripDiacritic(std::uint8_t c);

}  // namespace vigil::strings

#endif
