// checkNames: the dotted paths that do not lead to a child on a frame.
#include <gtest/gtest.h>

#include "loader/layout_loader.h"

namespace {

// Builds a small library by hand, with no layout file, and asks loader::checkNames for dotted
// paths on chosen frames. The two helpers fill in class and child definitions, and SetUp joins
// them into "sheet", whose children lead into "pack". The expected lists follow from the frame
// spans given there, so a change to a span changes the answers. A path comes back exactly as it
// was asked, in the order of the question.
stage::ChildDef childNamed(std::string name, stage::Kind kind, int first, int last, std::string className = "") {
    stage::ChildDef def;
    def.name = std::move(name);
    def.kind = kind;
    def.firstFrame = first;
    def.lastFrame = last;
    def.className = std::move(className);
    return def;
}

// Gives a class without children; SetUp assigns them before the class is added to the library.
stage::ClassDef classNamed(std::string name, int frames) {
    stage::ClassDef def;
    def.name = std::move(name);
    def.frames = frames;
    return def;
}

class CheckNames : public testing::Test {
protected:
    void SetUp() override {
        // The two children sit on different frames, which lets the tests tell a new pack's first
        // frame from its second.
        stage::ClassDef pack = classNamed("pack", 2);
        pack.children = {childNamed("sizeBox", stage::Kind::Combo, 1, 1),
                         childNamed("later", stage::Kind::Text, 2, 2)};
        // The button also takes its class from "pack", so a path can lead through a button as well
        // as a clip. The child "lost" names a class that is never added.
        stage::ClassDef sheet = classNamed("sheet", 3);
        sheet.children = {childNamed("pack", stage::Kind::Clip, 1, 2, "pack"),
                          childNamed("txtMsg", stage::Kind::Text, 1, 3),
                          childNamed("btver", stage::Kind::Button, 3, 3, "pack"),
                          childNamed("lost", stage::Kind::Clip, 1, 3, "noSuchClass")};
        library_.addClass(pack);
        library_.addClass(sheet);
    }
    stage::Library library_;
};

TEST_F(CheckNames, ListsOnlyThePathsThatDoNotExist) {
    const std::vector<std::string> asked = {"pack", "pack.sizeBox", "txtMsg", "btver", "nada", "pack.nada"};
    // On frame 1 btver is missing because it begins on frame 3.
    EXPECT_EQ(loader::checkNames(library_, "sheet", 1, asked),
              (std::vector<std::string>{"btver", "nada", "pack.nada"}));
    // The pack ends on frame 2, so on frame 3 both it and the path inside it are missing.
    EXPECT_EQ(loader::checkNames(library_, "sheet", 3, asked),
              (std::vector<std::string>{"pack", "pack.sizeBox", "nada", "pack.nada"}));
}

TEST_F(CheckNames, InsideAChildOnlyItsFirstFrameCounts) {
    // "later" exists on the pack's frame 2, but a newly made pack shows frame 1.
    EXPECT_EQ(loader::checkNames(library_, "sheet", 2, {"pack.later", "pack.sizeBox", "btver.sizeBox"}),
              (std::vector<std::string>{"pack.later", "btver.sizeBox"}));
    // The parent stands on frame 3, yet the button's own first frame is the one searched, and
    // sizeBox is there.
    EXPECT_EQ(loader::checkNames(library_, "sheet", 3, {"btver.sizeBox"}), std::vector<std::string>{});
}

TEST_F(CheckNames, PathsThroughThingsWithoutChildrenAreMissing) {
    // An empty step, whether doubled, trailing or the whole path, matches no child.
    EXPECT_EQ(loader::checkNames(library_, "sheet", 1, {"txtMsg.x", "lost.x", "pack..sizeBox", "", "pack."}),
              (std::vector<std::string>{"txtMsg.x", "lost.x", "pack..sizeBox", "", "pack."}));
}

TEST_F(CheckNames, AnUnknownClassOrFrameHasNothing) {
    EXPECT_EQ(loader::checkNames(library_, "nada", 1, {"pack"}), std::vector<std::string>{"pack"});
    // Frames count from 1, so 0 and 4 lie just outside the three of "sheet", even for a child that
    // spans them all.
    EXPECT_EQ(loader::checkNames(library_, "sheet", 0, {"txtMsg"}), std::vector<std::string>{"txtMsg"});
    EXPECT_EQ(loader::checkNames(library_, "sheet", 4, {"txtMsg"}), std::vector<std::string>{"txtMsg"});
}

}  // namespace
