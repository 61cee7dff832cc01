/*
 * File-manager helpers built around buffers. FSCreateFileBuffer hands out a temporary block or the
 * caller's memory, and FSDeleteFileBuffer releases only what it allocated. The fork copy,
 * skip-read, shift and line-ending routines move data through such buffers. FSPrintF sizes its
 * output with FormattedBound before expanding the format, and the rest wrap stdio and volume
 * parameters.
 */
#include "lib/files/file_buffers.h"

#include "lib/files/fork_copying.h"
#include "lib/format/formatted_output.h"
#include "lib/text/line_endings.h"
#include "platform/files/catalog.h"
#include "platform/files/fork_io.h"
#include "platform/files/item_locator.hpp"
#include "platform/files/volumes.h"
#include "platform/memory/handles.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr Size kLargestFileBuffer = Size{16} << 20;
constexpr Size kFileBufferQuantum = 4096;
constexpr Size kSmallestFileBuffer = 512;

// Clamps to 4 KiB through 16 MiB and rounds up to whole 4 KiB: 5000 becomes 8192, 100 becomes
// 4096, and 20 MiB becomes 16 MiB.
Size FileBufferSize(Size wanted) {
  if (wanted > kLargestFileBuffer) return kLargestFileBuffer;
  if (wanted < kFileBufferQuantum) return kFileBufferQuantum;
  return (wanted + kFileBufferQuantum - 1) / kFileBufferQuantum * kFileBufferQuantum;
}


// The most bytes a format of the library's print language can give with these
// values, so that the text is never written past its buffer.
size_t FormattedBound(const char *format, va_list args) {
  // Starts at 1 for the terminating zero; each literal character adds one.
  size_t bound = 1;
  for (const char *at = format; *at != '\0'; ++at) {
    if (*at != '%') {
      ++bound;
      continue;
    }
    size_t width = 0;
    size_t precision = 0;
    bool hasPrecision = false;
    ++at;
    while (*at == '-' || *at == 'l' || *at == 'L' || *at == '%') ++at;
    if (*at == '0') ++at;
    while (*at >= '0' && *at <= '9') width = std::min<size_t>(width * 10 + static_cast<size_t>(*at++ - '0'), 1u << 20);
    if (*at == '.') {
      hasPrecision = true;
      ++at;
      if (*at == '*') {
        ++at;
        // A '*' precision takes its int argument in the same order the expansion will; a negative
        // value counts as 0.
        precision = static_cast<size_t>(std::max(va_arg(args, int), 0));
      }
      while (*at >= '0' && *at <= '9') precision = std::min<size_t>(precision * 10 + static_cast<size_t>(*at++ - '0'), 1u << 20);
    }
    while (*at == 'l' || *at == 'L') ++at;
    switch (*at) {
      case 'd': case 'D': case 'u': case 'U': case 'o': case 'O': case 'x': case 'X': case 'c':
        va_arg(args, int);
        bound += std::max<size_t>({width, precision, 33});
        break;
      case 's': {
        const char *text = va_arg(args, const char *);
        // A null string is given 16 bytes; otherwise its length is used, cut to the precision when
        // one is given.
        const size_t length = text == nullptr ? 16 : std::strlen(text);
        bound += width + (hasPrecision ? std::min(precision, length) : length);
        break;
      }
      case 'P':
        va_arg(args, const unsigned char *);
        // A Pascal string gives at most 255 characters.
        bound += width + 255;
        break;
      case '\0':
        // A format that ends right after '%' ends the count.
        return bound;
      default:
        break;
    }
  }
  return bound;
}

// Puts a tail of n bytes back at offset and gives the file its old length.
void PutTailBack(SInt16 file, SInt32 offset, SInt32 length, const char *tail, SInt32 n) {
  SInt32 count = n;
  if (SetFPos(file, fsFromStart, offset) == noErr) FSWrite(file, &count, tail);
  // Restoring the old length undoes any growth from the failed write at the new place.
  SetEOF(file, length);
}

}  // namespace

