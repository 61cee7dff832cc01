#include "lib/files/content_search.h"

#include "lib/memory/relocatable_blocks.h"
#include "lib/text/text_search.h"
#include "platform/files/fork_io.h"
#include "platform/memory/handles.h"

#include <algorithm>
#include <array>

namespace {

// A whole fork up to this size is read into one block. A larger one is read in
// pieces small enough to stay in the processor's second-level cache between
// the read that fills them and the search that scans them, which also spares
// the memory of a block as large as the file.
constexpr SInt64 kLargestWholeFork = SInt64{4} << 20;
constexpr SInt64 kLargestPiece = SInt64{256} << 10;
constexpr Size kReserve = 32768;
// Pieces held inside the search when no memory at all can be had.
constexpr UInt32 kSmallestPiece = 4;

struct Search {
  SInt16 refNum;
  const char *pattern;
  UInt32 patternLength;
  SInt32 caseSensitive;
  SInt64 length;
};

OSErr Answer(SInt64 offset, UInt32 *outOffset) {
  if (offset > static_cast<SInt64>(UINT32_MAX)) return fsDataTooBigErr;
  *outOffset = static_cast<UInt32>(offset);
  return noErr;
}

OSErr ReadPiece(SInt16 refNum, char *buffer, UInt32 size) {
  ByteCount got = 0;
  const OSErr result = FSReadFork(refNum, fsAtMark, 0, size, buffer, &got);
  return result == noErr && got != size ? OSErr{eofErr} : result;  // the file shrank
}

OSErr SearchWhole(const Search &search, char *buffer, UInt32 *outOffset) {
  const auto length = static_cast<UInt32>(search.length);
  if (const OSErr error = ReadPiece(search.refNum, buffer, length); error != noErr) return error;
  const char *at = TextSearch(buffer, length, search.pattern, search.patternLength, search.caseSensitive);
  return at == nullptr ? OSErr{fnfErr} : Answer(at - buffer, outOffset);
}

// Reads the fork piece by piece, carrying a partial match from each piece to
// the next. A match that ends with the fork's last byte is reported too.
OSErr SearchPieces(const Search &search, char *buffer, UInt32 pieceSize, UInt32 *outOffset) {
  UInt32 matched = 0;
  SInt64 done = 0;
  while (done < search.length) {
    const auto size = static_cast<UInt32>(std::min<SInt64>(pieceSize, search.length - done));
    if (const OSErr error = ReadPiece(search.refNum, buffer, size); error != noErr) return error;
    const char *at = TextPartialSearch(buffer, size, search.pattern, search.patternLength,
                                       search.caseSensitive, &matched);
    if (at != nullptr) return Answer(done + (at - buffer) - matched, outOffset);
    done += size;
  }
  if (matched == search.patternLength) return Answer(search.length - matched, outOffset);
  return fnfErr;
}

OSErr SearchOwnMemory(const Search &search, UInt32 *outOffset) {
  OSErr result = noErr;
  if (search.length <= kLargestWholeFork) {
    Handle whole = TempNewHandle(static_cast<Size>(search.length), &result);
    if (whole == nullptr) whole = NewHandle(static_cast<Size>(search.length));
    if (whole != nullptr) {
      HLock(whole);
      result = SearchWhole(search, *whole, outOffset);
      DisposeHandle(whole);
      return result;
    }
  }
  Handle piece = nullptr;
  Size size = static_cast<Size>(std::min(search.length, kLargestPiece));
  if (NewMaximumHandle(&piece, &size, kReserve, true, true) == noErr && piece != nullptr &&
      size >= static_cast<Size>(kSmallestPiece)) {
    HLock(piece);
    result = SearchPieces(search, *piece, static_cast<UInt32>(size), outOffset);
    DisposeHandle(piece);
    return result;
  }
  if (piece != nullptr) DisposeHandle(piece);
  std::array<char, kSmallestPiece> own{};
  return SearchPieces(search, own.data(), kSmallestPiece, outOffset);
}

}  // namespace

extern "C" OSErr FSpSearchFileContents(const FSSpec *file, const void *pattern,
                                       UInt32 patternLength, void *buffer, UInt32 bufferSize,
                                       SInt32 caseSensitive, UInt32 *outOffset) {
  if (file == nullptr || pattern == nullptr || outOffset == nullptr || patternLength == 0) {
    return paramErr;
  }
  *outOffset = 0;
  SInt16 refNum = 0;
  if (const OSErr error = FSpOpenDF(file, fsRdPerm, &refNum); error != noErr) return error;
  Search search{refNum, static_cast<const char *>(pattern), patternLength, caseSensitive, 0};
  OSErr result = FSGetForkSize(refNum, &search.length);
  if (result == noErr) {
    auto *caller = static_cast<char *>(buffer);
    if (caller != nullptr && bufferSize > 0) {
      result = search.length <= bufferSize ? SearchWhole(search, caller, outOffset)
                                           : SearchPieces(search, caller, bufferSize, outOffset);
    } else {
      result = SearchOwnMemory(search, outOffset);
    }
  }
  FSClose(refNum);
  if (result != noErr) *outOffset = 0;
  return result;
}
