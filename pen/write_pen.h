// The pen layer (class writePen): a transparent board over a wide band of
// the screen on which the pupil draws free-hand over any activity, and the
// colour pack that picks the colour and width of the next stroke and
// clears the drawing. The strokes last for the whole run: hiding the layer
// or changing activity leaves them; only the clear button removes them.
#pragma once

#include <cstdint>
#include <memory>

#include "stage/clip.h"
#include "stage/color_picker.h"
#include "stage/text_field.h"

namespace pen {

class WritePen {
public:
    /// Where the board, the drawing and the mask sit in the layer.
    static constexpr double pxBoard = 800;
    static constexpr double pyBoard = -260;
    /// The board's rectangle from that origin: shown at (-655, 263) in the
    /// shell, it covers x 15 to 1039 and y 133 to 523 of the stage.
    static constexpr stage::Rect boardArea{-130, 130, 1024, 390};
    static constexpr int minLineSize = 1;
    static constexpr int maxLineSize = 20;
    static constexpr int startLineSize = 7;

    explicit WritePen(stage::Clip& layer);

    bool doDraw() const { return doDraw_; }
    int lineSize() const { return lineSize_; }
    std::uint32_t currentColor() const { return currentColor_; }

    // Pointer on the board.
    void boardDown(const stage::Event& e);
    void boardMove(const stage::Event& e);
    void boardUp();
    void boardOut();
    // Clicks in the colour pack.
    void upClicked();
    void downClicked();
    void eraseClicked();

private:
    void setUp();
    void drawBoard();
    void drawMask();
    void showLineSize();
    stage::Point onDrawing(const stage::Event& e) const;

    stage::Clip& layer_;
    std::shared_ptr<stage::Clip> spBoard_;
    std::shared_ptr<stage::Shape> shDrawing_;
    std::shared_ptr<stage::Shape> shMask_;
    stage::ColorPicker* cpColor_ = nullptr;
    stage::TextField* sizeBox_ = nullptr;
    bool doDraw_ = false;
    // The stroke begun by the last press: its width, and where the press
    // was in the drawing's coordinates.
    int strokeWidth_ = startLineSize;
    stage::Point strokeStart_;
    bool strokeStarted_ = false;
    int lineSize_ = startLineSize;
    std::uint32_t currentColor_ = 0x000000;
    bool setUpDone_ = false;
};

}  // namespace pen
