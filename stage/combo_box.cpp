/*
 * Keeps a list of items with one selected index, and runs the scrolling list that pops up from the
 * closed box. Opening registers the box with the stage as a popup; presses, moves, wheel turns and
 * keys then work on the first visible row and the highlighted item. Both are item indexes, not
 * positions on screen. Pointer and key picks end in the same step, which closes the list before
 * Change fires. List geometry is worked out in the box's own coordinates and transformed to the
 * stage, so the list scales with the box.
 */
#include "stage/combo_box.h"

#include <algorithm>
#include <cmath>

#include "stage/appearance.h"
#include "stage/field_writer.h"
#include "stage/stage.h"
#include "utf8/utf8.h"

namespace stage {

std::shared_ptr<Node> ComboBox::make(const ChildDef& d, const Library&, Stage*) {
    auto c = std::make_shared<ComboBox>();
    // The definition's height counts only when it also gives a width; otherwise the default size
    // stays.
    if (d.width > 0) c->setSize(d.width, d.height > 0 ? d.height : c->height());
    c->setStyle(d.style);
    c->setRowCount(d.rowCount);
    c->setListRowHeight(d.listRowHeight);
    for (const auto& item : d.items) c->addItem(item);
    return c;
}

void ComboBox::addItem(ComboItem item) { addItemAt(std::move(item), items_.size()); }

// An index past the end appends. The first item added to an empty box becomes selected. An insert
// at or before the selection shifts it so that the same item stays selected: with 2 selected,
// inserting at 1 makes it 3. No Change fires.
void ComboBox::addItemAt(ComboItem item, std::size_t index) {
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + std::ptrdiff_t(index), std::move(item));
    if (selected_ < 0) selected_ = 0;
    else if (int(index) <= selected_ && items_.size() > 1) ++selected_;
    changed();
}

void ComboBox::removeItemAt(std::size_t index) {
    if (index >= items_.size()) return;
    items_.erase(items_.begin() + std::ptrdiff_t(index));
    // Removing an earlier item shifts the selection down with its item. Removing the selected one
    // passes the selection to the item that follows, or to the new last one.
    if (items_.empty()) selected_ = -1;
    else if (int(index) < selected_) --selected_;
    else selected_ = std::min(selected_, int(items_.size()) - 1);
    // The list is shorter now, so the first row is clamped again to what can still be scrolled to.
    scrollTo(firstRow_);
    changed();
}

void ComboBox::removeAll() {
    items_.clear();
    selected_ = -1;
    firstRow_ = 0;
    if (open_) close();
    changed();
}

const ComboItem* ComboBox::itemAt(int index) const {
    if (index < 0 || index >= int(items_.size())) return nullptr;
    return &items_[std::size_t(index)];
}

// Out-of-range indexes go to the nearest item; -1 is stored only for an empty box.
void ComboBox::setSelectedIndex(int index) {
    if (items_.empty()) index = -1;
    else index = std::clamp(index, 0, int(items_.size()) - 1);
    set(selected_, index);
}

std::string ComboBox::selectedLabel() const {
    const ComboItem* item = selectedItem();
    return item ? item->label : std::string();
}

void ComboBox::setEnabled(bool v) {
    set(enabled_, v);
    // A disabled box may not keep its list open, since open() would refuse it too.
    if (!v && open_) close();
}

void ComboBox::setSize(double width, double height) {
    set(width_, width);
    set(height_, height);
}

void ComboBox::open() {
    if (open_ || !enabled_ || items_.empty()) return;
    open_ = true;
    hovered_ = -1;
    pointerInList_.reset();
    pressing_ = false;
    // Open with the selected item in view.
    scrollTo(selected_ - visibleRows() / 2);
    if (stage()) stage()->openPopup(this);
    changed();
}

void ComboBox::close() {
    if (!open_) return;
    // Cleared before the stage is told, so a nested close() returns at once.
    open_ = false;
    pressing_ = false;
    if (stage()) stage()->closePopup(this);
    changed();
}

// Resets the state without calling the stage back, unlike close().
void ComboBox::popupClosed() {
    open_ = false;
    pressing_ = false;
    hovered_ = -1;
    changed();
}

int ComboBox::visibleRows() const { return std::min(rowCount_, int(items_.size())); }

double ComboBox::rowHeight() const { return listRowHeight_ > 0 ? listRowHeight_ : std::max(40.0, height_); }

// Compares stage distances, so the list's local height is scaled by how large the box appears on
// the stage. Upwards is chosen only when the list does not fit below and there is more room above;
// otherwise it opens down, even if it is cut off.
bool ComboBox::opensUp() const {
    double listHeight = visibleRows() * rowHeight();
    Rect box = stageBounds();
    double scale = box.height / std::max(1.0, height_);
    double below = Stage::height - box.bottom();
    double above = box.y;
    return below < listHeight * scale && above > below;
}

