// The built-in hash functions of the hash table, reached through its selectors.
#pragma once

#include <cstring>

#include "lib/hash/hash_table.h"

namespace vigil::hash {

// The exclusive or of the key's whole 32-bit words, then of its remaining bytes,
// reduced to the bucket count. Inline so that the table's own lookups hash
// without a call, with the loops unrolled where the length is a constant.
inline UInt32 BinaryHash(const void *key, UInt32 keyLength, UInt32 bucketCount) {
  const auto *bytes = static_cast<const UInt8 *>(key);
  UInt32 h = 0;
  const UInt32 words = keyLength / 4;
  for (UInt32 i = 0; i < words; ++i) {
    UInt32 word;
    std::memcpy(&word, bytes + 4 * i, 4);
    h ^= word;
  }
  for (UInt32 i = 4 * words; i < keyLength; ++i) h ^= bytes[i];
  return h % bucketCount;
}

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