extern "C" OSErr FSCreateFileBuffer(Size wantedSize, void *, void *callerBuffer, Size callerSize,
                                    Handle *outToRelease, void **outBuffer, Size *outSize) {
  Size size = FileBufferSize(wantedSize);
  Handle block = nullptr;
  // Temporary memory is tried only when the caller's memory is too small. It halves while the half
  // is at least 512 bytes and still larger than callerSize, so 16384 against 2048 tries 16384,
  // 8192 and 4096, then stops.
  if (size > callerSize) {
    OSErr ignored = noErr;
    block = TempNewHandle(size, &ignored);
    while (block == nullptr && size / 2 >= kSmallestFileBuffer && size / 2 > callerSize) {
      size /= 2;
      block = TempNewHandle(size, &ignored);
    }
  }
  Handle toRelease = block;
  void *buffer = nullptr;
  if (block != nullptr) {
    HLock(block);
    buffer = *block;
  } else {
    // With neither a block nor caller memory, memFullErr is returned and the outputs are left
    // untouched.
    if (callerBuffer == nullptr || callerSize == 0) return memFullErr;
    // The marker tells FSDeleteFileBuffer not to dispose the caller's memory.
    toRelease = kFSFileBufferCallerMarker;
    buffer = callerBuffer;
    size = callerSize;
  }
  if (outToRelease != nullptr) *outToRelease = toRelease;
  if (outBuffer != nullptr) *outBuffer = buffer;
  if (outSize != nullptr) *outSize = size;
  return noErr;
}

extern "C" OSErr FSDeleteFileBuffer(Handle toRelease) {
  if (toRelease != nullptr && toRelease != kFSFileBufferCallerMarker) DisposeHandle(toRelease);
  return noErr;
}

extern "C" OSErr FSCopyForkData(SInt16 sourceFork, SInt16 destinationFork, SInt64 count,
                                void *buffer, UInt32 bufferSize) {
  if (count <= 0) return noErr;
  if (bufferSize == 0 || buffer == nullptr) return paramErr;
  while (true) {
    const auto piece = static_cast<ByteCount>(std::min<SInt64>(count, bufferSize));
    ByteCount moved = 0;
    OSErr result = FSReadFork(sourceFork, fsAtMark | noCacheMask, 0, piece, buffer, &moved);
    if (result == noErr) {
      result = FSWriteFork(destinationFork, fsAtMark | noCacheMask, 0, piece, buffer, &moved);
    }
    // Ends when the last piece equals what remains, so 10000 bytes with a 4096-byte buffer moves
    // 4096, 4096, then 1808.
    if (result != noErr || count == static_cast<SInt64>(piece)) return result;
    count -= static_cast<SInt64>(piece);
  }
}

extern "C" OSErr FSReadForkSkip(SInt16 fork, UInt16 positionMode, SInt64 offset, UInt32 count,
                                UInt32 bufferSize, void *buffer, UInt32 *outActual) {
  // Reads at most bufferSize and skips the rest by moving the mark: count 100 with bufferSize 60
  // reads 60 and advances 40 more.
  const UInt32 wanted = std::min(count, bufferSize);
  ByteCount got = 0;
  const OSErr result = FSReadFork(fork, positionMode | noCacheMask, offset, wanted, buffer, &got);
  if (outActual != nullptr) *outActual = static_cast<UInt32>(got);
  if (result != noErr || wanted == count) return result;
  return FSSetForkPosition(fork, fsFromMark, count - wanted);
}

extern "C" OSErr FSShiftData(void *, SInt16 file, SInt32 offset, SInt32 shift) {
  SInt32 length = 0;
  if (const OSErr error = GetEOF(file, &length); error != noErr) return error;
  const SInt32 n = length - offset;
  // Nothing moves when offset is at or past the end.
  if (n <= 0 || shift == 0) return noErr;
  // Rejects a negative offset, a shift that would move the tail before byte 0, and a new length
  // beyond 32 bits.
  if (offset < 0 || static_cast<SInt64>(offset) + shift < 0 ||
      static_cast<SInt64>(length) + shift > INT32_MAX) {
    return paramErr;
  }
  OSErr ignored = noErr;
  // The whole tail is held in memory at once.
  Handle tail = TempNewHandle(n, &ignored);
  if (tail == nullptr) return memFullErr;
  HLock(tail);
  OSErr result = SetFPos(file, fsFromStart, offset);
  SInt32 count = n;
  if (result == noErr) result = FSRead(file, &count, *tail);
  // The tail goes to its new place first; the length follows. A write that
  // fails part way gets the tail put back, so no byte past the gap is lost.
  if (result == noErr) result = SetFPos(file, fsFromStart, offset + shift);
  if (result == noErr) {
    count = n;
    result = FSWrite(file, &count, *tail);
    if (result != noErr) PutTailBack(file, offset, length, *tail, n);
  }
  // Shifting left leaves stale bytes past the new end, so the length is cut: offset 100, shift -10
  // and n 50 give length 140.
  if (result == noErr && shift < 0) result = SetEOF(file, offset + shift + n);
  DisposeHandle(tail);
  return result;
}

