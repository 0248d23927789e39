// Finding nodes by their dotted paths, failing loudly when the layout lacks one.
#pragma once

#include <stdexcept>
#include <string>

#include "stage/stage.h"

namespace support {

inline stage::Node& nodeAt(stage::Stage& stage, const std::string& path) {
    stage::Node* n = stage.find(path);
    if (!n) throw std::runtime_error("nothing at " + path);
    return *n;
}

template <class T>
T& nodeAt(stage::Stage& stage, const std::string& path) {
    auto* n = dynamic_cast<T*>(&nodeAt(stage, path));
    if (!n) throw std::runtime_error("wrong kind at " + path);
    return *n;
}

}  // namespace support
