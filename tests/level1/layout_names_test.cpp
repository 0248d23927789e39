/*
 * Guards the agreement between the exercises and the sheet's layout. The first test lists, frame
 * by frame, the names that the exercises look up and has the loader check them against the
 * questaoN1 class; the second measures the answer boxes on a live sheet. A renamed or moved
 * element thus fails here, with its name, and not in the middle of an exercise.
 */
#include <gtest/gtest.h>

#include "level1/sheet.h"
#include "level1_support.h"
#include "loader/layout_loader.h"

namespace {

// Both ends are included: ("tart", 1, 4, ".t") gives tart1.t to tart4.t, the dot leading to a
// child of the element.
std::vector<std::string> numbered(const std::string& prefix, int from, int to, const std::string& suffix = "") {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}
void add(std::vector<std::string>& to, const std::vector<std::string>& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace

TEST(Level1Layout, EveryNameTheExercisesLookUpIsOnTheirFrame) {
    support::Harness app;
    const auto& lib = app.stage().library();
    std::map<int, std::vector<std::string>> frames;
    frames[2] = {"container", "msgtart", "txtNotaCorrecao", "btver2", "btcor2"};
    add(frames[2], numbered("tart", 1, 4));
    add(frames[2], numbered("tart", 1, 4, ".t"));
    add(frames[2], numbered("containerMinhoca", 1, 4));
    frames[3] = {"txt03", "marcador", "certo031", "errado031", "btver3", "btcor3"};
    frames[4] = {"txt04", "marcador4", "certo041", "errado041", "btver4", "btcor4"};
    frames[5] = {"proRtxt", "proRtxt1", "proRtxt2", "proRtxt3", "btver5", "btcor5"};
    add(frames[5], numbered("txt05", 1, 4));
    add(frames[5], numbered("marcador5", 1, 4));
    // This yields certo041 to certo044. The first is also a name on frame 4, which is why names
    // are checked per frame.
    add(frames[5], numbered("certo04", 1, 4));
    add(frames[5], numbered("errado04", 1, 4));
    frames[6] = {"baliza", "golo", "bolaC", "goloposte1"};
    add(frames[6], numbered("goloanim", 1, 13));
    add(frames[6], numbered("bt", 1, 4));
    add(frames[6], numbered("txt60", 1, 4));
    frames[7] = {"msgT07", "btver7", "btcor7"};
    add(frames[7], numbered("bt7", 1, 8));
    add(frames[7], numbered("nD7", 1, 8));
    add(frames[7], numbered("assSeta", 1, 8));
    // These two frames share one naming pattern with the frame number inside it: esq08 and bt81
    // against esq09 and bt91.
    for (int k : {8, 9}) {
        std::string n = std::to_string(k);
        frames[k] = {"container", "esq0" + n, "meio0" + n, "dir0" + n, "fatores" + n + "1", "fatores" + n + "2",
                     "certo0" + n, "msgT" + n, "btver" + n, "btcor" + n};
        add(frames[k], numbered("bt" + n, 1, 4));
        add(frames[k], numbered("bt" + n, 1, 4, ".txt"));
    }
    frames[10] = {"txt10e", "PR", "btver10", "btcor10"};
    add(frames[10], numbered("backSquare10", 1, 23));
    add(frames[10], numbered("bt", 1, 3));
    add(frames[10], numbered("txt10", 1, 3));
    add(frames[10], numbered("certo10", 1, 3));
    add(frames[10], numbered("errado10", 1, 3));
    add(frames[10], numbered("PR.PR_linha_", 1, 4));
    frames[11] = {"txte11", "txt11", "marcador11", "certo11", "errado11", "btver11", "btcor11", "verPR11", "PR11",
                  "PR11.botaoClose"};
    add(frames[11], numbered("PR11.t", 1, 9));
    // Comparing with an empty list, instead of testing for emptiness, prints the offending names
    // when it fails.
    for (auto& [frame, names] : frames)
        EXPECT_EQ(loader::checkNames(lib, "questaoN1", frame, names), std::vector<std::string>{}) << "frame " << frame;
    const auto* sheet = lib.findClass("questaoN1");
    // Stops the test here, since the anchors below are read through this pointer.
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->anchors.count("campo"));
    EXPECT_TRUE(sheet->anchors.count("diagrama"));
}

// Adds nothing to the base; it gives the test a suite name of its own.
struct KeypadRoom : level1test::SheetOn {};

TEST_F(KeypadRoom, TheTypedBoxesAndTheirMarkersStayClearOfTheKeypad) {
    open(1);
    for (int frame : {3, 4, 5, 11}) {
        sheet().gotoAndStop(frame);
        for (const auto& b : level1::answerBoxesOf(frame)) {
            for (const std::string& name : {b.box, b.marker}) {
                // Measured in the sheet's coordinates, as the limits are. With the sheet at y 180,
                // the top limit of −80 is y 100 on the stage.
                auto bounds = node(name).boundsIn(&sheet());
                EXPECT_LE(bounds.x + bounds.width, 620) << name;
                EXPECT_GE(bounds.y, -80) << name;
            }
        }
    }
}
