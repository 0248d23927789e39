/*
 * Finds which dotted instance paths cannot be reached from a class on a given frame, using the
 * definitions alone. pathExists walks a path one name at a time, going from each child to the
 * class that gives its content.
 */
#include <string_view>

#include "loader/layout_loader.h"

namespace loader {

namespace {

const stage::ChildDef* childOn(const stage::ClassDef& def, std::string_view name, int frame) {
    for (const auto& child : def.children)
        if (child.name == name && child.firstFrame <= frame && frame <= child.lastFrame) return &child;
    return nullptr;
}

bool pathExists(const stage::Library& library, const stage::ClassDef* def, int frame, std::string_view path) {
    while (def) {
        std::size_t dot = path.find('.');
        std::string_view name = path.substr(0, dot);
        if (name.empty()) return false;  // unnamed children cannot be looked up
        const stage::ChildDef* child = childOn(*def, name, frame);
        if (!child) return false;
        if (dot == std::string_view::npos) return true;
        if (child->className.empty()) return false;
        def = library.findClass(child->className);
        // Nested content is looked up on its first frame: for a.b at frame 5, a must be there on
        // frame 5 but b on frame 1.
        frame = 1;
        path.remove_prefix(dot + 1);
    }
    return false;
}

}  // namespace

std::vector<std::string> checkNames(const stage::Library& library, const std::string& className, int frame,
                                    const std::vector<std::string>& dottedPaths) {
    std::vector<std::string> missing;
    // When this is null, every path comes back as missing.
    const stage::ClassDef* def = library.findClass(className);
    for (const auto& path : dottedPaths)
        if (path.empty() || !pathExists(library, def, frame, path)) missing.push_back(path);
    return missing;
}

}  // namespace loader
