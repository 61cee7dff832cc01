// The conversion loops compiled for AVX2 (this file alone is built with
// -mavx2); they run only where the processor has it.
#include "platform/text/unicode_transcoding.hpp"
#include "platform/text/unicode_vector_loops.hpp"

namespace vigil::text::paths {

std::size_t Utf8ToUtf16Avx2(const std::uint8_t *bytes, std::size_t length, std::uint16_t *out) {
  return VectorUtf8ToUtf16(bytes, length, out);
}

std::optional<std::size_t> Utf16ToUtf8Avx2(const std::uint16_t *units, std::size_t count, std::uint8_t *out) {
  return VectorUtf16ToUtf8(units, count, out);
}

}  // namespace vigil::text::paths
