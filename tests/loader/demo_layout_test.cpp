// The real layout: it loads cleanly, keeps the look rules, and the demo
// root comes up on a stage with every named child in place.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "loader/layout_loader.h"
#include "stage/button.h"
#include "stage/color_picker.h"
#include "stage/combo_box.h"
#include "stage/stage.h"
#include "stage/text_field.h"

namespace {

// Loads the demo library and the app's library from disk and checks them at two levels. Some tests
// read only the definitions: class names, text sizes, touch areas, art files and dotted names.
// Others make the demo root on a stage and look at the live nodes, their texts and their frames.
// The fixture loads into the stage's own library, and that must succeed before setRoot can make
// the root from its class. Both libraries go through the same expectLookRules.
const std::string libraryFile = std::string(MULTIPLOS_LAYOUT_DIR) + "/demo/library.xml";
const std::string appLibraryFile = std::string(MULTIPLOS_LAYOUT_DIR) + "/library.xml";

class DemoLayout : public testing::Test {
protected:
    void SetUp() override {
        result_ = loader::loadLibrary(libraryFile, stage_.library());
        // A failed load ends the test here and prints the whole error list, since the later checks
        // would only repeat its effects.
        ASSERT_TRUE(result_.ok()) << testing::PrintToString(result_.errors);
    }
    const stage::Library& library() const { return stage_.library(); }

    stage::Stage stage_;
    loader::LoadResult result_;
};

TEST_F(DemoLayout, LoadsEveryClassWithTheRootKnown) {
    EXPECT_EQ(result_.rootClass, "demo");
    // Collected into a set so that the order of the classes does not matter. The comparison is
    // exact, so an additional class fails as well as a missing one.
    std::set<std::string> names;
    for (const auto& [name, def] : library().classes()) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"demo", "demoSpinner", "demoVerificarFace", "demoCorrigirFace",
                                            "demoPiece", "demoMark"}));
    // Guards the access to the second entry on the next line.
    ASSERT_GE(result_.files.size(), 2u);
    EXPECT_EQ(std::filesystem::path(result_.files[1]).filename(), "demo.xml");
}

// Uses EXPECT throughout, so one run lists every child that breaks a rule, each with the file and
// line where it is written.
void expectLookRules(const stage::Library& lib) {
    for (const auto& [name, def] : lib.classes()) {
        for (const auto& child : def.children) {
            std::string where = child.file + ":" + std::to_string(child.line);
            if (child.kind == stage::Kind::Text || child.kind == stage::Kind::Combo) {
                EXPECT_GE(child.style.size, 16) << where << ": text below 16 px";
            }
            // A text counts as a touch target only when it takes input; a plain label may be
            // smaller than 44 px.
            bool takesTouch = child.kind == stage::Kind::Button || child.kind == stage::Kind::Combo ||
                              child.kind == stage::Kind::Picker || (child.kind == stage::Kind::Text && child.input);
            if (takesTouch) {
                // A declared hit area is what the pointer meets.
                double w = child.hitBox ? child.hitBox->width : child.width;
                double h = child.hitBox ? child.hitBox->height : child.height;
                // The smaller side decides: a button of 200 by 40 fails although it is wide.
                EXPECT_GE(std::min(w, h), 44) << where << ": touch target below 44 px";
            }
            // The hover and pressed art are optional, so only references that are present must
            // point to an existing file.
            for (const stage::ArtRef* art : {&child.art, &child.overArt, &child.downArt}) {
                if (art->present()) {
                    EXPECT_TRUE(std::filesystem::is_regular_file(art->file)) << where;
                }
            }
        }
    }
}

TEST_F(DemoLayout, KeepsTheLookRules) {
    expectLookRules(library());
    const stage::ClassDef* piece = library().findClass("demoPiece");
    // This hit box belongs to the class, not to a child, and expectLookRules looks at children
    // alone. The class is therefore checked separately, after making sure that both it and its box
    // exist.
    ASSERT_TRUE(piece && piece->hitBox);
    EXPECT_GE(std::min(piece->hitBox->width, piece->hitBox->height), 44);
}

// The app's own library: every file it includes loads and keeps the same rules.
TEST(AppLayout, LoadsAndKeepsTheLookRules) {
    stage::Stage stage;
    auto result = loader::loadLibrary(appLibraryFile, stage.library());
    ASSERT_TRUE(result.ok()) << testing::PrintToString(result.errors);
    // Looks the root up by name, so the test holds whatever class the app's library names as its
    // root.
    EXPECT_NE(stage.library().findClass(result.rootClass), nullptr);
    expectLookRules(stage.library());
}

