// One answer as the shell hands it to the account: which item was answered,
// its verdict, and the level-3 flags at that moment. The account makes the
// platform's report of it.
#pragma once

#include <string>

#include "wire/answer_items.h"

namespace common {

struct AnswerReport {
    wire::Item item;    ///< the exercise or question answered
    bool right = false;
    std::string flags;  ///< the thirty flags as text, the answer's own set already
};

}  // namespace common
