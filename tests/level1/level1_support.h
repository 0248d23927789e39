// The level-1 sheet on a chosen frame, driven as a pupil drives it: drags,
// clicks, the shell's keypad; and what the pupil sees and hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/text_field.h"
#include "support/harness.h"

namespace level1test {

class SheetOn : public ::testing::Test {
protected:
    support::Harness app{1};

    /// Level 1 on frame k with a fresh exercise k drawn from the seed.
    void open(int frame, std::uint64_t seed = 1) {
        app.random = common::Random(seed);
        ASSERT_TRUE(app.started);
        app.toMenu();
        app.enter("nivel1");
        sheet().gotoAndStop(frame == 1 ? 2 : 1);
        sheet().gotoAndStop(frame);
        app.sound.takePlayed();
    }
    stage::Clip& sheet() { return app.at<stage::Clip>("qN1"); }
    stage::Node& node(const std::string& name) { return app.at("qN1." + name); }
    stage::TextField& field(const std::string& name) { return app.at<stage::TextField>("qN1." + name); }
    const std::string& text(const std::string& name) { return field(name).text(); }
    bool shown(const std::string& name) { return node(name).visible(); }
    bool on(const std::string& name) { return node(name).alpha() == 1 && node(name).mouseEnabled(); }
    void click(const std::string& name) { app.click("qN1." + name); }

    /// Sheet coordinates to stage coordinates (the sheet stands at y 180).
    stage::Point onStage(double x, double y) { return sheet().localToGlobal({x, y}); }
    /// Presses on a node, moves the pointer to a point of the sheet and
    /// releases there.
    void drag(const std::string& name, double x, double y) {
        auto from = node(name).stageBounds().centre();
        auto to = onStage(x, y);
        app.stage().pointerMove(from.x, from.y);
        app.stage().pointerDown(from.x, from.y);
        app.stage().pointerMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        app.stage().pointerMove(to.x, to.y);
        app.stage().pointerUp(to.x, to.y);
    }
    /// Types into a box with the shell's keypad, after clicking the box.
    void type(const std::string& box, const std::string& keys) {
        click(box);
        for (char c : keys) app.press(std::string("tecladoVirtual.") + (c == ',' ? "btnv" : std::string("btn") + c));
    }
    std::vector<std::string> sounds() { return app.sound.takePlayed(); }
    int reports() { return app.shell().fields().globalTotal; }
    int rightReports() { return app.shell().fields().globalScore; }
};

}  // namespace level1test
