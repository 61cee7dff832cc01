/* Launching applications with documents, or sending the documents to them
 * when they already run. */
#ifndef VIGIL_LIB_EVENTS_APPLICATION_LAUNCHING_H
#define VIGIL_LIB_EVENTS_APPLICATION_LAUNCHING_H

#include "platform/events/apple_events.h"
#include "platform/events/processes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Launches the application file, to the front or in the background. */
OSErr SimpleLaunchApplication(const FSSpec *application, Boolean toFront);

/* Sends the documents to the application when it runs (and fronts it on
 * success when asked), else launches it with them. -50 for a null
 * application or document list or a count of 0. keyData, when not 0, goes
 * with the event as its 'prms' parameter. */
OSErr SimpleLaunchApplicationWithDocuments(const FSSpec *application, const FSSpec *documents,
                                           long count, Boolean toFront);
OSErr SimpleLaunchApplicationWithDocumentsCustom(const FSSpec *application,
                                                 const FSSpec *documents, long count,
                                                 Boolean toFront, OSType keyData);

/* Sends an open-documents event to a running process. */
OSErr OpenDocumentsWithRunningApplication(const ProcessSerialNumber *process,
                                          const FSSpec *documents, long count);
OSErr OpenDocumentsWithRunningApplicationCustom(const ProcessSerialNumber *process,
                                                const FSSpec *documents, long count,
                                                OSType keyData);

/* An open-documents event to the process: a list of alias records as its
 * direct object, and 'prms' of type 'sign' when keyData is not 0. -50 for
 * nulls or a count of 0. */
OSErr BuildOpenDocumentEvent(const ProcessSerialNumber *process, const FSSpec *documents,
                             long count, OSType keyData, AppleEvent *outEvent);

/* Sends the documents to the running process with that creator, or launches
 * the desktop's application of that creator with them: the program of the
 * most important desktop entry whose Finder information carries the creator.
 * nsvErr when no application carries it. */
OSErr OpenApplicationWithFilesByCreator(OSType creator, long count, const FSSpec *documents,
                                        Boolean toFront);
OSErr OpenApplicationWithDocumentsByCreatorCustom(OSType creator, long count,
                                                  const FSSpec *documents, Boolean toFront,
                                                  OSType keyData);

#ifdef __cplusplus
}
#endif

#endif
