// A combo box: a closed box showing the selected item, and a list that
// opens above everything, scrolls when long and takes a pick.
//
// A pupil's pick fires Change every time, even for the item already shown;
// setting the index from code never does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stage/node.h"
#include "stage/popup.h"

namespace stage {

class ComboBox : public Node, public Popup {
public:
    ComboBox() : Node(Kind::Combo) { setHandCursor(true); }
    static std::shared_ptr<Node> make(const ChildDef& def, const Library& library, Stage* stage);

    const std::vector<ComboItem>& items() const { return items_; }
    std::size_t length() const { return items_.size(); }
    void addItem(ComboItem item);
    void addItemAt(ComboItem item, std::size_t index);
    void removeItemAt(std::size_t index);
    void removeAll();
    const ComboItem* itemAt(int index) const;

    /// -1 when the box is empty.
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    std::string selectedLabel() const;
    const ComboItem* selectedItem() const { return itemAt(selected_); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool v);

    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double width, double height);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style) { style_ = style; changed(); }
    /// Rows the open list shows before it scrolls.
    int rowCount() const { return rowCount_; }
    void setRowCount(int n) { rowCount_ = n < 1 ? 1 : n; }
    /// The height of one row of the open list; 0 (the default) makes it the
    /// box's own height, at least 40. A box in a column of boxes takes the
    /// column's pitch, so that its list ends where a row of it ends and no
    /// half row of the controls beneath shows under it.
    void setListRowHeight(double height) { listRowHeight_ = height > 0 ? height : 0; }

    // ---- The open list ---------------------------------------------------
    bool isOpen() const override { return open_; }
    void open();
    void close();
    int firstVisibleRow() const { return firstRow_; }
    int visibleRows() const;
    double rowHeight() const;
    /// Scrolls so that the item shows; returns its row's area on the stage.
    Rect revealRow(int index);
    /// The row under the pointer while open, or -1.
    int hoveredRow() const { return hovered_; }
    /// True when the list opens upwards (no room below).
    bool opensUp() const;

    // ---- What it says of itself --------------------------------------------
    /// The closed box with the choice shown.
    void appearance(AppearanceSink& sink) const override;
    /// items, selectedIndex, text, enabled, open.
    void writeFields(FieldWriter& out) const override;
    Accessible accessible() const override;
    const Node* popupNode() const override { return this; }
    /// The open list's rows shown, its highlight and its scroll bar.
    void popupAppearance(AppearanceSink& sink) const override;
    Offers offers() const override { return Offers::Items; }
    std::size_t choiceCount() const override { return items_.size(); }
    std::string choiceValue(std::size_t index) const override;
    Rect revealChoice(std::size_t index) override { return revealRow(int(index)); }

    Rect contentBounds() const override { return {0, 0, width_, height_}; }
    bool hitsContent(Point local) const override { return contentBounds().contains(local); }

    Rect popupBounds() const override;
    void popupPress(Point p) override;
    void popupMove(Point p) override;
    void popupRelease(Point p) override;
    void popupWheel(double rows) override;
    void popupClosed() override;

    /// A press on the closed box opens the list; on the open one, closes it.
    void pressDefault() override;
    bool takesClicks() const override { return enabled_; }
    /// Alt+Down on the closed box opens the list.
    bool keyAction(const Event& e) override;
    /// Up, Down, Page Up, Page Down, Home, End and a typed letter move the
    /// highlight (scrolling the list); Enter or Space picks it as a pupil's
    /// pick does; Escape closes without picking.
    bool popupKey(const Event& e) override;

private:
    int rowAt(Point stagePoint) const;
    void scrollTo(int firstRow);
    void pick(int index);
    /// Highlights an item and scrolls it into view.
    void highlight(int index);
    /// The next item after `from` whose label begins with the character.
    int itemStartingWith(std::uint32_t character, int from) const;

    std::vector<ComboItem> items_;
    int selected_ = -1;
    bool enabled_ = true;
    double width_ = 160, height_ = 36;
    TextStyle style_;
    int rowCount_ = 5;
    double listRowHeight_ = 0;
    bool open_ = false;
    // Where the pointer last was over the open list: after a scroll the
    // row under it is another item.
    std::optional<Point> pointerInList_;
    int firstRow_ = 0;
    int hovered_ = -1;
    // A press in the list: a pick on release when the pointer has not
    // dragged the list; a drag scrolls it (touch screens).
    bool pressing_ = false;
    bool dragged_ = false;
    double pressY_ = 0;
    int pressFirstRow_ = 0;
};

}  // namespace stage
