/* Reading one field off the front of counted text: a word, a quoted word, a
 * line, an embedded C string, a phrase up to a delimiter, a host with a port, a
 * 'Name: data' line and the track numbers of a song file name. Each reports the
 * field's start (a pointer into the text) and, through optional out-parameters,
 * its length, where parsing goes on (*outNext) and the bytes from there to the
 * end (*outRemaining). Nothing is written to the text and nothing allocated. */
#ifndef VIGIL_LIB_TEXT_FIELD_PARSING_H
#define VIGIL_LIB_TEXT_FIELD_PARSING_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The port ParseServer reports when the text names none: all bits set. */
extern const UInt16 kUnknownPort;

/* After white space, up to the next white space (not consumed). */
const char *ParseWord(const char *text, UInt32 length, UInt32 *outWordLength, const char **outNext,
                      UInt32 *outRemaining);
/* As ParseWord, but a word opening with '"' or '\'' runs to the same quote
 * (consumed) or the end; the quotes are not part of it. */
const char *ParseQuotedWord(const char *text, UInt32 length, UInt32 *outWordLength, const char **outNext,
                            UInt32 *outRemaining);
/* After white space (blank lines too), up to the first CR or LF; *outNext is
 * after that one byte. Trailing spaces stay in the line. */
const char *ParseLine(const char *text, UInt32 length, UInt32 *outLineLength, const char **outNext,
                      UInt32 *outRemaining);
/* Up to the first zero byte, nothing skipped; *outNext is after the zero. */
const char *ParseCString(const char *text, UInt32 length, UInt32 *outStringLength, const char **outNext,
                         UInt32 *outRemaining);
/* After white space, up to the delimiter byte (consumed) or the end. */
const char *ParsePhrase(const char *text, UInt32 length, char delimiter, UInt32 *outPhraseLength,
                        const char **outNext, UInt32 *outRemaining);
/* 'host:port': the host runs to the first ':'; the port is the decimal number
 * after it (low 16 bits), or kUnknownPort when outPort is null or nothing
 * follows the ':'. */
const char *ParseServer(const char *text, UInt32 length, const char **outHost, UInt32 *outHostLength,
                        UInt16 *outPort, const char **outNext, UInt32 *outRemaining);
/* 'Name: data' up to the line end; *outNext is after the white space that
 * follows the data. Returns 1 when the data is not empty, else 0. */
SInt32 ParseNameDataField(const char *text, UInt32 length, const char **outName, UInt32 *outNameLength,
                          const char **outData, UInt32 *outDataLength, const char **outNext,
                          UInt32 *outRemaining);
/* '03 - Title', '3/12 Title', '_07_title', 'Title 03', 'Title 3/12': the track
 * and the track count (-1 when not given; always written) and the title (only
 * written on success). Returns 1 when a track number was found, else 0. */
SInt32 ParseSongTrackInfo(const char *text, UInt32 length, SInt32 *outTrack, SInt32 *outTrackCount,
                          const char **outTitle, UInt32 *outTitleLength);

#ifdef __cplusplus
}
#endif

#endif