Rect ComboBox::popupBounds() const {
    double listHeight = visibleRows() * rowHeight();
    Rect local{0, opensUp() ? -listHeight : height_, width_, listHeight};
    return globalTransform().apply(local);
}

// Gives an item index, not a screen row, or -1 outside the list. For a 36 high box opening down
// with rows of 40, local y 130 gives floor(94 / 40) = 2; with first row 3 that is item 5.
int ComboBox::rowAt(Point stagePoint) const {
    Rect list = popupBounds();
    if (!list.contains(stagePoint)) return -1;
    Point local = globalToLocal(stagePoint);
    double top = opensUp() ? -visibleRows() * rowHeight() : height_;
    int row = int(std::floor((local.y - top) / rowHeight()));
    if (row < 0 || row >= visibleRows()) return -1;
    int index = firstRow_ + row;
    return index < int(items_.size()) ? index : -1;
}

void ComboBox::scrollTo(int firstRow) {
    // With 12 items and 5 rows shown, the first row ranges from 0 to 7.
    int maxFirst = std::max(0, int(items_.size()) - visibleRows());
    set(firstRow_, std::clamp(firstRow, 0, maxFirst));
}

Rect ComboBox::revealRow(int index) {
    if (!open_) open();
    // Scrolls no further than needed: with rows 0 to 4 showing, item 7 makes 3 the first row and
    // so lands on the bottom one.
    if (index < firstRow_) scrollTo(index);
    else if (index >= firstRow_ + visibleRows()) scrollTo(index - visibleRows() + 1);
    double top = opensUp() ? -visibleRows() * rowHeight() : height_;
    Rect local{0, top + (index - firstRow_) * rowHeight(), width_, rowHeight()};
    return globalTransform().apply(local);
}

// Picks nothing yet, since the press may turn into a drag; it records where the pointer and the
// scroll stood.
void ComboBox::popupPress(Point p) {
    pressing_ = true;
    dragged_ = false;
    pressY_ = globalToLocal(p).y;
    pressFirstRow_ = firstRow_;
    pointerInList_ = p;
    hovered_ = rowAt(p);
    changed();
}

void ComboBox::popupMove(Point p) {
    pointerInList_ = p;
    int row = rowAt(p);
    set(hovered_, row);
    if (!pressing_) return;
    double dy = globalToLocal(p).y - pressY_;
    // Once past 8 units the press stays a drag, even if the pointer returns, so its release picks
    // nothing.
    if (std::abs(dy) > 8) dragged_ = true;
    // Counts from the scroll at the press, not the last move, so rounding does not add up.
    // Dragging up by 80 with rows of 40 moves the list on by 2.
    if (dragged_) scrollTo(pressFirstRow_ - int(std::lround(dy / rowHeight())));
}

void ComboBox::popupRelease(Point p) {
    bool wasClick = pressing_ && !dragged_;
    pressing_ = false;
    if (!wasClick) return;
    // The row is looked up at the release point, so letting go outside the list picks nothing and
    // leaves it open.
    int row = rowAt(p);
    if (row >= 0) pick(row);
}

void ComboBox::popupWheel(double rows) {
    scrollTo(firstRow_ + int(std::lround(rows)));
    // The highlight follows the pointer onto the item now under it.
    if (pointerInList_) set(hovered_, rowAt(*pointerInList_));
}

// Change comes last, so its handlers find the new index set and the list closed. It fires even
// when the index is unchanged.
void ComboBox::pick(int index) {
    selected_ = index;
    close();
    changed();
    dispatchChange();
}

bool ComboBox::keyAction(const Event& e) {
    if (e.key != Key::Down || !e.alt || open_) return false;
    open();
    // False when open() refused because the box is disabled or empty.
    return open_;
}

void ComboBox::highlight(int index) {
    if (items_.empty()) return;
    index = std::clamp(index, 0, int(items_.size()) - 1);
    // Scrolls first, so the highlighted item is among the rows shown.
    revealRow(index);
    set(hovered_, index);
}

namespace {

/// Lower case for the letters a label may begin with: ASCII and the
/// accented Latin-1 capitals (À to Þ), with the accents of the vowels
/// dropped so that "e" finds "Évora".
std::uint32_t folded(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 32;
    static const char* const groups[] = {"a\xE0\xE1\xE2\xE3\xE4\xE5", "e\xE8\xE9\xEA\xEB", "i\xEC\xED\xEE\xEF",
                                         "o\xF2\xF3\xF4\xF5\xF6", "u\xF9\xFA\xFB\xFC", "c\xE7"};
    // Each group starts with the plain letter, followed by its accented forms in Latin-1. The cast
    // to unsigned char matters where char is signed: 0xE9 would otherwise turn negative and match
    // nothing.
    for (const char* g : groups)
        for (const char* p = g + 1; *p; ++p)
            if (c == std::uint32_t(static_cast<unsigned char>(*p))) return std::uint32_t(g[0]);
    return c;
}

}  // namespace

