// Big-endian integers in byte buffers, as the platform's file formats store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vigil {

// The unsigned value of `size` bytes (at most 8) at `bytes`.
inline uint64_t ReadBigEndian(const uint8_t *bytes, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
  return value;
}

// Stores the low `size` bytes of a value at `bytes`, most significant first.
inline void WriteBigEndian(uint8_t *bytes, uint64_t value, size_t size) {
  for (size_t i = size; i > 0; --i) {
    bytes[i - 1] = static_cast<uint8_t>(value);
    value >>= 8;
  }
}

// Appends the low `size` bytes of a value, most significant first.
inline void AppendBigEndian(std::vector<uint8_t> &out, uint64_t value, size_t size) {
  out.resize(out.size() + size);
  WriteBigEndian(out.data() + out.size() - size, value, size);
}

}  // namespace vigil
