/*
 * Answers questions about the loaded clip library by class, child name and frame. A class or child
 * that is not found gives null, an empty string or an empty list, never an error, so callers must
 * allow for blanks. Child pointers lead into the class definitions themselves and are not copies.
 * `panelLines` does the most work: it gathers a panel's texts, sorts them into reading order and
 * joins them row by row.
 */
#include "paper/sheet_layout.h"

#include <algorithm>
#include <cmath>

#include "loader/layout_loader.h"

namespace paper {

namespace {

constexpr const char* sheetClass = "questaoN1";

// Strips spaces only, not tabs or line breaks; a string of nothing but spaces becomes empty.
std::string trimmed(const std::string& s) {
    auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool opensWithPunctuation(const std::string& piece) {
    return !piece.empty() && std::string_view(":,.;)").find(piece.front()) != std::string_view::npos;
}

}  // namespace

std::unique_ptr<SheetLayout> SheetLayout::load(const std::string& layoutDir, std::vector<std::string>& errors) {
    auto layout = std::unique_ptr<SheetLayout>(new SheetLayout);
    auto result = loader::loadLibrary(layoutDir + "/library.xml", layout->library_);
    errors = result.errors;
    // Checked only after a load without errors, so that a failed load reports its own messages and
    // not a missing class as well.
    if (errors.empty() && !layout->library_.findClass(sheetClass))
        errors.push_back(layoutDir + ": the layout has no level-1 sheet (" + sheetClass + ")");
    if (!errors.empty()) return nullptr;
    return layout;
}

const stage::ChildDef* SheetLayout::childOnFrame(int frame, const std::string& name) const {
    const stage::ClassDef* sheet = library_.findClass(sheetClass);
    if (!sheet) return nullptr;
    // Both ends of the frame range count: a child from 3 to 5 is found on 3, 4 and 5. The first
    // match in child order wins.
    for (const auto& child : sheet->children)
        if (child.name == name && child.firstFrame <= frame && frame <= child.lastFrame) return &child;
    return nullptr;
}

const stage::ChildDef* SheetLayout::childOfClass(const std::string& className, const std::string& name) const {
    if (const stage::ClassDef* c = library_.findClass(className))
        for (const auto& child : c->children)
            if (child.name == name) return &child;
    return nullptr;
}

std::string SheetLayout::fixedStatement(int frame) const {
    const auto* child = childOnFrame(frame, "enunciadoFixo");
    return child ? child->text : "";
}

std::vector<std::string> SheetLayout::relations() const {
    std::vector<std::string> out;
    // Item 0 is passed over and at most three labels are taken. A shorter list gives fewer, which
    // is why `relationRows` resizes the result to three.
    if (const auto* combo = childOnFrame(1, "cmb1"))
        for (std::size_t i = 1; i < combo->items.size() && i <= 3; ++i) out.push_back(combo->items[i].label);
    return out;
}

const stage::ChildDef* SheetLayout::artChildOfClass(const std::string& className) const {
    if (const stage::ClassDef* c = library_.findClass(className))
        for (const auto& child : c->children)
            if (child.kind == stage::Kind::Shape && child.art.present()) return &child;
    return nullptr;
}

std::string SheetLayout::artOfClass(const std::string& className) const {
    const auto* child = artChildOfClass(className);
    return child ? child->art.file : "";
}

std::string SheetLayout::artOnFrame(int frame, const std::string& name) const {
    const auto* child = childOnFrame(frame, name);
    return child ? child->art.file : "";
}

std::vector<std::string> SheetLayout::panelLines(const std::string& className,
                                                 const std::map<std::string, std::string>& fields) const {
    const stage::ClassDef* panel = library_.findClass(className);
    if (!panel) return {};
    std::vector<const stage::ChildDef*> texts;
    for (const auto& child : panel->children)
        if (child.kind == stage::Kind::Text) texts.push_back(&child);
    // A row is the texts that share a top; within it, left to right.
    std::stable_sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) {
        // Tops are compared rounded, so texts at 9.8 and 10.2 both count as 10 and are ordered by
        // x; comparing the raw values would put the 9.8 one first wherever it stands in the row.
        return std::lround(a->y) != std::lround(b->y) ? a->y < b->y : a->x < b->x;
    });
    std::vector<std::string> lines;
    long row = 0;
    bool open = false;
    for (const auto* t : texts) {
        std::string piece = t->text;
        if (!t->name.empty()) {
            auto found = fields.find(t->name);
            piece = found == fields.end() ? "" : found->second;
        }
        piece = trimmed(piece);
        // A new row begins. The row before it is dropped if nothing was written to it; `open`
        // keeps the first text from looking at a line that does not exist yet.
        if (!open || std::lround(t->y) != row) {
            if (open && lines.back().empty()) lines.pop_back();
            lines.emplace_back();
            row = std::lround(t->y);
            open = true;
        }
        // Skipped before the joining below, so a blank field adds no second space.
        if (piece.empty()) continue;
        std::string& line = lines.back();
        // The pieces "a", "b" and "," become "a b,".
        if (!line.empty() && !opensWithPunctuation(piece)) line += ' ';
        line += piece;
    }
    // The last row has no successor to drop it, so it is checked here.
    if (open && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace paper
