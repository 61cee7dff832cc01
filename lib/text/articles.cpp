/*
 * Finds the English articles in text and removes or moves them. TextDeleteArticles works on
 * counted text: it shrinks a [start, end) window past articles at either end and, unless only the
 * ends are wanted, closes up articles in the middle in place, then reports the window and the
 * number of bytes dropped. The C-string forms work on terminated strings: StringRemoveArticles
 * cuts a trailing ", article" and then a leading article, StringRearrangeArticles turns "The X"
 * into "X, The", and each Copy form runs the same change on a newly allocated copy. IsArticleWord,
 * exported for other routines, tests a counted word by length and bytes.
 */
#include "lib/text/articles.h"
#include "lib/text/article_words.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "lib/text/ascii.hpp"
#include "lib/text/c_string_extras.h"
#include "lib/text/search_kernels.hpp"
#include "platform/core/result_codes.h"

namespace {

using vigil::ascii::IsAlnum;
using vigil::ascii::IsSpace;

// The articles of the counted-text form, with their lengths.
constexpr const char *kArticleStrings[] = {"a", "an", "the"};
// The lengths of kArticleStrings in the same order, so a word is compared only with an article of
// its own length.
constexpr UInt32 kArticleStringSizes[] = {1, 2, 3};
// The articles of the C-string forms.
constexpr const char *kArticles[] = {"the", "a", "an"};

// The byte as unsigned, so bytes of 0x80 and above reach the ASCII tests as values 128 to 255
// instead of negative numbers.
std::uint8_t At(const char *text, UInt32 i) { return static_cast<std::uint8_t>(text[i]); }


// strnicmpx gives 0 only when the article ends exactly at length, so "th" or "then" never counts
// as "the".
bool IsStringArticle(const char *word, UInt32 length) {
  for (const char *article : kArticles) {
    if (strnicmpx(word, length, article) == 0) return true;
  }
  return false;
}

// The bytes an article takes with it when it is removed.
bool IsArticleMargin(std::uint8_t byte) { return IsSpace(byte) || byte == ',' || byte == '_'; }

// The first word of a C string after leading white space: [begin, end).
struct Word {
  // Index of the first byte that is not white space.
  UInt32 begin;
  // One past the word's last byte: the next white space or the terminator; equal to begin when the
  // string is blank.
  UInt32 end;
};

Word LeadingWord(const char *string) {
  UInt32 begin = 0;
  while (IsSpace(At(string, begin))) ++begin;
  UInt32 end = begin;
  while (string[end] && !IsSpace(At(string, end))) ++end;
  return {begin, end};
}

UInt32 SkipSpace(const char *string, UInt32 i) {
  while (IsSpace(At(string, i))) ++i;
  return i;
}

// Cuts ", article" from the end: "Books, The" becomes "Books" when the terminator is written over
// the comma. The last word must be an article with a comma before it, possibly across white space.
// If nothing but white space comes before the comma, the string is left as it is.
void RemoveTrailingArticle(char *string) {
  UInt32 end = static_cast<UInt32>(std::strlen(string));
  while (end > 0 && IsSpace(At(string, end - 1))) --end;
  UInt32 begin = end;
  while (begin > 0 && !IsSpace(At(string, begin - 1)) && string[begin - 1] != ',') --begin;
  if (!IsStringArticle(string + begin, end - begin)) return;
  UInt32 comma = begin;
  while (comma > 0 && IsSpace(At(string, comma - 1))) --comma;
  if (comma == 0 || string[comma - 1] != ',') return;
  UInt32 cut = comma - 1;
  while (cut > 0 && IsSpace(At(string, cut - 1))) --cut;
  if (cut > 0) string[cut] = '\0';
}

// "The Books" becomes "Books": the article and the white space around it are moved out. A string
// that is only an article stays unchanged, so the result is never emptied.
void RemoveLeadingArticle(char *string) {
  const Word word = LeadingWord(string);
  if (!IsStringArticle(string + word.begin, word.end - word.begin)) return;
  const UInt32 rest = SkipSpace(string, word.end);
  if (string[rest] == '\0') return;
  std::memmove(string, string + rest, std::strlen(string + rest) + 1);
}

// Copies string with extra spare bytes, then applies change to the copy. *outCopy is set before
// the allocation is checked, so on kLibNoMemoryErr the caller gets null. A null outCopy returns
// kLibMissingArgErr without allocating.
template <typename Change>
OSStatus ChangedCopy(const char *string, std::size_t extra, char **outCopy, Change change) {
  if (!outCopy) return kLibMissingArgErr;
  const std::size_t size = std::strlen(string) + 1;
  char *copy = static_cast<char *>(std::malloc(size + extra));
  *outCopy = copy;
  if (!copy) return kLibNoMemoryErr;
  std::memcpy(copy, string, size);
  change(copy);
  return noErr;
}

}  // namespace

