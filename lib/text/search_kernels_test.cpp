#include "lib/text/search_kernels.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using vigil::text::FindPattern;
using vigil::text::kNotFound;

std::size_t Find(const std::string &text, const std::string &pattern) {
  return FindPattern(reinterpret_cast<const std::uint8_t *>(text.data()), text.size(),
                     reinterpret_cast<const std::uint8_t *>(pattern.data()), pattern.size(), true);
}

// Exact search over texts where the pattern's rarest byte is scarce, common or
// absent, against the standard library's answer, first occurrence included.
TEST(SearchKernels, ExactSearchAgreesWithTheStandardLibrary) {
  std::mt19937 random(7);
  const std::string alphabets[] = {"abc", "ab1-", "a9.,", "abcdefghijklmnopqrstuvwxyz 0123456789-"};
  for (const std::string &alphabet : alphabets) {
    for (int round = 0; round < 300; ++round) {
      std::string text(1 + random() % 3000, ' ');
      for (char &c : text) c = alphabet[random() % alphabet.size()];
      std::string pattern(2 + random() % 6, ' ');
      for (char &c : pattern) c = alphabet[random() % alphabet.size()];
      if (round % 3 == 0) text.insert(random() % text.size(), pattern);
      const std::size_t expected = text.find(pattern);
      EXPECT_EQ(Find(text, pattern), expected == std::string::npos ? kNotFound : expected)
          << "text of " << text.size() << " bytes, pattern '" << pattern << "'";
    }
  }
}

// A pattern whose rarest byte is scarce in the text: the search skips to it.
TEST(SearchKernels, ScarceBytesLeadTheSearch) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::string text(5000 + random() % 5000, ' ');
    for (char &c : text) c = "ab c"[random() % 4];
    for (int i = 0; i < 3; ++i) text[random() % text.size()] = '#';
    const std::string pattern = round % 2 == 0 ? "b#a" : "ab c#";
    if (round % 4 < 2) text.insert(random() % text.size(), pattern);
    const std::size_t expected = text.find(pattern);
    EXPECT_EQ(Find(text, pattern), expected == std::string::npos ? kNotFound : expected) << pattern;
  }
}

}  // namespace
