/* A C program built against the installed libvigil: the umbrella header, a
 * header named by its folder, and a few routines of the library and platform. */
#include <vigil.h>

#include "lib/hash/checksums.h"

#include <stdio.h>
#include <string.h>

int main(void) {
  const UInt32 crc = CRC32(0, "123456789", 9);
  Handle handle = NewHandle(16);
  const Size size = handle != NULL ? GetHandleSize(handle) : -1;
  DisposeHandle(handle);
  const char *name = ResultCodeName(fnfErr);
  if (crc != 0xCBF43926u || size != 16 || name == NULL || strcmp(name, "fnfErr") != 0) {
    fprintf(stderr, "libvigil answered wrongly: crc %08X, size %ld, name %s\n", (unsigned)crc,
            (long)size, name != NULL ? name : "(none)");
    return 1;
  }
  puts("libvigil works");
  return 0;
}
