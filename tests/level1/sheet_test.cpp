/*
 * Tests the level 1 sheet as a whole, reached through the menu of a running application. The frame
 * of the clip qN1 is the number of the exercise type, so the tests change type by a click, the
 * chooser or gotoAndStop and then read the frame or the nodes on it. Two further tests compare
 * names with the layout and the reported items with the type shown. Each test builds its own
 * harness, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <set>

#include "loader/layout_loader.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"
#include "common/peers.h"
#include "support/harness.h"

TEST(Sheet, NewExerciseDrawsEveryTypeAndRegeneratesTheOneShown) {
    support::Harness app(5);
    app.toMenu();
    app.enter("nivel1");
    auto& sheet = app.at<stage::Clip>("qN1");
    std::set<int> seen;
    int sameDraws = 0;
    // Many draws, so that all eleven types turn up and type 1 also follows itself, which the
    // branch below needs.
    for (int i = 0; i < 300; ++i) {
        int before = sheet.currentFrame();
        std::string n1 = before == 1 ? app.at<stage::TextField>("qN1.n1").text() : "";
        app.click("qN1.trocarimg");
        seen.insert(sheet.currentFrame());
        // When the same type is drawn again the frame does not change, so the reset seen here has
        // to come from generating the exercise anew. Only frame 1 is looked at, where btcor
        // stands.
        if (sheet.currentFrame() == before && before == 1) {
            ++sameDraws;
            EXPECT_EQ(app.at("qN1.btcor").alpha(), 0.3) << "regenerated: counter and buttons reset";
        }
    }
    EXPECT_EQ(seen.size(), 11u);
    // Without one such draw the expectation inside the loop would not have run at all.
    EXPECT_GT(sameDraws, 0);
}

TEST(Sheet, ThePupilChoosesTheExerciseType) {
    support::Harness app(5);
    app.toMenu();
    app.enter("nivel1");
    auto& sheet = app.at<stage::Clip>("qN1");
    auto& chooser = app.at<stage::ComboBox>("qN1.escolheTipo");
    // The prompt at index 0 and the eleven types after it, so index k chooses type k.
    ASSERT_EQ(chooser.length(), 12u);
    // Home goes to the first entry before the Down presses are counted, so the count does not
    // depend on where the list stood when it opened.
    auto choose = [&](int index) {
        auto& box = app.at<stage::ComboBox>("qN1.escolheTipo");  // the same on every frame
        app.stage().input().setFocus(&box);
        app.stage().keyDown(stage::Key::Down, 0, false, true);  // Alt+Down opens the list
        app.stage().keyDown(stage::Key::Home, 0);
        for (int i = 0; i < index; ++i) app.stage().keyDown(stage::Key::Down, 0);
        app.stage().keyDown(stage::Key::Enter, 0);
    };
    // The second 11 chooses the type already on show, and the box must be back at its prompt even
    // then.
    for (int k : {5, 9, 1, 11, 11}) {
        SCOPED_TRACE(k);
        choose(k);
        EXPECT_EQ(sheet.currentFrame(), k);
        EXPECT_EQ(app.at<stage::ComboBox>("qN1.escolheTipo").selectedIndex(), 0) << "ready to choose again";
    }
    choose(0);  // the prompt chooses nothing
    EXPECT_EQ(sheet.currentFrame(), 11);
}

TEST(Sheet, TheDifficultyMarkerOfTheFixedTypes) {
    support::Harness app(5);
    app.toMenu();
    app.enter("nivel1");
    auto& sheet = app.at<stage::Clip>("qN1");
    for (int frame : {3, 5, 11}) {
        sheet.gotoAndStop(frame);
        EXPECT_EQ(app.at("qN1.bola1Dificuldade1").alpha(), 1);
        EXPECT_EQ(app.at("qN1.bola1Dificuldade2").alpha(), 1) << frame;
    }
    // Coming back from frame 11 shows that the second ball is dimmed again, not only lit.
    sheet.gotoAndStop(1);
    EXPECT_EQ(app.at("qN1.bola1Dificuldade2").alpha(), 0.3);
}

TEST(Sheet, EveryNameTheCodeLooksUpIsInTheLayout) {
    support::Harness app;
    const auto& lib = app.stage().library();
    std::vector<std::string> common = {"trocarimg", "bola1Dificuldade1", "bola1Dificuldade2", "lvlIndicator",
                                       "enunciadoTXT"};
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
    // names in question.
    for (int frame = 1; frame <= 11; ++frame)
        EXPECT_EQ(loader::checkNames(lib, "questaoN1", frame, common), std::vector<std::string>{}) << frame;
    std::vector<std::string> one = {"btver", "btcor", "propReso1"};
    // Adds 24 names, such as cmb1 and propReso1.presolution16, to the three above; the next loop
    // adds n1 to n12.
    for (int k = 1; k <= 6; ++k)
        for (std::string p : {"cmb", "certo", "xis", "propReso1.presolution1"}) one.push_back(p + std::to_string(k));
    for (int i = 1; i <= 12; ++i) one.push_back("n" + std::to_string(i));
    EXPECT_EQ(loader::checkNames(lib, "questaoN1", 1, one), std::vector<std::string>{});
    struct Frame {
        int frame;
        std::vector<std::string> names;
    } frames[] = {
        {3, {"txt03", "marcador", "btver3", "btcor3"}},
        {4, {"txt04", "marcador4", "btver4", "btcor4"}},
        {5, {"txt051", "txt052", "txt053", "txt054", "marcador51", "marcador52", "marcador53", "marcador54"}},
        {11, {"txt11", "marcador11", "btver11", "btcor11"}},
    };
    for (auto& f : frames) EXPECT_EQ(loader::checkNames(lib, "questaoN1", f.frame, f.names), std::vector<std::string>{});
    // A dot leads into a nested clip: qN3.validar is looked up inside qN3. The paths start from
    // the root clip, not from the sheet.
    std::vector<std::string> shellNames = {
        "spinner", "logoMC", "titsubst", "nivel0", "nivel1", "nivel3", "subBT.loginButton", "subBT.logout",
        "subBT.nomeUserLG", "subBT.facebookBT", "subBT.wwwBT", "subBT.moreAppsBT", "subBT.creditos",
        "liveIndicator.barra", "recorda", "recorda.retmenu", "qN1", "qN3", "qN3.validar", "capa", "retmenu",
        "tecladoVirtual.btnv", "tecladoVirtual.btback", "tecladoVirtual.bt_close_tv", "tecladoVirtual.btn0.nameE",
        "ativaLapis", "lapis.packColorsLapis", "autenticacao", "login2.loginSim", "login2.loginNao",
        "login2.hiperlink", "registroVelkaria.btfechar", "mensagens.msg", "creditosMC.btfechar",
        "creditosMC.fundoCr", "menuAndroid.androidBT4.androidBT4Text"};
    EXPECT_EQ(loader::checkNames(lib, "multiplos", 1, shellNames), std::vector<std::string>{});
}

namespace {

/// Stands in for the account: keeps the items of the reports the shell hands on.
struct ItemRecorder : common::AccountPort {
    std::vector<wire::Item> items;
    void wire(stage::Clip&) override {}
    void imLogged() override {}
    // Only the item is kept; whether the answer was right plays no part here.
    void saveDados(const common::AnswerReport& answer) override { items.push_back(answer.item); }
};

}  // namespace

TEST(Sheet, EveryReportNamesTheExerciseTypeShownAsItsItem) {
    support::Harness app(5);
    ItemRecorder recorder;
    app.shell().setAccount(&recorder);
    app.toMenu();
    app.enter("nivel1");
    auto& sheet = app.at<stage::Clip>("qN1");
    // What gives a verdict on each type at once, untouched: its check
    // button, or a pick among its options (6 and 10).
    const std::pair<int, const char*> verdicts[] = {{1, "btver"},  {2, "btver2"}, {3, "btver3"}, {4, "btver4"},
                                                    {5, "btver5"}, {6, "bt1"},    {7, "btver7"}, {8, "btver8"},
                                                    {9, "btver9"}, {10, "bt1"},   {11, "btver11"}};
    for (auto [frame, control] : verdicts) {
        // Going by way of another frame makes sure the wanted one is really entered, even if it is
        // already showing.
        sheet.gotoAndStop(frame == 1 ? 2 : 1);
        sheet.gotoAndStop(frame);
        // Drops what earlier types reported, so the items below belong to this click.
        recorder.items.clear();
        app.click(std::string("qN1.") + control);
        // With no report the loop below would pass without checking anything.
        ASSERT_FALSE(recorder.items.empty()) << "exercise " << frame << ": no verdict from " << control;
        for (const wire::Item& item : recorder.items) EXPECT_EQ(item, wire::level1Exercise(frame)) << frame;
        // Gives anything timed that the verdict started five seconds to run before the next type
        // is shown.
        app.advance(5);
    }
}