// The length is checked first, so BytesEqual only ever sees blocks of the same length as the
// article.
bool vigil::text::IsArticleWord(const char *word, UInt32 length) {
  for (std::size_t i = 0; i < std::size(kArticleStrings); ++i) {
    if (length == kArticleStringSizes[i] &&
        BytesEqual(reinterpret_cast<const std::uint8_t *>(word),
                   reinterpret_cast<const std::uint8_t *>(kArticleStrings[i]), length, false)) {
      return true;
    }
  }
  return false;
}

// Words are runs of letters and digits. An article takes its margins (white space, commas,
// underscores) with it, within the window. At the front, the window start moves past it; at the
// back, the end moves before it and the scan stops. In the middle, unless endsOnly, it is replaced
// by one space, or by nothing when a '-' adjoins. For "cat, the dog": left stops at the comma (3),
// right at 'd' (9), text[3] becomes ' ' and "dog" moves to 4, giving "cat dog" and end 7. Returns
// length minus the window's length; a null text leaves an empty window.
extern "C" UInt32 TextDeleteArticles(char *text, UInt32 length, SInt32 endsOnly, char **outStart,
                                     UInt32 *outLength) {
  UInt32 start = 0;
  UInt32 end = text ? length : 0;
  UInt32 pos = 0;
  for (;;) {
    while (pos < end && !IsAlnum(At(text, pos))) ++pos;
    if (pos >= end) break;
    const UInt32 wordBegin = pos;
    while (pos < end && IsAlnum(At(text, pos))) ++pos;
    if (!vigil::text::IsArticleWord(text + wordBegin, pos - wordBegin)) continue;
    UInt32 left = wordBegin;
    while (left > start && IsArticleMargin(At(text, left - 1))) --left;
    UInt32 right = pos;
    while (right < end && IsArticleMargin(At(text, right))) ++right;
    const bool nextToDash = (left > start && text[left - 1] == '-') || (right < end && text[right] == '-');
    if (left == start) {
      start = pos = right;
    } else if (right == end) {
      end = left;
      break;
    } else if (endsOnly == 0) {
      const UInt32 replacement = nextToDash ? 0 : 1;
      if (replacement) text[left] = ' ';
      std::memmove(text + left + replacement, text + right, end - right);
      end -= right - left - replacement;
      pos = left + replacement;
    }
  }
  if (outStart) *outStart = text + start;
  if (outLength) *outLength = end - start;
  return length - (end - start);
}

// The trailing ", article" is cut first, then any leading article.
extern "C" void StringRemoveArticles(char *string) {
  RemoveTrailingArticle(string);
  RemoveLeadingArticle(string);
}

// Removal never lengthens the string, so the copy needs no spare byte.
extern "C" OSStatus StringRemoveArticlesCopy(const char *string, char **outCopy) {
  return ChangedCopy(string, 0, outCopy, StringRemoveArticles);
}

// "The Beatles" becomes "Beatles, The": the rest (4..11, 7 bytes) moves to 0, ", " goes at 7, the
// article at 9 and the terminator at 12. With one space after the article and none at the ends,
// the result is one byte longer than the original. article holds up to 3 bytes, the longest
// article, and is copied by length without a terminator. Trailing white space is dropped, and the
// trimming loop stops above rest because the byte at rest is neither space nor terminator.
extern "C" void StringRearrangeArticles(char *string) {
  const Word word = LeadingWord(string);
  const UInt32 articleLength = word.end - word.begin;
  if (!IsStringArticle(string + word.begin, articleLength)) return;
  const UInt32 rest = SkipSpace(string, word.end);
  if (string[rest] == '\0') return;
  char article[4];
  std::memcpy(article, string + word.begin, articleLength);
  UInt32 restEnd = static_cast<UInt32>(std::strlen(string));
  while (IsSpace(At(string, restEnd - 1))) --restEnd;
  const UInt32 restLength = restEnd - rest;
  std::memmove(string, string + rest, restLength);
  std::memcpy(string + restLength, ", ", 2);
  std::memcpy(string + restLength + 2, article, articleLength);
  string[restLength + 2 + articleLength] = '\0';
}

extern "C" OSStatus StringRearrangeArticlesCopy(const char *string, char **outCopy) {
  // The one spare byte covers the growth traced above.
  return ChangedCopy(string, 1, outCopy, StringRearrangeArticles);
}
