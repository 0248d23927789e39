// Equality of the stage's geometry values, for comparing what was drawn in
// two frames.
#pragma once

#include "stage/definitions.h"
#include "stage/geometry.h"

namespace render {

inline bool same(const stage::Point& p, const stage::Point& q) { return p.x == q.x && p.y == q.y; }
inline bool same(const stage::Rect& p, const stage::Rect& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}
inline bool same(const stage::Matrix& p, const stage::Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}
inline bool same(const stage::ArtRef& p, const stage::ArtRef& q) {
    return p.file == q.file && same(p.box(), q.box());
}

}  // namespace render