TEST_F(DemoLayout, EveryNameTheDemoOffersIsOnFrameOne) {
    const std::vector<std::string> names = {"fundo", "txtTitulo", "spinner", "spinner.luz", "txtResposta",
                                            "txtSegredo", "txtA", "cmbRelacao", "txtB", "cmbPais", "cpCor",
                                            "btVerificar", "btVerificar.txtLabel", "btCorrigir.txtLabel",
                                            "cartao", "txtInfo", "peca", "peca.txtNumero", "marca.certo",
                                            "marca.txtMarca"};
    EXPECT_EQ(loader::checkNames(library(), "demo", 1, names), std::vector<std::string>{});
    // A newly made mark stands on its first frame, which has "certo". "errado" belongs to frame 2
    // and so must be reported as missing.
    EXPECT_EQ(loader::checkNames(library(), "demo", 1, {"marca.errado"}), std::vector<std::string>{"marca.errado"});
}

TEST_F(DemoLayout, TheRootComesUpOnAStage) {
    stage::Clip& root = stage_.setRoot(result_.rootClass);
    EXPECT_EQ(root.currentFrame(), 1);

    EXPECT_EQ(root.get<stage::TextField>("txtTitulo").text(), "Múltiplos e Divisores");
    EXPECT_EQ(root.get<stage::ComboBox>("cmbRelacao").length(), 4u);
    EXPECT_EQ(root.get<stage::ComboBox>("cmbPais").length(), 174u);
    EXPECT_EQ(root.get<stage::ColorPicker>("cpCor").palette().size(), 12u);

    auto& answer = root.get<stage::TextField>("txtResposta");
    EXPECT_TRUE(answer.input());
    EXPECT_FALSE(answer.masked());
    EXPECT_TRUE(root.get<stage::TextField>("txtSegredo").masked());
    auto& info = root.get<stage::TextField>("txtInfo");
    EXPECT_TRUE(info.markup());
    EXPECT_TRUE(info.multiline());
    // The text of a markup field keeps its tags, so the search includes them.
    EXPECT_NE(info.text().find("<b>múltiplo</b>"), std::string::npos);

    auto& check = root.get<stage::Button>("btVerificar");
    EXPECT_TRUE(check.overArt().present());
    EXPECT_TRUE(check.downArt().present());
    EXPECT_EQ(check.get<stage::TextField>("txtLabel").text(), "Verificar");
    EXPECT_EQ(root.get<stage::Button>("btCorrigir").get<stage::TextField>("txtLabel").text(), "Corrigir");

    EXPECT_TRUE(root.get<stage::Clip>("peca").handCursor());
    EXPECT_TRUE(root.get<stage::Shape>("fundo").graphicsIfAny());
    EXPECT_EQ(root.anchor("pecaInicio").x, 520);
}

TEST_F(DemoLayout, TheSpinnerTurnsAndTheMarkChangesFrames) {
    stage::Clip& root = stage_.setRoot(result_.rootClass);
    auto& spinner = root.get<stage::Clip>("spinner");
    EXPECT_TRUE(spinner.isPlaying());
    EXPECT_EQ(spinner.totalFrames(), 8);
    // Copied as a number before the clock moves, to compare with the position on the next frame.
    double firstX = spinner.get<stage::Shape>("luz").x();
    // Advances by the time of exactly one frame, so a playing clip goes from frame 1 to frame 2.
    stage_.advance(1.0 / stage::Stage::framesPerSecond);
    EXPECT_EQ(spinner.currentFrame(), 2);
    // Fetches the light again by name, because a change of frame can put another child under the
    // same name.
    EXPECT_NE(spinner.get<stage::Shape>("luz").x(), firstX);

    auto& mark = root.get<stage::Clip>("marca");
    EXPECT_FALSE(mark.isPlaying());
    EXPECT_EQ(mark.get<stage::TextField>("txtMarca").text(), "Muito bem!");
    // Jumps by label, and the next line shows that the label stands on frame 2.
    mark.gotoAndStop("errado");
    EXPECT_EQ(mark.currentFrame(), 2);
    EXPECT_EQ(mark.get<stage::TextField>("txtMarca").text(), "Tenta outra vez.");
    EXPECT_TRUE(mark.find<stage::Shape>("errado"));
    // The jump must also take the first frame's shape away, not merely add the second one's.
    EXPECT_FALSE(mark.find<stage::Shape>("certo"));
}

}  // namespace
