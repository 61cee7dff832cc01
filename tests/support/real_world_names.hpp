// File names met in the wild: every script, emoji, names of 255 bytes, names
// with ':' and characters that look like '/', names with '#', and bytes that
// are not UTF-8. File-name handling must take every one of them.
#pragma once

#include <string>
#include <vector>

namespace vigil::testing {

inline std::vector<std::string> RealWorldNames() {
  std::string repeatedE;  // "é" 127 times and one letter: 255 bytes
  for (int i = 0; i < 127; ++i) repeatedE += "\xC3\xA9";
  std::string repeatedHan;  // 85 CJK characters: 255 bytes
  for (int i = 0; i < 85; ++i) repeatedHan += "\xE6\x97\xA5";
  return {
      "M\xC3\xA4rz \xE2\x9C\x93", "Zo\xC3\xAB \xF0\x9F\x93\x81", "na\xC3\xAFve \xC2\xBD",
      "\xC3\xBC\xE6\x97\xA5", "R\xC3\xA9sum\xC3\xA9 \xE2\x9C\x93.folder",
      "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",  // Greek
      "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",  // Cyrillic
      "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA",                    // Hebrew
      "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9",  // Arabic
      "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80",  // Devanagari
      "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2",  // Thai
      "\xE4\xB8\xAD\xE6\x96\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",
      "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 family",  // emoji with a joiner
      "e\xCC\x81t\xC3\xA9",                                          // decomposed and composed
      "caf\xC3\xA9", "plain", ".hidden \xC3\xA9\xE2\x9C\x93", "trailing.", "...",
      "a:b", "\xC3\xA9:\xE2\x9C\x93", "\xE2\x88\x95" "division \xE2\x81\x84" "fraction \xEF\xBC\x8F" "wide",
      "file#1A", "\xE6\x97\xA5.#AB", "\xC3\xA9#FF.txt", "x#",
      "\xC3\xA9" + std::string(70, 'x'), "\xC3\x84" + std::string(62, 'y') + ".longext",
      std::string(64, 'z'), std::string(255, 'a'), repeatedE + "a", repeatedHan,
      "bad\xFF", "\xC3", "\xC3\xA9\xFF\xE2\x9C\x93", "\xE2\x82 cut", "\xC0\xAF overlong",
  };
}

}  // namespace vigil::testing
