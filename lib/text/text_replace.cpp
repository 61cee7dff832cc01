/*
 * Replaces occurrences of a byte pattern inside a handle's block in two phases. Occurrences first
 * collects the offsets from the unchanged block, asking AloneTest when only whole words count.
 * Replace then resizes the block once and moves bytes with FillFromTheEnd when it grows, or
 * FillFromTheStart otherwise. Every offset is known before any byte is written, so a failed
 * allocation returns with the contents untouched.
 */
#include "lib/text/text_replace.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "lib/text/search_kernels.hpp"
#include "lib/text/text_search.h"
#include "platform/core/result_codes.h"
#include "platform/memory/handles.h"

namespace {

using vigil::text::FindPattern;
using vigil::text::kNotFound;

const std::uint8_t *Bytes(const char *p) { return reinterpret_cast<const std::uint8_t *>(p); }

struct Request {
  const char *find;
  std::size_t findLength;
  const char *replacement;
  std::size_t replacementLength;
  std::size_t startOffset;
  bool caseSensitive;
  bool replaceAll;
  bool aloneOnly;  // only occurrences that stand alone between the boundaries
  const char *boundaries;
  UInt32 boundariesLength;
};

// Decides, before anything is written, which occurrences the step-by-step
// replacement would take. For the whole-word test it keeps track of the text
// as it would stand after the replacements made so far: its length from the
// start offset, and the byte just before the end of the last replacement.
class AloneTest {
 public:
  AloneTest(const Request &request, const char *text, std::size_t size)
      : request_(request), text_(text), size_(size) {}

  // offset and length place the occurrence in the text as the earlier replacements would have left
  // it, counted from startOffset. Bytes after the occurrence are still the original ones, so end
  // is compared with the original size. The window puts one 'x' between the two neighbours, so
  // TextIsAlone sees only those.
  bool Accepts(std::size_t at) const {
    const std::size_t end = at + request_.findLength;
    const std::size_t offset = at - request_.startOffset - removedBefore_ + addedBefore_;  // in the tested text
    const std::size_t length = size_ - request_.startOffset - removedBefore_ + addedBefore_;
    if (length <= 2 || offset == 0 || end >= size_) return false;
    const char window[3] = {at > lastEnd_ ? text_[at - 1] : byteBeforeLastEnd_, 'x', text_[end]};
    return TextIsAlone(window, 3, window + 1, 1, request_.boundaries, request_.boundariesLength) != 0;
  }

  // For '(cat)cat)' with an empty replacement: after 'cat' at 1 goes, byteBeforeLastEnd_ is '('
  // and lastEnd_ is 4. The next 'cat', at 5, is then judged with text_[4], ')', before it.
  void Replaced(std::size_t at) {
    const char before = at > lastEnd_ ? text_[at - 1] : byteBeforeLastEnd_;
    byteBeforeLastEnd_ =
        request_.replacementLength > 0 ? request_.replacement[request_.replacementLength - 1] : before;
    lastEnd_ = at + request_.findLength;
    removedBefore_ += request_.findLength;
    addedBefore_ += request_.replacementLength;
  }

