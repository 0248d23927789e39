/*
 * Turns a node kind into a fixed lower-case word; a value outside the enum falls through to
 * "clip".
 */
#include "stage/definitions.h"

namespace stage {

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Clip: return "clip";
        case Kind::Button: return "button";
        case Kind::Text: return "text";
        case Kind::Combo: return "combo";
        case Kind::Picker: return "picker";
        case Kind::Shape: return "shape";
    }
    return "clip";
}

}  // namespace stage
