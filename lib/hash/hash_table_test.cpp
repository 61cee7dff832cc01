/*
 * Drives the hash table only through its C interface: Create builds a table, Add and the search
 * calls exercise it, and results are checked against worked numbers or a std::map. TablePtr ties
 * each table to DeleteHashTable, so a table whose nodes come from a fixed-size allocator is reset
 * before that allocator is disposed. Built-in hash functions are reached through a table, since
 * only their selectors are public, and the last case caps the application zone to make allocations
 * fail.
 */
#include "lib/hash/hash_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/result_codes.h"
#include "platform/memory/zone_limit.hpp"
#include "platform/memory/zones.h"

namespace {

using vigil::platform::ScopedZoneLimit;

// Frees the nodes, buckets and record through DeleteHashTable when the pointer goes.
struct TableDeleter {
  void operator()(HashTable *table) const { DeleteHashTable(table); }
};
using TablePtr = std::unique_ptr<HashTable, TableDeleter>;

TablePtr Create(UInt32 flags, UInt32 buckets, HashFunction function, MemAllocatorRef nodes = kDefaultMemAllocatorRef) {
  HashTable *table = nullptr;
  EXPECT_EQ(CreateHashTable(flags, buckets, nullptr, function, nullptr, kDefaultMemAllocatorRef, nodes, &table), noErr);
  return TablePtr(table);
}

UInt32 Add(HashTable *table, const std::string &key) {
  // Starts at 99 so that a call which never wrote the count stands out.
  UInt32 count = 99;
  EXPECT_EQ(AddToHashTable(table, key.data(), UInt32(key.size()), &count), noErr);
  return count;
}

std::vector<std::string> Keys(HashTable *table) {
  std::vector<std::string> keys;
  // A null node asks for the first node in insertion order; each call writes the next one into
  // node.
  for (HashTableNode *node = nullptr; GetNextHashTableItem(table, node, &node);)
    keys.emplace_back(static_cast<const char *>(node->key), node->keyLength);
  return keys;
}

TEST(HashTable, CountsAddsAndRemovesWholeNodes) {
  TablePtr table = Create(0, 0, kHashFunctionDefault);
  EXPECT_EQ(table->bucketCount, 101u);
  EXPECT_EQ(table->hashFunction, Create(0, 0, kHashFunctionBinary)->hashFunction);
  const std::string key = "8bytekey";
  // A new key reports 0, not its count of 1; repeats report the incremented count.
  EXPECT_EQ(Add(table.get(), key), 0u);
  EXPECT_EQ(Add(table.get(), key), 2u);
  EXPECT_EQ(Add(table.get(), key), 3u);
  HashTableNode *node = nullptr;
  EXPECT_EQ(SearchHashTable(table.get(), key.data(), 8, &node), 3u);
  ASSERT_NE(node, nullptr);
  // Removal drops the whole node, whatever its count.
  EXPECT_EQ(RemoveFromHashTable(table.get(), key.data(), 8), noErr);
  EXPECT_EQ(SearchHashTable(table.get(), key.data(), 8, &node), 0u);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(RemoveFromHashTable(table.get(), key.data(), 8), errAEDescNotFound);
  EXPECT_EQ(AddToHashTable(table.get(), key.data(), 8, nullptr), noErr);
}

TEST(HashTable, KeysOfDifferentLengthsNeverMatch) {
  // One bucket puts every key in a single chain, so only the length comparison keeps 'abc' apart
  // from 'ab' and 'abcdef'.
  TablePtr table = Create(0, 1, kHashFunctionText);
  Add(table.get(), "abc");
  EXPECT_EQ(SearchHashTable(table.get(), "abcdef", 6, nullptr), 0u);
  EXPECT_EQ(SearchHashTable(table.get(), "ab", 2, nullptr), 0u);
  EXPECT_EQ(Add(table.get(), "abcdef"), 0u);
  // An empty key with a non-null pointer is an ordinary key.
  EXPECT_EQ(Add(table.get(), ""), 0u);
  EXPECT_EQ(Add(table.get(), ""), 2u);
}

TEST(HashTable, IteratesInInsertionOrder) {
  TablePtr table = Create(0, 7, kHashFunctionText);
  for (const char *key : {"A", "B", "C", "D"}) Add(table.get(), key);
  EXPECT_EQ(Keys(table.get()), (std::vector<std::string>{"A", "B", "C", "D"}));
  RemoveFromHashTable(table.get(), "B", 1);
  EXPECT_EQ(Keys(table.get()), (std::vector<std::string>{"A", "C", "D"}));
  RemoveFromHashTable(table.get(), "A", 1);
  RemoveFromHashTable(table.get(), "D", 1);
  EXPECT_EQ(Keys(table.get()), (std::vector<std::string>{"C"}));
  EXPECT_EQ(table->first, table->last);
  RemoveFromHashTable(table.get(), "C", 1);
  EXPECT_EQ(table->first, nullptr);
  EXPECT_EQ(table->last, nullptr);
  EXPECT_FALSE(GetNextHashTableItem(table.get(), nullptr, nullptr));
}

TEST(HashTable, DepthOfTheLongestChain) {
  TablePtr table = Create(0, 5, kHashFunctionInteger);
  EXPECT_EQ(GetMaxHashTableDepth(table.get()), 0u);
  // The integer hash mod 5: 0, 5 and 10 give 0, and 1 gives 16161 mod 5 = 1.
  for (UInt32 value : {0u, 5u, 10u, 1u}) AddToHashTable(table.get(), &value, 4, nullptr);  // three in bucket 0
  EXPECT_EQ(GetMaxHashTableDepth(table.get()), 3u);
}

TEST(HashTable, KeysByReferenceOrCopied) {
  char key[] = "mutable";
  TablePtr byReference = Create(kHashTableKeysByReference, 0, kHashFunctionDefault);
  TablePtr copied = Create(0, 0, kHashFunctionDefault);
  AddToHashTable(byReference.get(), key, 7, nullptr);
  AddToHashTable(copied.get(), key, 7, nullptr);
  EXPECT_EQ(byReference->first->key, key);
  EXPECT_NE(copied->first->key, key);
  EXPECT_EQ(copied->first->key, copied->first + 1);
  key[0] = 'M';
  EXPECT_EQ(std::memcmp(copied->first->key, "mutable", 7), 0);
  // The copy was taken when the key was added, so changing key[0] later leaves it intact.
  EXPECT_EQ(SearchHashTable(copied.get(), "mutable", 7, nullptr), 1u);
  EXPECT_EQ(GetHashTableNodeSize(8), 8 + sizeof(HashTableNode));
}

// A built-in function, reached as callers reach it: through its selector.
UInt32 HashWith(HashFunction selector, UInt32 buckets, const void *key, UInt32 keyLength) {
  TablePtr table = Create(0, buckets, selector);
  return table->hashFunction(table->hashContext, table.get(), key, keyLength);
}

TEST(HashFunctions, KnownBuckets) {
  const UInt8 text[] = {1, 2};
  // (0 × 127 + 1) mod 101 = 1, then (1 × 127 + 2) mod 101 = 129 mod 101 = 28.
  EXPECT_EQ(HashWith(kHashFunctionText, 101, text, 2), 28u);
  UInt32 words[2] = {0, 0};
  std::memcpy(words, "\x00\x00\x00\x05\x07\x09", 6);
  UInt32 first = words[0];
  // The first whole word is taken as read in machine order, then the leftover bytes 7 and 9 one at
  // a time.
  EXPECT_EQ(HashWith(kHashFunctionBinary, 101, words, 6), (first ^ 7u ^ 9u) % 101);
  UInt32 value = 3;
  // 16161 mod 101 is 1, so the expected bucket is 3.
  EXPECT_EQ(HashWith(kHashFunctionInteger, 101, &value, 4), 3u * 16161 % 101);
  EXPECT_EQ(HashWith(kHashFunctionInteger, 101, "\x03", 1), 3u * 16161 % 101);  // short key: not read past
  // PJW of "abcdefgh": the high nibble folds back in once the hash is wide enough.
  UInt32 h = 0;
  for (char c : std::string("abcdefgh")) {
    h = (h << 4) + UInt8(c);
    if (UInt32 g = h & 0xF0000000u) h = (h ^ (g >> 24)) ^ g;
  }
  EXPECT_EQ(HashWith(kHashFunctionPJW, 101, "abcdefgh", 8), h % 101);
  // h = 2, then a = 31415 × 27183 mod 100 = 45 and h = (45 × 2 + 3) mod 101.
  EXPECT_EQ(HashWith(kHashFunctionUniversal, 101, "\x02\x03", 2), 93u);
  // With no bytes these loops never run, so h stays 0 and 0 mod 101 = 0.
  for (HashFunction selector : {kHashFunctionText, kHashFunctionUniversal, kHashFunctionPJW, kHashFunctionBinary})
    EXPECT_EQ(HashWith(selector, 101, "", 0), 0u);
  EXPECT_EQ(HashWith(kHashFunctionUniversal, 1, "abc", 3), 0u);
}

// The result is always at least bucketCount; the table reduces it, so every 8-byte key goes to
// (1009 + 8) mod 1009 = 8, one long chain.
UInt32 OutOfRangeHash(void *, HashTable *table, const void *, UInt32 keyLength) {
  return table->bucketCount + keyLength;
}

TEST(HashTable, EveryBuiltInFunctionWithManyKeysFromAFixedSizeAllocator) {
  constexpr UInt32 kKeys = 20000;
  for (HashFunction function : {kHashFunctionDefault, kHashFunctionInteger, kHashFunctionText,
                                kHashFunctionUniversal, kHashFunctionPJW, kHashFunctionBinary,
                                HashFunction(OutOfRangeHash)}) {
    MemAllocatorRef nodes = nullptr;
    // The blocks are sized for a node with a copied 8-byte key, the only kind of node this case
    // adds.
    ASSERT_EQ(FixedSizeBlockMemAllocatorNew(GetHashTableNodeSize(8), 0, nullptr, &nodes), noErr);
    TablePtr table = Create(0, 1009, function, nodes);
    for (UInt64 i = 0; i < kKeys; ++i) {
      // An odd multiplier makes the products mod 2^64 distinct, so no key repeats.
      UInt64 key = i * 0x9E3779B97F4A7C15ull;
      ASSERT_EQ(AddToHashTable(table.get(), &key, 8, nullptr), noErr);
    }
    // Removes i = 0, 3, …, 19998: (20000 + 2) / 3 = 6667 keys.
    for (UInt64 i = 0; i < kKeys; i += 3) {
      UInt64 key = i * 0x9E3779B97F4A7C15ull;
      ASSERT_EQ(RemoveFromHashTable(table.get(), &key, 8), noErr);
    }
    UInt32 seen = 0;
    for (HashTableNode *node = nullptr; GetNextHashTableItem(table.get(), node, &node);) {
      UInt64 key;
      std::memcpy(&key, node->key, 8);
      ASSERT_EQ(SearchHashTable(table.get(), &key, 8, nullptr), 1u);
      ++seen;
    }
    EXPECT_EQ(seen, kKeys - (kKeys + 2) / 3);
    // The table goes first: DeleteHashTable frees its nodes into the allocator disposed next.
    table.reset();
    FixedSizeBlockMemAllocatorDispose(nodes);
  }
}

// Keys of 4 and 8 bytes under the default function take the table's short
// lookup; mixed with other lengths, copied or by reference, present, removed or
// never added, every answer must match a plain map's. With one bucket every key
// shares the chain, so the short lookup passes nodes of other lengths, whose
// copied keys are shorter than the one sought (the sanitizer catches a read past
// them: the default allocator gives each node its exact size).
TEST(HashTable, ShortKeyLookupsAgreeWithAMap) {
  // The vector is not changed after filling, so by-reference tables can point into these strings.
  std::vector<std::string> keys;
  for (UInt32 i = 0; i < 3000; ++i) {
    // 750 one-byte keys share only 256 values, so some keys repeat and counts above 1 occur.
    const std::size_t length = std::size_t{1} << (i % 4);  // 1, 2, 4 and 8 bytes
    std::string key(length, '\0');
    const UInt64 bits = i * 0x9E3779B97F4A7C15ull;
    std::memcpy(key.data(), &bits, length);
    keys.push_back(key);
  }
  for (UInt32 buckets : {1u, 61u}) {
    for (UInt32 flags : {0u, UInt32(kHashTableKeysByReference)}) {
      const std::size_t step = buckets == 1 ? 7 : 1;  // a long chain: fewer lookups
      TablePtr table = Create(flags, buckets, kHashFunctionDefault);
      std::map<std::string, UInt32> counts;
      for (std::size_t i = 0; i < keys.size(); i += 2) {
        AddToHashTable(table.get(), keys[i].data(), UInt32(keys[i].size()), nullptr);
        ++counts[keys[i]];
      }
      // Multiples of 6 are even, so each one was added; the map's erase matches removal, which
      // drops the node at any count.
      for (std::size_t i = 0; i < keys.size(); i += 6) {
        RemoveFromHashTable(table.get(), keys[i].data(), UInt32(keys[i].size()));
        counts.erase(keys[i]);
      }
      // Odd indices were never added.
      for (std::size_t i = 0; i < keys.size(); i += step) {
        const std::string &key = keys[i];
        HashTableNode *node = nullptr;
        const auto found = counts.find(key);
        const UInt32 want = found == counts.end() ? 0 : found->second;
        ASSERT_EQ(SearchHashTable(table.get(), key.data(), UInt32(key.size()), &node), want) << key.size();
        ASSERT_EQ(node != nullptr, want != 0);
        if (node != nullptr) {
          ASSERT_EQ(std::string(static_cast<const char *>(node->key), node->keyLength), key);
          ASSERT_EQ(node->count, want);
        }
      }
    }
  }
}

TEST(HashTable, AllocationFailuresLeaveTheTableAlone) {
  HashTable *table = nullptr;
  {
    // The record is freed again when the buckets fail.
    ScopedZoneLimit limit(ApplicationZone(), sizeof(HashTable));  // the record fits, the buckets do not
    EXPECT_EQ(CreateHashTable(0, 0, nullptr, nullptr, nullptr, kDefaultMemAllocatorRef, kDefaultMemAllocatorRef,
                              &table),
              memFullErr);
  }
  Size before = ZoneBytesInUse(ApplicationZone());
  {
    ScopedZoneLimit limit(ApplicationZone(), 0);
    EXPECT_EQ(CreateHashTable(0, 0, nullptr, nullptr, nullptr, kDefaultMemAllocatorRef, kDefaultMemAllocatorRef,
                              &table),
              memFullErr);
  }
  // The call that fails at its first allocation leaves zone usage as it was.
  EXPECT_EQ(ZoneBytesInUse(ApplicationZone()), before);
  EXPECT_EQ(CreateHashTable(0, 0, nullptr, nullptr, nullptr, kSystemMemAllocatorRef, kDefaultMemAllocatorRef, &table),
            kLibAllocatorUnavailableErr);
  TablePtr owned = Create(0, 0, kHashFunctionDefault);
  Add(owned.get(), "kept");
  {
    ScopedZoneLimit limit(ApplicationZone(), 0);
    // A new key needs a node, so it fails under the cap.
    EXPECT_EQ(AddToHashTable(owned.get(), "new", 3, nullptr), memFullErr);
    EXPECT_EQ(Add(owned.get(), "kept"), 2u);  // no node needed
  }
  EXPECT_EQ(Keys(owned.get()), (std::vector<std::string>{"kept"}));
  MemAllocatorRef wrongSize = nullptr;
  // The 16-byte blocks differ from the node size a 3-byte key asks for; the allocator's error
  // comes back through AddToHashTable unchanged.
  FixedSizeBlockMemAllocatorNew(16, 0, nullptr, &wrongSize);
  TablePtr mismatched = Create(0, 0, kHashFunctionDefault, wrongSize);
  EXPECT_EQ(AddToHashTable(mismatched.get(), "key", 3, nullptr), kLibBlockSizeErr);
  mismatched.reset();
  FixedSizeBlockMemAllocatorDispose(wrongSize);
}

}  // namespace
