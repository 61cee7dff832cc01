// Converting a floating-point number to a 32-bit integer as the platform's
// intValue does: truncated toward zero, held to the range, NaN giving 0, where a
// plain cast of an out-of-range value would be undefined.
#pragma once

#include "platform/core/base_types.h"

#include <cmath>
#include <limits>

namespace vigil {

constexpr SInt32 TruncateToSInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<SInt32>::max())) {
    return std::numeric_limits<SInt32>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<SInt32>::min())) {
    return std::numeric_limits<SInt32>::min();
  }
  return static_cast<SInt32>(value);
}

}  // namespace vigil
