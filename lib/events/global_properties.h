/* Reading and setting an application's global properties ('core'/'getd' and
 * 'core'/'setd' of a property of the application itself). */
#ifndef VIGIL_LIB_EVENTS_GLOBAL_PROPERTIES_H
#define VIGIL_LIB_EVENTS_GLOBAL_PROPERTIES_H

#include "platform/events/apple_events.h"
#include "platform/events/processes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Asks the target (null: this program) for the property, waiting up to timeout
 * ticks for the reply, whose direct object goes to buffer (at most bufferSize
 * bytes; *outActualSize, may be null, its full size). A handler's error comes
 * back as the answer. */
OSErr AEGetGlobalProperty(const AEAddressDesc *target, DescType property, DescType desiredType,
                          Size bufferSize, SInt32 timeout, void *buffer, Size *outActualSize);

/* Sets the property of the target (null: this program) to the data. */
OSErr AESetGlobalProperty(const AEAddressDesc *target, DescType property, DescType dataType,
                          Size dataSize, const void *data);

/* The same, with the target named by its process (null: this program). */
OSErr AEGetProcessGlobalProperty(const ProcessSerialNumber *process, DescType property,
                                 DescType desiredType, Size bufferSize, SInt32 timeout,
                                 void *buffer, Size *outActualSize);
OSErr AESetProcessGlobalProperty(const ProcessSerialNumber *process, DescType property,
                                 DescType dataType, Size dataSize, const void *data);

#ifdef __cplusplus
}
#endif

#endif
