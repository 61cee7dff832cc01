// Whether a counted word is one of the English articles 'a', 'an' and 'the',
// ignoring ASCII case: shared by the routines that remove and move articles.
#pragma once

#include "platform/core/base_types.h"

namespace vigil::text {

bool IsArticleWord(const char *word, UInt32 length);

}  // namespace vigil::text
