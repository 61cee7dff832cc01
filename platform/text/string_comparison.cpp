/*
 * Compares Pascal strings byte by byte after mapping each Mac OS Roman byte to a Unicode scalar
 * and optionally folding it, accents first and then case.
 */
#include "platform/text/string_comparison.h"

#include "platform/text/mac_roman.hpp"


namespace {

// The base letters of U+00C0 to U+00FF; '\0' marks characters that are not
// accented letters.
constexpr char kLatin1BaseLetters[] =
    "AAAAAAACEEEEIIII\0NOOOOO\0OUUUUY\0s"
    "aaaaaaaceeeeiiii\0nooooo\0ouuuuy\0y";

char32_t Compared(uint8_t byte, bool caseSensitive, bool diacSensitive) {
  char32_t scalar = vigil::text::MacRomanToUnicode(byte);
  // Accents fold before case, so with both options off É becomes E and then e.
  if (!diacSensitive && scalar >= 0xC0 && scalar <= 0xFF && kLatin1BaseLetters[scalar - 0xC0] != '\0') {
    scalar = static_cast<unsigned char>(kLatin1BaseLetters[scalar - 0xC0]);
  }
  if (!caseSensitive) {
    if ((scalar >= 'A' && scalar <= 'Z') ||
        (scalar >= 0xC0 && scalar <= 0xDE && scalar != 0xD7)) {
      scalar += 0x20;
    } else if (scalar == 0x152 || scalar == 0x178) {  // Œ, Ÿ
      scalar = scalar == 0x152 ? 0x153 : 0xFF;
    }
  }
  return scalar;
}

}  // namespace

extern "C" Boolean EqualString(ConstStr255Param str1, ConstStr255Param str2,
                               Boolean caseSensitive, Boolean diacSensitive) {
  // Null equals only null; the length bytes must match before any character is compared.
  if (str1 == nullptr || str2 == nullptr) return str1 == str2;
  if (str1[0] != str2[0]) return false;
  for (int i = 1; i <= str1[0]; ++i) {
    if (Compared(str1[i], caseSensitive, diacSensitive) !=
        Compared(str2[i], caseSensitive, diacSensitive)) {
      return false;
    }
  }
  return true;
}
