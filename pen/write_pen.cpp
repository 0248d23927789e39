#include "pen/write_pen.h"

#include <algorithm>
#include <string>

#include "stage/button.h"

namespace pen {

using stage::EventType;

WritePen::WritePen(stage::Clip& layer) : layer_(layer) {
    layer_.setFrameScript(1, [this] { setUp(); });
}

void WritePen::setUp() {
    // The layer lives for the whole run on its only frame: set up once.
    if (setUpDone_) return;
    setUpDone_ = true;

    auto& pack = layer_.get<stage::Clip>("packColorsLapis");
    cpColor_ = &pack.get<stage::ColorPicker>("cpColor");
    sizeBox_ = &pack.get<stage::TextField>("sizeBox");
    auto& btnErase = pack.get<stage::Clip>("btnErase");
    btnErase.setHandCursor(true);

    // The board takes the pointer; the drawing above it does not, so that a
    // press on a stroke still reaches the board. They go below the pack,
    // which then always answers its own clicks.
    spBoard_ = std::make_shared<stage::Clip>();
    spBoard_->setName("spBoard");
    spBoard_->setPosition(pxBoard, pyBoard);
    drawBoard();
    shDrawing_ = std::make_shared<stage::Shape>();
    shDrawing_->setName("shDrawing");
    shDrawing_->setPosition(pxBoard, pyBoard);
    shDrawing_->setMouseEnabled(false);
    shMask_ = std::make_shared<stage::Shape>();
    shMask_->setName("shMask");
    shMask_->setPosition(pxBoard, pyBoard);
    drawMask();
    layer_.addChildAt(spBoard_, 0);
    layer_.addChildAt(shDrawing_, 1);
    layer_.addChildAt(shMask_, 2);
    shDrawing_->setMask(shMask_);

    doDraw_ = false;
    lineSize_ = startLineSize;
    showLineSize();

    spBoard_->on(EventType::Out, [this](stage::Event&) { boardOut(); }, "boardOut");
    spBoard_->on(EventType::Move, [this](stage::Event& e) { boardMove(e); }, "boardMove");
    spBoard_->on(EventType::Press, [this](stage::Event& e) { boardDown(e); }, "boardDown");
    spBoard_->on(EventType::Release, [this](stage::Event&) { boardUp(); }, "boardUp");
    // The board takes presses to draw, but is no control: Tab passes over it.
    spBoard_->setTabStop(stage::TabStop::Never);
    btnErase.on(EventType::Click, [this](stage::Event&) { eraseClicked(); }, "eraseClicked");
    pack.get<stage::Button>("btnUp").on(EventType::Click, [this](stage::Event&) { upClicked(); }, "upClicked");
    pack.get<stage::Button>("btnDown").on(EventType::Click, [this](stage::Event&) { downClicked(); }, "downClicked");
}

void WritePen::drawBoard() {
    // White at opacity 0 with an invisible outline: nothing shows, yet the
    // filled rectangle takes every pointer event inside it.
    auto& g = spBoard_->graphics();
    g.lineStyle(1, 0x000000, 0);
    g.beginFill(0xFFFFFF, 0);
    g.drawRect(boardArea.x, boardArea.y, boardArea.width, boardArea.height);
    g.endFill();
}

void WritePen::drawMask() {
    auto& g = shMask_->graphics();
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(boardArea.x, boardArea.y, boardArea.width, boardArea.height);
    g.endFill();
}

stage::Point WritePen::onDrawing(const stage::Event& e) const { return shDrawing_->globalToLocal(e.stagePoint); }

void WritePen::boardDown(const stage::Event& e) {
    doDraw_ = true;
    currentColor_ = cpColor_->selectedColor();
    strokeWidth_ = lineSize_;
    strokeStart_ = onDrawing(e);
    strokeStarted_ = false;
}

void WritePen::boardMove(const stage::Event& e) {
    if (!doDraw_) return;
    stage::Point p = onDrawing(e);
    auto& g = shDrawing_->graphics();
    if (!strokeStarted_) {
        // The style and the pen's start go in with the first segment: a
        // press alone paints nothing, and a drawing that grows without
        // painting would cost the next frame a redraw of all of it.
        // Round ends and joins are how every stroke is drawn.
        g.lineStyle(strokeWidth_, currentColor_, 1);
        g.moveTo(strokeStart_.x, strokeStart_.y);
        strokeStarted_ = true;
    }
    g.lineTo(p.x, p.y);
}

void WritePen::boardUp() { doDraw_ = false; }

void WritePen::boardOut() { doDraw_ = false; }

void WritePen::upClicked() {
    lineSize_ = std::min(lineSize_ + 1, maxLineSize);
    showLineSize();
}

void WritePen::downClicked() {
    lineSize_ = std::max(lineSize_ - 1, minLineSize);
    showLineSize();
}

void WritePen::eraseClicked() { shDrawing_->graphics().clear(); }

void WritePen::showLineSize() { sizeBox_->setText(std::to_string(lineSize_)); }

}  // namespace pen
