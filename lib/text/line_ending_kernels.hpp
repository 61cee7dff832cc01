// The byte loops under the line-ending routines: counting the three kinds of
// line ending and converting between them, into another buffer or in place.
// A carriage return directly followed by a line feed is one ending (a pair);
// any other carriage return or line feed is lone.
#ifndef VIGIL_LIB_TEXT_LINE_ENDING_KERNELS_HPP
#define VIGIL_LIB_TEXT_LINE_ENDING_KERNELS_HPP

#include <cstddef>
#include <cstdint>

namespace vigil::text {

enum class LineEnding { kCR = 1, kCRLF = 2, kLF = 3 };

struct LineEndingCounts {
  std::size_t pairs = 0;
  std::size_t loneCRs = 0;
  std::size_t loneLFs = 0;
};

LineEndingCounts CountLineEndings(const std::uint8_t *text, std::size_t length);

// Size of the text after conversion to target.
std::size_t ConvertedSize(std::size_t length, const LineEndingCounts &counts, LineEnding target);

// Writes the converted text to destination, which must hold the converted size
// and must not overlap the source; returns the bytes written.
std::size_t ConvertLineEndings(const std::uint8_t *source, std::size_t length, LineEnding target,
                               std::uint8_t *destination);

// Converts in place. The buffer must hold convertedSize bytes, the size that
// ConvertedSize gives for this text (only a conversion to pairs grows it).
std::size_t ConvertLineEndingsInPlace(std::uint8_t *text, std::size_t length, LineEnding target,
                                      std::size_t convertedSize);

// Index of the first carriage return or line feed, or length.
std::size_t FindLineBreak(const std::uint8_t *text, std::size_t length);

}  // namespace vigil::text

#endif
