/* Object objectDescriptors: records naming an object of a class inside a container
 * (another objectDescriptor, or the null descriptor for the application itself), by a
 * key form and key data. */
#ifndef VIGIL_PLATFORM_EVENTS_OBJECT_SPECIFIERS_H
#define VIGIL_PLATFORM_EVENTS_OBJECT_SPECIFIERS_H

#include "platform/events/apple_events.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  keyAEDesiredClass = 0x77616E74, /* 'want' */
  keyAEContainer = 0x66726F6D,    /* 'from' */
  keyAEKeyForm = 0x666F726D,      /* 'form' */
  keyAEKeyData = 0x73656C64,      /* 'seld' */
  formPropertyID = 0x70726F70,    /* 'prop' */
  formName = 0x6E616D65,          /* 'name' */
  cProperty = 0x70726F70,         /* 'prop' */
  cProcess = 0x70726373,          /* 'prcs' */
  pVisible = 0x70766973           /* 'pvis' */
};

/* A objectDescriptor (typeObjectSpecifier) of the given parts. disposeInputs disposes
 * the container and the key data, also on failure. */
OSErr CreateObjSpecifier(DescType desiredClass, AEDesc *theContainer, DescType keyForm,
                         AEDesc *keyData, Boolean disposeInputs, AEDesc *outDescriptor);

#ifdef __cplusplus
}
#endif

#endif
