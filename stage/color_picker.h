// A colour picker: a swatch of the selected colour that opens a palette
// above everything; a pick selects the colour and fires Change.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/node.h"
#include "stage/popup.h"

namespace stage {

class ColorPicker : public Node, public Popup {
public:
    ColorPicker();
    static std::shared_ptr<Node> make(const ChildDef& def, const Library& library, Stage* stage);

    std::uint32_t selectedColor() const { return selected_; }
    void setSelectedColor(std::uint32_t color) { set(selected_, color & 0xFFFFFFu); }
    const std::vector<std::uint32_t>& palette() const { return palette_; }
    void setPalette(std::vector<std::uint32_t> colors);
    double size() const { return size_; }
    void setSize(double s) { set(size_, s); }

    bool isOpen() const override { return open_; }
    void open();
    void close();
    /// Columns and swatch size of the open palette.
    int columns() const;
    double swatchSize() const { return 44; }
    /// The area of palette entry `index` on the stage while open.
    Rect swatchRect(std::size_t index) const;
    int hoveredSwatch() const { return hovered_; }

    // ---- What it says of itself --------------------------------------------
    /// The swatch of the selected colour.
    void appearance(AppearanceSink& sink) const override;
    /// selectedColor, open.
    void writeFields(FieldWriter& out) const override;
    Accessible accessible() const override;
    const Node* popupNode() const override { return this; }
    /// The open palette's swatches, the hovered and the selected one.
    void popupAppearance(AppearanceSink& sink) const override;
    Offers offers() const override { return Offers::Colours; }
    std::size_t choiceCount() const override { return palette_.size(); }
    std::string choiceValue(std::size_t index) const override;
    Rect revealChoice(std::size_t index) override {
        open();
        return swatchRect(index);
    }

    Rect contentBounds() const override { return {0, 0, size_, size_}; }
    bool hitsContent(Point local) const override { return contentBounds().contains(local); }

    Rect popupBounds() const override;
    void popupPress(Point p) override;
    void popupMove(Point p) override;
    void popupRelease(Point p) override {}
    void popupWheel(double) override {}
    void popupClosed() override;
    /// The arrows move the highlight over the swatches (Up and Down by a
    /// row), Home and End to the first and last; Enter or Space picks it.
    bool popupKey(const Event& e) override;
    bool takesClicks() const override { return true; }

    /// A press on the swatch opens the palette; on the open one, closes it.
    void pressDefault() override;

private:
    int swatchAt(Point stagePoint) const;

    std::uint32_t selected_ = 0x000000;
    std::vector<std::uint32_t> palette_;
    double size_ = 44;
    bool open_ = false;
    int hovered_ = -1;
};

}  // namespace stage