int ComboBox::itemStartingWith(std::uint32_t character, int from) const {
    const std::uint32_t wanted = folded(character);
    const int n = int(items_.size());
    // Starts after `from`, wraps round and tries `from` itself last, so typing a letter again
    // steps through its matches. With 5 items and `from` 3 the order is 4, 0, 1, 2, 3; a `from` of
    // -1 starts at 0.
    for (int step = 1; step <= n; ++step) {
        int i = (from + step) % n;
        auto first = utf8::decode(items_[std::size_t(i)].label, 0);
        if (first && folded(first->value) == wanted) return i;
    }
    return -1;
}

bool ComboBox::popupKey(const Event& e) {
    if (!open_ || items_.empty()) return false;
    // Keys carry on from the highlight, which the pointer may have set, or from the selection when
    // there is none.
    const int at = hovered_ >= 0 ? hovered_ : selected_;
    // One row less than a full page, so one row of the old view stays in sight.
    const int page = std::max(1, visibleRows() - 1);
    switch (e.key) {
        case Key::Up: highlight(at - 1); return true;
        case Key::Down: highlight(at < 0 ? 0 : at + 1); return true;
        case Key::PageUp: highlight(at - page); return true;
        case Key::PageDown: highlight(at + page); return true;
        case Key::Home: highlight(0); return true;
        case Key::End: highlight(int(items_.size()) - 1); return true;
        case Key::Escape: close(); return true;
        case Key::Enter:
            if (at >= 0) pick(at);
            else close();
            return true;
        case Key::Character:
            if (e.charCode == ' ') {
                if (at >= 0) pick(at);
                return true;
            }
            if (int i = itemStartingWith(e.charCode, at); i >= 0) highlight(i);
            return true;
        default: return false;
    }
}

void ComboBox::pressDefault() {
    if (!enabled_) return;
    if (open_) close();
    else open();
}


// ---- What it says of itself --------------------------------------------------

void ComboBox::appearance(AppearanceSink& sink) const {
    const ComboItem* shown = selectedItem();
    sink.dropDown({width_, height_, enabled_, open_, shown ? std::string_view(shown->label) : std::string_view(),
                   &style_});
}

void ComboBox::popupAppearance(AppearanceSink& sink) const {
    ListAppearance list;
    // Back to the box's own coordinates, where dividing by the rows gives the row height.
    Rect area = globalTransform().inverted().apply(popupBounds());
    int rows = visibleRows();
    if (area.empty() || rows <= 0) return;
    list.area = area;
    list.rowHeight = area.height / rows;
    list.style = &style_;
    for (int i = 0; i < rows; ++i) {
        int index = firstRow_ + i;
        const ComboItem* item = itemAt(index);
        if (!item) break;
        list.labels.push_back(item->label);
        // The sink gets rows counted from the top of the view, not item indexes.
        if (index == hovered_) list.hoveredRow = i;
        if (index == selected_) list.selectedRow = i;
    }
    if (items_.size() > std::size_t(rowCount_)) {
        double total = double(items_.size());
        double maxFirst = std::max(1.0, total - rows);
        list.scrollbar = true;
        // Thumb size and place are fractions of the track. With 12 items and 5 rows the thumb is
        // 5/12 high; at the last first row, 7, its top is at 7/12, so it ends exactly at the
        // bottom.
        list.thumbHeight = double(rows) / total;
        list.thumbTop = (1 - list.thumbHeight) * std::clamp(firstRow_ / maxFirst, 0.0, 1.0);
    }
    sink.list(list);
}

void ComboBox::writeFields(FieldWriter& out) const {
    out.beginList("items");
    for (const ComboItem& item : items_) {
        out.beginRecord();
        out.text("label", item.label);
        out.text("data", item.data);
        out.endRecord();
    }
    out.endList();
    out.whole("selectedIndex", selected_);
    out.text("text", selectedLabel());
    out.flag("enabled", enabled_);
    out.flag("open", open_);
}

Accessible ComboBox::accessible() const {
    Accessible a = Node::accessible();
    a.role = Role::ComboBox;
    a.value = selectedLabel();
    // Reported as enabled only when the box also takes the mouse.
    a.states.set(State::Enabled, enabled_ && mouseEnabled());
    a.states.set(State::Expandable);
    a.states.set(State::Expanded, open_);
    return a;
}

// Gives the item's data, not its label; an index past the end gives an empty string.
std::string ComboBox::choiceValue(std::size_t index) const {
    return index < items_.size() ? items_[index].data : std::string();
}

}  // namespace stage