 private:
  const Request &request_;
  const char *text_;
  std::size_t size_;
  // Starting at 0 makes an occurrence at offset 0 read the stored zero byte instead of text_[-1].
  std::size_t lastEnd_ = 0;
  char byteBeforeLastEnd_ = 0;
  std::size_t removedBefore_ = 0;
  std::size_t addedBefore_ = 0;
};

// Offsets of the occurrences to replace, in order.
std::vector<std::size_t> Occurrences(const Request &request, const char *text, std::size_t size) {
  std::vector<std::size_t> found;
  AloneTest alone(request, text, size);
  std::size_t from = request.startOffset;
  while (true) {
    const std::size_t index = FindPattern(Bytes(text) + from, size - from, Bytes(request.find),
                                          request.findLength, request.caseSensitive);
    if (index == kNotFound) break;
    const std::size_t at = from + index;
    from = at + request.findLength;
    if (!request.aloneOnly || alone.Accepts(at)) {
      found.push_back(at);
      alone.Replaced(at);
    }
    // Stops after the first occurrence whether it was kept or not, so with replaceAll off a
    // rejected first match means nothing is replaced.
    if (!request.replaceAll) break;
  }
  return found;
}

// Growing: the block is already at its new size; every byte moves once, from
// the last occurrence towards the first.
void FillFromTheEnd(char *block, std::size_t oldSize, std::size_t newSize, const Request &request,
                    const std::vector<std::size_t> &at) {
  // Example: replacing '-' in 'ab-ab' by 'ab-ab', old size 5, new size 9. The tail 'ab' moves to 7
  // and the replacement fills 2 to 6. w ends at 2, the first offset, so earlier bytes never move.
  std::size_t r = oldSize, w = newSize;
  for (auto k = at.size(); k-- > 0;) {
    const std::size_t tail = r - (at[k] + request.findLength);
    w -= tail;
    std::memmove(block + w, block + at[k] + request.findLength, tail);
    w -= request.replacementLength;
    std::memcpy(block + w, request.replacement, request.replacementLength);
    r = at[k];
  }
}

// Shrinking or the same size: from the first occurrence towards the last.
void FillFromTheStart(char *block, std::size_t size, const Request &request, const std::vector<std::size_t> &at) {
  // The replacement is no longer than the pattern, so w never passes bytes still to be read. For
  // 'a--b--c' with '', 'b' moves to 1 and 'c' to 2.
  std::size_t w = at.front();
  for (std::size_t k = 0; k < at.size(); ++k) {
    // Guarded because the replacement may be null when its length is 0.
    if (request.replacementLength) std::memcpy(block + w, request.replacement, request.replacementLength);
    w += request.replacementLength;
    const std::size_t from = at[k] + request.findLength;
    const std::size_t to = k + 1 < at.size() ? at[k + 1] : size;
    std::memmove(block + w, block + from, to - from);
    w += to - from;
  }
}

OSStatus Replace(Handle handle, Request request) {
  if (handle == nullptr) return nilHandleErr;
  const Size blockSize = GetHandleSize(handle);
  if (const OSErr err = MemError()) return err;
  const auto size = static_cast<std::size_t>(blockSize);
  // A pattern longer than the block, or a start past its end, returns noErr before the other
  // arguments are looked at.
  if (request.findLength > size || request.startOffset > size) return noErr;
  if (request.replacement == nullptr && request.replacementLength > 0) return paramErr;
  if (request.find == nullptr || request.findLength == 0) return noErr;
  const SInt8 state = HGetState(handle);
  if (const OSErr err = MemError()) return err;

  try {
    const std::vector<std::size_t> at = Occurrences(request, *handle, size);
    if (at.empty()) return noErr;
    // The replacement may lie inside the block, which may move as it grows.
    const auto block = reinterpret_cast<std::uintptr_t>(*handle);
    const auto replacement = reinterpret_cast<std::uintptr_t>(request.replacement);
    std::string ownCopy;
    // Checks whether the replacement's byte range overlaps the block. If it does, the replacement
    // is copied before the block can move or be overwritten.
    if (replacement + request.replacementLength > block && replacement < block + size) {
      ownCopy.assign(request.replacement, request.replacementLength);
      request.replacement = ownCopy.data();
    }
    const std::size_t removed = at.size() * request.findLength;
    const std::size_t added = at.size() * request.replacementLength;
    // Example: 'one' to 'three' three times in a 19-byte block removes 9, adds 15 and gives
    // newSize 25.
    const std::size_t newSize = size - removed + added;
    if (added > removed) {
      // The block is unlocked so it may move while it grows. The saved state is put back whether
      // or not the resize worked, before any error returns.
      HUnlock(handle);
      SetHandleSize(handle, static_cast<Size>(newSize));
      const OSErr err = MemError();
      HSetState(handle, state);
      if (err != noErr) return err;
      FillFromTheEnd(*handle, size, newSize, request, at);
      return noErr;
    }
    // The bytes move into the first newSize bytes before the block is cut; cutting first would
    // drop text still to be moved.
    FillFromTheStart(*handle, size, request, at);
    if (removed > added) {
      SetHandleSize(handle, static_cast<Size>(newSize));  // shrinking a block cannot fail
      HSetState(handle, state);
      return MemError();
    }
    return noErr;
  } catch (const std::bad_alloc &) {
    return memFullErr;
  }
}

}  // namespace

extern "C" OSStatus TextReplace(Handle handle, const char *find, UInt32 findLength, const char *replacement,
                                UInt32 replacementLength, UInt32 startOffset, SInt32 caseSensitive,
                                SInt32 replaceAll) {
  return Replace(handle, {find, findLength, replacement, replacementLength, startOffset, caseSensitive != 0,
                          replaceAll != 0, false, nullptr, 0});
}

extern "C" OSStatus TextReplaceAlone(Handle handle, const char *find, UInt32 findLength, const char *replacement,
                                     UInt32 replacementLength, const char *boundaries, UInt32 boundariesLength,
                                     UInt32 startOffset, Boolean caseSensitive, Boolean replaceAll) {
  return Replace(handle, {find, findLength, replacement, replacementLength, startOffset, caseSensitive != 0,
                          replaceAll != 0, true, boundaries, boundariesLength});
}
