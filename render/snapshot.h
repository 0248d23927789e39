// PNG pictures of the stage or of one node (screenshots for automation,
// tests and the layout's reviewers).
#pragma once

#include <string>

#include "render/renderer.h"

namespace render {

/// The whole stage, 1024×600 × scale pixels. False when it cannot be written.
bool writePng(const stage::Stage& stage, const std::string& path, double scale = 1);
/// The same with the caches of a renderer already in use.
bool writePng(Renderer& renderer, const stage::Stage& stage, const std::string& path,
              double scale = 1);
/// One node and what it holds, cut to its bounds on the stage, on a
/// transparent background. False when it has no area or cannot be written.
bool writePng(const stage::Node& node, const std::string& path, double scale = 1);

}  // namespace render
