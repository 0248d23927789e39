/*
 * Hands the merge to the wire library, stored flags first.
 */
#include "server/rules/question_flags.h"

#include "wire/question_flags.h"

namespace server {

std::string mergedFlags(std::string_view stored, std::string_view reported) { return wire::mergeFlags(stored, reported); }

}  // namespace server
