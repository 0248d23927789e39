/*
 * Climbs the parent links from a node; a null node gives false.
 */
#include "account/within.h"

#include "stage/clip.h"

namespace account {

bool isWithin(const stage::Node* node, const stage::Node& ancestor) {
    for (; node; node = node->parent())
        if (node == &ancestor) return true;
    return false;
}

}  // namespace account
