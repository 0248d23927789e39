// Reads a <class> element of the layout into a stage::ClassDef.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "loader/content_files.h"
#include "loader/diagnostics.h"
#include "loader/xml_file.h"
#include "stage/definitions.h"

namespace loader {

/// A clip or button naming the class that gives its content; checked once
/// every file has been read.
struct ClassReference {
    std::string className;
    std::string file;
    int line = 0;
};

struct ReadContext {
    const XmlFile& file;
    Diagnostics& diagnostics;
    ContentFiles& content;
    std::vector<ClassReference>& references;
};

stage::ClassDef readClass(pugi::xml_node node, ReadContext& context);

/// Calls `each` for every element child of `node`, reporting any text
/// other than white space.
template <class Each>
void forEachElement(const XmlFile& file, Diagnostics& diagnostics, pugi::xml_node node, Each each) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            each(child);
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            std::size_t first = std::string_view(child.value()).find_first_not_of(" \t\r\n");
            if (first == std::string_view::npos) continue;
            // Report where the text itself starts, not the line break before it.
            diagnostics.error(file.name(), file.lineAt(child.offset_debug() + static_cast<std::ptrdiff_t>(first)),
                              std::string("unexpected text inside <") + node.name() + ">");
        }
    }
}

}  // namespace loader
