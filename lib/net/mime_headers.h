/* Reading MIME-style header blocks: lines 'Name: value' ended by a carriage
 * return, a line feed or both. Lengths of 0 mean the header block (or the
 * field name) is zero-terminated and is measured first. */
#ifndef VIGIL_LIB_NET_MIME_HEADERS_H
#define VIGIL_LIB_NET_MIME_HEADERS_H

#include "platform/core/base_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when a line begins with the name (any case) and a ':'. The value starts
 * after the ':' and the blanks that follow it, runs to the end of the line and
 * may be empty; it points into the header block. Both outputs may be null. */
Boolean FindMIMEHeaderField(const char *header, UInt32 headerLength, const char *name, UInt32 nameLength,
                            const char **outValue, UInt32 *outValueLength);

/* The date of the first of the Last-Modified, Expires and Date fields present,
 * read as an RFC 822 date: seconds since 1904-01-01 universal time, or 0 when
 * no such field is present or the first one present is not a readable date.
 * *outDateTime (may be null) receives the universal date when one is read. */
UInt32 FindMIMEHeaderBestDate(const char *header, UInt32 headerLength, DateTimeRecord *outDateTime);

/* 1 when a Content-Length field is present; *outLength (may be null) gets its
 * decimal value (an optional '-', the digits up to the first other byte; 0
 * when there are none). */
Boolean FindMIMEHeaderContentLength(const char *header, UInt32 headerLength, SInt32 *outLength);

#ifdef __cplusplus
}
#endif

#endif
