#include "stage/combo_box.h"

#include <algorithm>
#include <cmath>

#include "stage/stage.h"

namespace stage {

void ComboBox::addItem(ComboItem item) { addItemAt(std::move(item), items_.size()); }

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
    if (items_.empty()) selected_ = -1;
    else if (int(index) < selected_) --selected_;
    else selected_ = std::min(selected_, int(items_.size()) - 1);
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
    open_ = false;
    pressing_ = false;
    if (stage()) stage()->closePopup(this);
    changed();
}

void ComboBox::popupClosed() {
    open_ = false;
    pressing_ = false;
    hovered_ = -1;
    changed();
}

int ComboBox::visibleRows() const { return std::min(rowCount_, int(items_.size())); }

double ComboBox::rowHeight() const { return listRowHeight_ > 0 ? listRowHeight_ : std::max(40.0, height_); }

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
    int maxFirst = std::max(0, int(items_.size()) - visibleRows());
    set(firstRow_, std::clamp(firstRow, 0, maxFirst));
}

Rect ComboBox::revealRow(int index) {
    if (!open_) open();
    if (index < firstRow_) scrollTo(index);
    else if (index >= firstRow_ + visibleRows()) scrollTo(index - visibleRows() + 1);
    double top = opensUp() ? -visibleRows() * rowHeight() : height_;
    Rect local{0, top + (index - firstRow_) * rowHeight(), width_, rowHeight()};
    return globalTransform().apply(local);
}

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
    if (std::abs(dy) > 8) dragged_ = true;
    if (dragged_) scrollTo(pressFirstRow_ - int(std::lround(dy / rowHeight())));
}

void ComboBox::popupRelease(Point p) {
    bool wasClick = pressing_ && !dragged_;
    pressing_ = false;
    if (!wasClick) return;
    int row = rowAt(p);
    if (row >= 0) pick(row);
}

void ComboBox::popupWheel(double rows) {
    scrollTo(firstRow_ + int(std::lround(rows)));
    // The highlight follows the pointer onto the item now under it.
    if (pointerInList_) set(hovered_, rowAt(*pointerInList_));
}

void ComboBox::pick(int index) {
    selected_ = index;
    close();
    changed();
    dispatchChange();
}

void ComboBox::pressDefault() {
    if (!enabled_) return;
    if (open_) close();
    else open();
}

}  // namespace stage
