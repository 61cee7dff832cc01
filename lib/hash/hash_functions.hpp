// The built-in hash functions of the hash table, reached through its selectors.
#pragma once

#include "lib/hash/hash_table.h"

namespace vigil::hash {

// The functions are private to the library, reached only through the table's
// selectors: hidden, no other module can take their names over, so the table's
// searches recognise the default function by its address without first loading
// that address from the library's table of imported names.
#pragma GCC visibility push(hidden)
UInt32 HashText(void *context, HashTable *table, const void *key, UInt32 keyLength);
UInt32 HashInteger(void *context, HashTable *table, const void *key, UInt32 keyLength);
UInt32 HashUniversal(void *context, HashTable *table, const void *key, UInt32 keyLength);
UInt32 HashPJW(void *context, HashTable *table, const void *key, UInt32 keyLength);
UInt32 HashBinary(void *context, HashTable *table, const void *key, UInt32 keyLength);
#pragma GCC visibility pop

// The function a selector or a caller's function stands for.
HashFunction ResolveHashFunction(HashFunction selectorOrFunction);

}  // namespace vigil::hash
