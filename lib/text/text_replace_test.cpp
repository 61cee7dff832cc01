/*
 * Tests TextReplace and TextReplaceAlone on real handles. Fixed cases cover first or every
 * occurrence, start offsets, case folding, whole words, argument errors, a replacement taken from
 * the block itself and a zone too small to grow into. A randomized run compares both routines with
 * StepByStep, a plain search-test-replace loop on a std::string. It also checks the final block
 * size from the number of replacements StepByStep made.
 */
#include "lib/text/text_replace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "lib/text/text_search.h"
#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"
#include "platform/memory/zone_limit.hpp"
#include "platform/memory/zones.h"

namespace {

using vigil::platform::ScopedZoneLimit;

// Owns a handle of exactly the string's size and disposes of it on scope exit. str reads back as
// many bytes as the handle now holds.
struct OwnedHandle {
  explicit OwnedHandle(const std::string &bytes) : h(NewHandle(Size(bytes.size()))) {
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  }
  ~OwnedHandle() { DisposeHandle(h); }
  std::string str() const { return std::string(*h, std::size_t(GetHandleSize(h))); }
  Handle h;
};

// Takes all before caseSensitive, the reverse of TextReplace's order, and passes them on in
// TextReplace's order.
OSStatus Replace(OwnedHandle &text, const std::string &find, const std::string &replacement, UInt32 start = 0,
                 bool all = true, bool caseSensitive = true) {
  return TextReplace(text.h, find.data(), UInt32(find.size()), replacement.data(), UInt32(replacement.size()), start,
                     caseSensitive, all);
}

OSStatus ReplaceAlone(OwnedHandle &text, const std::string &find, const std::string &replacement,
                      const std::string &boundaries, UInt32 start = 0, bool all = true) {
  return TextReplaceAlone(text.h, find.data(), UInt32(find.size()), replacement.data(), UInt32(replacement.size()),
                          boundaries.data(), UInt32(boundaries.size()), start, 1, all);
}

TEST(TextReplace, ReplacesFirstOrEvery) {
  struct Case {
    const char *text, *find, *replacement;
    UInt32 start;
    bool all, caseSensitive;
    const char *want;
  } cases[] = {
      {"cat catalog", "cat", "dog", 0, true, true, "dog dogalog"},
      {"cat catalog", "cat", "dog", 0, false, true, "dog catalog"},
      {"aaa", "a", "aa", 0, true, true, "aaaaaa"},  // a replacement is never searched again
      {"cat catalog", "cat", "dog", 1, true, true, "cat dogalog"},
      {"cat catalog", "cat", "dog", 99, true, true, "cat catalog"},  // start beyond the size
      {"ab", "abc", "x", 0, true, true, "ab"},                        // pattern longer than the text
      {"CaT cat", "cat", "x", 0, true, false, "x x"},
      {"CaT cat", "cat", "x", 0, true, true, "CaT x"},
      {"a--b--c", "--", "", 0, true, true, "abc"},
      {"xyxyxy", "xy", "Z", 0, true, true, "ZZZ"},
      {"abab", "ab", "abab", 0, true, true, "abababab"},
  };
  // Start 1 in 'cat catalog' begins the search at its 'a', so only the 'cat' of 'catalog' changes.
  for (const Case &c : cases) {
    OwnedHandle text(c.text);
    EXPECT_EQ(Replace(text, c.find, c.replacement, c.start, c.all, c.caseSensitive), noErr);
    EXPECT_EQ(text.str(), c.want) << c.text << " / " << c.find;
  }
}

TEST(TextReplace, BadArguments) {
  EXPECT_EQ(TextReplace(nullptr, "a", 1, "b", 1, 0, 1, 1), nilHandleErr);
  OwnedHandle text("abc");
  EXPECT_EQ(TextReplace(text.h, "b", 1, nullptr, 3, 0, 1, 1), paramErr);
  EXPECT_EQ(TextReplace(text.h, nullptr, 1, "x", 1, 0, 1, 1), noErr);
  EXPECT_EQ(TextReplace(text.h, "b", 0, "x", 1, 0, 1, 1), noErr);  // an empty pattern is never found
  // A null replacement of length 0 deletes the match, leaving 'ac'; the earlier calls changed
  // nothing.
  EXPECT_EQ(TextReplace(text.h, "b", 1, nullptr, 0, 0, 1, 1), noErr);
  EXPECT_EQ(text.str(), "ac");
  Handle purged = NewHandle(4);
  HPurge(purged);
  Size grow = 0;
  MaxMem(&grow);  // purges it
  // The test expects a purged handle to give the same nilHandleErr as a null one.
  EXPECT_EQ(TextReplace(purged, "a", 1, "b", 1, 0, 1, 1), nilHandleErr);
  DisposeHandle(purged);
}

TEST(TextReplace, ReplacementFromInsideTheBlock) {
  OwnedHandle text("ab-ab");
  // Each dash becomes the whole original five bytes, so 'ab-ab' turns into 'abab-abab'.
  ASSERT_EQ(TextReplace(text.h, "-", 1, *text.h, 5, 0, 1, 1), noErr);  // the block moves as it grows
  EXPECT_EQ(text.str(), "abab-abab");
}

TEST(TextReplace, OutOfMemoryLeavesTheBlockAsItWas) {
  OwnedHandle text("one two one two one");
  // Locked first, so the checks below show the lock state survives both the failing and the
  // succeeding resizes.
  HLock(text.h);
  {
    ScopedZoneLimit limit(ApplicationZone(), 5);  // three replacements need 6 more bytes
    EXPECT_EQ(Replace(text, "one", "three"), memFullErr);
    EXPECT_EQ(text.str(), "one two one two one");
    EXPECT_EQ(HGetState(text.h) & kHandleStateLocked, kHandleStateLocked);
    // Replacing only the first 'one' leaves 'three two one two one', 21 bytes. Replacing both
    // 'two' by '2' then shrinks it to 17.
    EXPECT_EQ(Replace(text, "one", "three", 0, false), noErr);  // one needs only 2
    EXPECT_EQ(Replace(text, "two", "2"), noErr);               // shrinking needs nothing
  }
  EXPECT_EQ(text.str(), "three 2 one 2 one");
  EXPECT_EQ(HGetState(text.h) & kHandleStateLocked, kHandleStateLocked);
}

TEST(TextReplaceAlone, OnlyWholeWords) {
  struct Case {
    const char *text, *find, *replacement, *boundaries;
    UInt32 start;
    bool all;
    const char *want;
  } cases[] = {
      {"the cat, concatenated cat.", "cat", "dog", " .,", 0, true, "the dog, concatenated dog."},
      {"cat and cat", "cat", "dog", " .,", 0, true, "cat and cat"},  // touching either end
      {"a cat and cat b", "cat", "dog", "", 0, false, "a dog and cat b"},
      {"a concat cat b", "cat", "dog", "", 0, false, "a concat cat b"},  // only the first is looked at
      {"x cat y", "cat", "dog", "", 2, true, "x cat y"},                 // at startOffset: never alone
      {"x cat y", "cat", "dog", "", 1, true, "x dog y"},
      {"(cat)(cat)", "cat", "", "()", 0, true, "()()"},
      {"(cat)cat)", "cat", "", "()", 0, true, "())"},
      {" ab ab ", "ab", "", " ", 0, true, "   "},
  };
  // '(cat)cat)' with an empty replacement loses both occurrences, since each 'cat' has '(' or ')'
  // on both sides.
  for (const Case &c : cases) {
    OwnedHandle text(c.text);
    EXPECT_EQ(ReplaceAlone(text, c.find, c.replacement, c.boundaries, c.start, c.all), noErr);
    EXPECT_EQ(text.str(), c.want) << c.text;
  }
}

// The replacement as described step by step: search, test, replace in the
// growing string, resume after the inserted text.
std::string StepByStep(std::string s, const std::string &find, const std::string &replacement, std::size_t start,
                       bool all, bool caseSensitive, const std::string *boundaries, int &count) {
  count = 0;
  if (find.size() > s.size() || start > s.size()) return s;
  std::size_t from = start;
  while (true) {
    const char *p = TextSearch(s.data() + from, UInt32(s.size() - from), find.data(), UInt32(find.size()),
                               caseSensitive);
    if (p == nullptr) break;
    const std::size_t at = std::size_t(p - s.data());
    // Tests the partly replaced string from start to its current end. This is the text that
    // AloneTest in TextReplaceAlone reconstructs without building it.
    if (boundaries && !TextIsAlone(s.data() + start, UInt32(s.size() - start), p, UInt32(find.size()),
                                   boundaries->data(), UInt32(boundaries->size()))) {
      // A rejected first match ends the search when only the first is wanted, as in
      // TextReplaceAlone.
      if (!all) break;
      from = at + find.size();
      continue;
    }
    s.replace(at, find.size(), replacement);
    ++count;
    // Resumes after the inserted text, so the replacement is never searched.
    from = at + replacement.size();
    if (!all) break;
  }
  return s;
}

std::string RandomString(std::mt19937 &rng, std::size_t maxLength, const char *alphabet) {
  // The length runs from 0 to maxLength, with each byte drawn from the alphabet.
  std::string s(rng() % (maxLength + 1), ' ');
  for (char &c : s) c = alphabet[rng() % std::strlen(alphabet)];
  return s;
}

TEST(TextReplace, AgreesWithTheStepByStepReplacement) {
  std::mt19937 rng(42);
  const std::string boundaries = ".";
  for (int round = 0; round < 4000; ++round) {
    // 'A' makes case folding matter and '.' is the boundary byte. start goes up to 7, past the end
    // of short texts.
    const std::string text = RandomString(rng, 40, "abA .");
    const std::string find = RandomString(rng, 3, "abA .");
    const std::string replacement = RandomString(rng, 4, "ab .");
    const UInt32 start = rng() % 8;
    const bool all = rng() % 4 != 0, caseSensitive = rng() % 2, alone = rng() % 2;
    int count = 0;
    const std::string want =
        StepByStep(text, find, replacement, start, all, caseSensitive, alone ? &boundaries : nullptr, count);
    OwnedHandle h(text);
    const OSStatus result =
        alone ? TextReplaceAlone(h.h, find.data(), UInt32(find.size()), replacement.data(),
                                 UInt32(replacement.size()), boundaries.data(), 1, start, caseSensitive, all)
              : TextReplace(h.h, find.data(), UInt32(find.size()), replacement.data(), UInt32(replacement.size()),
                            start, caseSensitive, all);
    ASSERT_EQ(result, noErr);
    ASSERT_EQ(h.str(), want) << "'" << text << "' '" << find << "' -> '" << replacement << "' from " << start
                             << (alone ? " alone" : "");
    // The unsigned difference may wrap when the replacement is shorter, but the sum still comes
    // out right: 10 + 2 * (1 - 3) gives 6.
    ASSERT_EQ(GetHandleSize(h.h), Size(text.size() + count * (replacement.size() - find.size())));
  }
}

}  // namespace
