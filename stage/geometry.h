// Points, rectangles and affine transforms in stage pixels.
#pragma once

#include <algorithm>
#include <cmath>

namespace stage {

struct Point {
    double x = 0;
    double y = 0;
};

/// An axis-aligned rectangle; empty when width or height is not positive.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool empty() const { return !(width > 0) || !(height > 0); }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point centre() const { return {x + width / 2, y + height / 2}; }
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    /// True when the two rectangles share any area or touch along an edge.
    bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && x <= o.right() && o.x <= right() && y <= o.bottom() &&
               o.y <= bottom();
    }
    /// The smallest rectangle holding both; an empty side is ignored.
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
};

/// 2-D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// This transform applied after `inner`.
    Matrix operator*(const Matrix& inner) const {
        return {a * inner.a + c * inner.b,  b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,  b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    /// Bounding box of a transformed rectangle.
    Rect apply(const Rect& r) const {
        if (r.empty()) return {apply(Point{r.x, r.y}).x, apply(Point{r.x, r.y}).y, 0, 0};
        Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}),
                      apply(Point{r.x, r.bottom()}), apply(Point{r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }

    static Matrix compose(double x, double y, double scaleX, double scaleY, double rotationDegrees) {
        if (rotationDegrees == 0) return {scaleX, 0, 0, scaleY, x, y};
        double r = rotationDegrees * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }
};

}  // namespace stage
