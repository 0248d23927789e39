// Builders for small clip classes, so that each test shows its tree.
#pragma once

#include <string>
#include <utility>

#include "stage/stage.h"

namespace fixture {

// Builds clip definitions as plain values. The other child builders start from child() and add a
// class name or a drawing, and classDef gathers the finished children into a class. By default a
// child spans frame 1 onwards with no practical end.
inline stage::ChildDef child(stage::Kind kind, std::string name, int first = 1, int last = INT_MAX) {
    stage::ChildDef d;
    d.kind = kind;
    d.name = std::move(name);
    d.firstFrame = first;
    d.lastFrame = last;
    return d;
}

inline stage::ChildDef clipChild(std::string name, std::string className, int first = 1, int last = INT_MAX) {
    auto d = child(stage::Kind::Clip, std::move(name), first, last);
    d.className = std::move(className);
    return d;
}

/// A shape drawing a filled rectangle.
inline stage::ChildDef box(std::string name, double x, double y, double w, double h) {
    auto d = child(stage::Kind::Shape, std::move(name));
    // The rectangle's place is part of the drawing; the child's own position is left at its
    // default.
    d.graphics = {{stage::GraphicsCommand::Op::BeginFill, 0, 0, 0, 0, 0x2F6FDE, 1},
                  {stage::GraphicsCommand::Op::Rect, x, y, w, h},
                  {stage::GraphicsCommand::Op::EndFill}};
    return d;
}

inline stage::ClassDef classDef(std::string name, int frames = 1, std::vector<stage::ChildDef> children = {}) {
    stage::ClassDef c;
    c.name = std::move(name);
    c.frames = frames;
    c.children = std::move(children);
    return c;
}

}  // namespace fixture
