/*
 * Prepares text for display, either written inside a layout element or taken from a file as pango
 * markup. Inline text is gathered from the element's child nodes and then trimmed line by line.
 * File markup is only checked, by parsing it inside a wrapper element. Both paths use the same tag
 * list and the same tree walk to find tags pango does not know, and report the first one found.
 */
#include "loader/text_content.h"

#include <set>
#include <sstream>

#include "loader/text_lines.h"

namespace loader {

namespace {

bool isPangoTag(std::string_view name) {
    static const std::set<std::string_view> tags = {"markup", "span", "b",  "big", "i", "s",
                                                    "sub",    "sup",  "small", "tt", "u"};
    return tags.count(name) > 0;
}

/// The first element below `top` whose tag pango does not know. Walks
/// without recursion: a text file may nest as deep as it likes.
pugi::xml_node firstForeignTag(pugi::xml_node top) {
    // Visits elements in document order, a parent before its children. When a branch ends, it
    // climbs until an ancestor has a next sibling; arriving back at `top` means nothing foreign
    // was found. `top` itself is not tested, so callers check it themselves where it matters.
    pugi::xml_node node = top.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            if (!isPangoTag(node.name())) return node;
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
        }
        while (node != top && !node.next_sibling()) node = node.parent();
        if (node == top) break;
        node = node.next_sibling();
    }
    return {};
}

}  // namespace

// Strips each line and drops blank lines at both ends, keeping those in between. "  a \n\n b \n"
// becomes "a\n\nb": the blank line waits in pendingBlank until b arrives, and the last one waits
// for a line that does not come.
std::string trimLines(std::string_view text) {
    std::string out;
    std::string pendingBlank;
    bool started = false;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) {
            if (started) pendingBlank += '\n';
        } else {
            std::size_t last = line.find_last_not_of(" \t\r");
            if (started) out += '\n' + pendingBlank;
            pendingBlank.clear();
            out += line.substr(first, last - first + 1);
            started = true;
        }
        pos = end + 1;
    }
    return out;
}

std::string inlineText(ElementReader& element, bool markup) {
    std::ostringstream raw;
    for (pugi::xml_node child : element.node().children()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (markup) {
                    // Printing keeps escapes such as &amp;amp; in place, as the result is still
                    // markup. Plain text takes the decoded value instead.
                    child.print(raw, "", pugi::format_raw);
                } else {
                    raw << child.value();
                }
                break;
            case pugi::node_element:
                // The element is reported and its content left out, but the text around it is
                // kept.
                if (!markup) {
                    element.diagnostics().error(element.file().name(), element.file().lineOf(child),
                                                std::string("<") + child.name() + "> inside " + element.tag() +
                                                    " without markup=\"true\"");
                    break;
                }
                // firstForeignTag() looks below its argument, so the child's own tag is tested
                // first. A foreign tag is reported and still printed.
                if (pugi::xml_node foreign = isPangoTag(child.name()) ? firstForeignTag(child) : child)
                    element.diagnostics().error(element.file().name(), element.file().lineOf(foreign),
                                                std::string("<") + foreign.name() + "> is not a pango markup tag");
                child.print(raw, "", pugi::format_raw);
                break;
            default:
                break;
        }
    }
    return trimLines(raw.str());
}

void checkMarkupFile(ElementReader& element, const std::string& markup, const std::string& shownFile) {
    // The wrapper supplies the single root that XML needs, since the file may hold bare text or
    // several tags side by side.
    std::string wrapped = "<markup>" + markup + "</markup>";
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default);
    if (!result) {
        // "<markup>" is 8 characters long, so offset 20 in the wrapped text is 12 in the file's.
        // An error inside the wrapper's own tag counts as the start.
        std::size_t offset = result.offset > 8 ? static_cast<std::size_t>(result.offset) - 8 : 0;
        element.errorAt("file", "markup in '" + shownFile + "' is not well-formed at its line " +
                                    std::to_string(lineOfOffset(markup, offset)) + " (" + result.description() +
                                    ")");
        return;
    }
    if (pugi::xml_node foreign = firstForeignTag(doc.document_element())) {
        // The tag found lies after the wrapper's opening tag, so the subtraction stays above zero.
        std::size_t offset = static_cast<std::size_t>(foreign.offset_debug()) - 8;
        element.errorAt("file", "markup in '" + shownFile + "' uses <" + std::string(foreign.name()) +
                                    ">, which is not a pango markup tag (its line " +
                                    std::to_string(lineOfOffset(markup, offset)) + ")");
    }
}

}  // namespace loader
