// The set of references: 8192 chained buckets chosen by the FNV-1 hash of the
// reference's 80 bytes, nodes carved in order from blocks that are only freed
// with the whole set.
#include "lib/files/reference_containers.h"

#include "platform/core/result_codes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kBucketCount = 8192;
// The node's link is pointer-sized, so a node takes 88 bytes here rather than
// 84; a block keeps its 780 nodes.
constexpr size_t kNodesPerBlock = 780;

struct Node {
  Node *next;
  FSRef ref;
};

struct Block {
  Block *next;
  Node *free;  // the next node to carve
  Node *end;
  Node nodes[kNodesPerBlock];
};

UInt32 Fnv1(const FSRef &ref) {
  UInt32 hash = 0x811C9DC5u;
  for (const UInt8 byte : ref.hidden) {
    hash *= 0x01000193u;
    hash ^= byte;
  }
  return hash;
}

}  // namespace

struct FSRefSet {
  Block *first;
  Block *last;
  Node *buckets[kBucketCount];
};

extern "C" OSStatus FSRefSetCreate(FSRefSet **outSet) {
  if (outSet == nullptr) return kLibMissingArgErr;
  *outSet = static_cast<FSRefSet *>(std::calloc(1, sizeof(FSRefSet)));
  if (*outSet == nullptr) return kLibNoMemoryErr;
  return noErr;
}

extern "C" OSStatus FSRefSetRelease(FSRefSet *set) {
  if (set == nullptr) return kLibMissingArgErr;
  for (Block *block = set->first; block != nullptr;) {
    Block *next = block->next;
    std::free(block);
    block = next;
  }
  std::free(set);
  return noErr;
}

extern "C" OSStatus FSRefSetAdd(FSRefSet *set, const FSRef *ref) {
  if (set == nullptr || ref == nullptr) return kLibMissingArgErr;
  Node **link = &set->buckets[Fnv1(*ref) & (kBucketCount - 1)];
  for (; *link != nullptr; link = &(*link)->next) {
    if (std::memcmp(&(*link)->ref, ref, sizeof *ref) == 0) return kLibAlreadyPresentErr;
  }
  if (set->last == nullptr || set->last->free == set->last->end) {
    auto *block = static_cast<Block *>(std::malloc(sizeof(Block)));
    if (block == nullptr) return kLibNoMemoryErr;
    block->next = nullptr;
    block->free = block->nodes;
    block->end = block->nodes + kNodesPerBlock;
    (set->last != nullptr ? set->last->next : set->first) = block;
    set->last = block;
  }
  Node *node = set->last->free++;
  node->next = nullptr;
  std::memcpy(&node->ref, ref, sizeof *ref);
  *link = node;
  return noErr;
}