extern "C" OSErr FSChangeLineEndings(const FSRef *ref, SInt32 type) {
  Handle text = nullptr;
  if (const OSErr error = FSReadDataFork(ref, 0, 0, &text); error != noErr) return error;
  // The conversion works in place on the handle, and its size afterwards is what gets written.
  OSErr result = static_cast<OSErr>(TextHandleChangeLineEndings(text, type));
  if (result == noErr) {
    HLock(text);
    result = FSWriteDataFork(ref, 0, *text, GetHandleSize(text));
  }
  DisposeHandle(text);
  return result;
}

extern "C" OSErr FSpChangeLineEndings(const FSSpec *file, SInt32 type) {
  FSRef ref{};
  if (const OSErr error = FSpMakeFSRef(file, &ref); error != noErr) return error;
  return FSChangeLineEndings(&ref, type);
}

extern "C" OSErr FSPrintF(SInt16 file, const char *format, ...) {
  if (file == -1 || format == nullptr) return -1;
  va_list args;
  va_start(args, format);
  va_list measured;
  // FormattedBound consumes arguments, so it walks a copy and the expansion gets the untouched
  // list.
  va_copy(measured, args);
  std::vector<char> text(FormattedBound(format, measured));
  va_end(measured);
  ExpandFormat(text.data(), format, args);
  va_end(args);
  // Writes only up to the terminating zero.
  auto count = static_cast<SInt32>(std::strlen(text.data()));
  return FSWrite(file, &count, text.data());
}

extern "C" OSErr FSGetVolumeUnixDevNode(SInt16 volume, char *buffer) {
  if (buffer == nullptr) return paramErr;
  GetVolParmsInfoBuffer parms{};
  // Asks for version 4 of the volume parameters, whose vMDeviceID carries the device name.
  parms.vMVersion = 4;
  HParamBlockRec block{};
  block.ioParam.ioVRefNum = volume;
  block.ioParam.ioBuffer = reinterpret_cast<Ptr>(&parms);
  block.ioParam.ioReqCount = sizeof parms;
  if (const OSErr error = PBHGetVolParmsSync(&block); error != noErr) return error;
  // The whole version-4 answer (its size here has pointer-sized fields) carries
  // the device's name.
  if (block.ioParam.ioActCount != static_cast<SInt32>(sizeof parms) || parms.vMDeviceID == nullptr) {
    return ioErr;
  }
  std::sprintf(buffer, "/dev/%s", static_cast<const char *>(parms.vMDeviceID));
  return noErr;
}

extern "C" OSErr FRead(FILE *stream, Size count, void *buffer) {
  if (stream == nullptr || count < 0) return -1;
  // Succeeds only when the full count moves; a short transfer or an error gives -1.
  return std::fread(buffer, 1, static_cast<size_t>(count), stream) == static_cast<size_t>(count) ? 0 : -1;
}

extern "C" OSErr FWrite(FILE *stream, Size count, const void *data) {
  if (stream == nullptr || count < 0) return -1;
  return std::fwrite(data, 1, static_cast<size_t>(count), stream) == static_cast<size_t>(count) ? 0 : -1;
}

extern "C" FILE *FSp_fopen_compat(const FSSpec *file, const char *mode) {
  std::string path;
  // A failed path conversion yields null, the same as a failing fopen.
  if (file == nullptr || mode == nullptr || vigil::files::PathFromSpec(file, &path) != noErr) {
    return nullptr;
  }
  return std::fopen(path.c_str(), mode);
}
