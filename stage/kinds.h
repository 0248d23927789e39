// The kinds of node the layout can place, registered in one table
// (stage/kinds.cpp): each kind's name in the layout and the protocol, and
// how a node of it is made from its definition. What a node then draws,
// tells the automation protocol and tells assistive technologies it says
// itself, through the virtuals of Node.
#pragma once

#include <memory>
#include <string_view>

#include "stage/definitions.h"

namespace stage {

class Library;
class Node;
class Stage;

struct KindEntry {
    Kind kind;
    const char* name;  ///< "button": the layout's element and the protocol's `kind`
    /// A node of the kind with what its definition says of the kind itself
    /// (the library then sets what every node has: name, place, art, ...).
    std::shared_ptr<Node> (*make)(const ChildDef& def, const Library& library, Stage* stage);
};

/// The entry of a kind (every Kind has one).
const KindEntry& kindEntry(Kind kind);
/// The kind of a name, or null for a name of none.
const KindEntry* kindNamed(std::string_view name);

}  // namespace stage
