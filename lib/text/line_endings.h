/* Line endings: detecting which convention a text uses, converting between the
 * three (into another buffer, into a new copy, in place, inside a handle),
 * the size a conversion needs, and stepping from line to line.
 *
 * A carriage return directly followed by a line feed is one ending (a pair);
 * any other carriage return (also the last byte) or line feed is lone.
 * Converting to carriage returns or line feeds turns every ending into that
 * byte; converting to pairs turns every lone byte into a pair. Other bytes are
 * copied unchanged.
 *
 * Two families: the ChangeLineEndings family and its size and type functions
 * take the pointer first and a length of 0xFFFFFFFF (-1) for zero-terminated
 * text; the Text family takes the length first and has no such convention. A
 * null text counts as empty. */
#ifndef VIGIL_LIB_TEXT_LINE_ENDINGS_H
#define VIGIL_LIB_TEXT_LINE_ENDINGS_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  kLineEndingCR = 1,    /* carriage return */
  kLineEndingCRLF = 2,  /* carriage return and line feed */
  kLineEndingLF = 3,    /* line feed */
  kLineEndingNone = -1, /* detection: the text has no line ending */
  kLineEndingMixed = -2 /* detection: more than one kind */
};

/* The one kind of ending the text uses, kLineEndingNone or kLineEndingMixed. */
SInt32 GetLineEndingType(const char *text, UInt32 length);

/* Bytes of the text after conversion to type (no terminator); the length
 * itself for an unknown type. 0xFFFFFFFF when the result would not fit in 32
 * bits: no converter produces such a result. */
UInt32 GetChangedLineEndingsSize(const char *text, UInt32 length, SInt32 type);

/* Writes the converted text to destination, which must hold
 * GetChangedLineEndingsSize bytes. An unknown type, a null destination or a
 * result too large for 32 bits writes nothing and reports 0. */
void ChangeLineEndings(const char *source, UInt32 length, SInt32 type, char *destination, UInt32 *outLength);

/* A new buffer from malloc (release with free) holding the converted text and a
 * terminating zero byte; *outLength its length without the terminator (may be
 * null). An unknown type gives an empty copy. Returns 0, -6728 when the copy
 * cannot be allocated, -6705 when outCopy is null; on failure nothing is
 * stored. */
OSStatus ChangeLineEndingsCopy(const char *source, UInt32 length, SInt32 type, char **outCopy,
                               UInt32 *outLength);

/* Converts in place; *outLength the new length. Converting to pairs needs room
 * for GetChangedLineEndingsSize bytes. An unknown type changes nothing. */
void ChangeLineEndingsInPlace(char *text, UInt32 length, SInt32 type, UInt32 *outLength);

/* Note the order: length first. */
UInt32 TextCalcChangedLineEndingSize(UInt32 length, const char *text, SInt32 type);
/* Converts in place and returns the new length, as ChangeLineEndingsInPlace. */
UInt32 TextChangeLineEndings(UInt32 length, char *text, SInt32 type);

/* Converts the whole block of a handle and sets its size to the new length.
 * Returns 0; -109 for a null or purged handle; or the memory manager's error
 * when the block cannot grow, in which case it is left as it was. */
OSStatus TextHandleChangeLineEndings(Handle handle, SInt32 type);

/* The start of the next line (past a line feed, a carriage return, or a pair);
 * the end when there is no line ending. *outRemaining the bytes from there. */
const char *SkipLine(const char *text, UInt32 length, UInt32 *outRemaining);
/* The first carriage return or line feed, or the end; *outRemaining the bytes
 * from there. */
const char *SkipToLineEnd(const char *text, UInt32 length, UInt32 *outRemaining);

#ifdef __cplusplus
}
#endif

#endif
