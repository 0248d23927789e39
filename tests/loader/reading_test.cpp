// What the layout writes arrives in the class definitions as written:
// frame spans, labels, anchors, art sizes, texts and the widgets' settings.
#include <algorithm>
#include <filesystem>
#include <tuple>
#include <string>

#include <gtest/gtest.h>

#include "loader/layout_loader.h"
#include "tests/loader/temp_layout.h"

namespace {

using stage::GraphicsCommand;
using Op = GraphicsCommand::Op;

// Google Test builds a new fixture object for each test, so each one starts with its own folder,
// an empty library and an empty result. Tests that call load() write the art and text files first,
// because sizes and file texts are read during loading.
class Reading : public testing::Test {
protected:
    /// Loads a library whose only class "main" holds `children`.
    const stage::ClassDef& load(const std::string& children, const std::string& classAttributes = "") {
        std::string xml = "<library>\n  <class name=\"main\"" + classAttributes + ">\n" + children +
                          "  </class>\n  <stage root=\"main\"/>\n</library>\n";
        result_ = loader::loadLibrary(dir_.write("lib.xml", xml), library_);
        // ASSERT_* can only be used in functions returning void, so a failed load is recorded here
        // and the test carries on. The static empty class below gives it something valid to refer
        // to after this function returns.
        EXPECT_TRUE(result_.ok()) << testing::PrintToString(result_.errors);
        static const stage::ClassDef none;
        const stage::ClassDef* def = library_.findClass("main");
        return def ? *def : none;
    }
    // The first child with this name wins. The reference points into `def.children`, so it holds
    // only as long as that vector is left unchanged. A missing name fails the test but still
    // yields a default child, which keeps the later comparisons from reading invalid memory.
    const stage::ChildDef& child(const stage::ClassDef& def, const std::string& name) {
        for (const auto& c : def.children)
            if (c.name == name) return c;
        ADD_FAILURE() << "no child " << name;
        static const stage::ChildDef none;
        return none;
    }

    TempLayout dir_;
    stage::Library library_;
    loader::LoadResult result_;
};

TEST_F(Reading, FrameSpansLabelsAndAnchors) {
    const auto& def = load(
        "    <label name=\"inicio\" frame=\"1\"/>\n"
        "    <label name=\"fim\" frame=\"6\"/>\n"
        "    <anchor name=\"lugar1\" x=\"120\" y=\"-30.5\"/>\n"
        "    <hitbox x=\"-10\" y=\"-10\" width=\"20\" height=\"30\"/>\n"
        "    <text name=\"always\" width=\"1\" height=\"1\"/>\n"
        "    <text name=\"one\" width=\"1\" height=\"1\" frames=\"2\"/>\n"
        "    <text name=\"some\" width=\"1\" height=\"1\" frames=\"2-4\"/>\n"
        "    <text name=\"rest\" width=\"1\" height=\"1\" frames=\"3-\"/>\n",
        " frames=\"6\" autoplay=\"false\" mousechildren=\"false\"");
    EXPECT_EQ(def.frames, 6);
    EXPECT_FALSE(def.autoplay);
    EXPECT_FALSE(def.mouseChildren);
    EXPECT_EQ(def.frameOf("inicio"), 1);
    EXPECT_EQ(def.frameOf("fim"), 6);
    // ASSERT stops the test here, since at() below would throw on a missing key. The fraction
    // -30.5 has an exact binary form, so plain equality works on it.
    ASSERT_EQ(def.anchors.count("lugar1"), 1u);
    EXPECT_EQ(def.anchors.at("lugar1").x, 120);
    EXPECT_EQ(def.anchors.at("lugar1").y, -30.5);
    ASSERT_TRUE(def.hitBox);
    EXPECT_EQ(def.hitBox->height, 30);

    // Without `frames` a child spans the whole class, here 1 to 6. A single number is both first
    // and last frame, and "3-" is left open, so it ends at the class's last frame, 6.
    const std::pair<const char*, std::pair<int, int>> spans[] = {
        {"always", {1, 6}}, {"one", {2, 2}}, {"some", {2, 4}}, {"rest", {3, 6}}};
    for (const auto& [name, span] : spans) {
        EXPECT_EQ(child(def, name).firstFrame, span.first) << name;
        EXPECT_EQ(child(def, name).lastFrame, span.second) << name;
    }
    // Children keep the order they are written in: the first is drawn lowest.
    ASSERT_EQ(def.children.size(), 4u);
    EXPECT_EQ(def.children.front().name, "always");
    EXPECT_EQ(def.children.back().name, "rest");
    EXPECT_EQ(def.children[1].line, 8);
}

TEST_F(Reading, ArtSizesComeFromTheSvgUnlessGiven) {
    dir_.write("art/px.svg", svgWith("width=\"80\" height=\"40\""));
    dir_.write("art/box.svg", svgWith("viewBox=\"0 0 30 60\""));
    dir_.write("art/mm.svg", svgWith("width=\"25.4mm\" height=\"0.5in\""));
    dir_.write("art/wide.svg", svgWith("width=\"100%\" height=\"50\" viewBox=\"0,0,200,100\""));
    const auto& def = load(
        "    <shape name=\"px\" art=\"art/px.svg\"/>\n"
        "    <shape name=\"box\" art=\"art/box.svg\" x=\"5\" y=\"7\"/>\n"
        "    <shape name=\"mm\" art=\"art/mm.svg\"/>\n"
        "    <shape name=\"wide\" art=\"art/wide.svg\"/>\n"
        "    <shape name=\"given\" art=\"art/px.svg\" width=\"10\" height=\"11\"/>\n"
        "    <shape name=\"half\" art=\"art/px.svg\" width=\"40\"/>\n");
    // Lengths with units convert at 96 pixels to the inch: 25.4mm is one inch, so 96, and 0.5in is
    // 48. A percentage gives no size of its own, so "wide" takes its width from the viewBox ratio:
    // 50 * 200 / 100 = 100. "half" gives only a width, and the height follows the art's
    // proportions: 40 * 40 / 80 = 20.
    const std::tuple<const char*, double, double> sizes[] = {
        {"px", 80, 40}, {"box", 30, 60}, {"mm", 96, 48}, {"wide", 100, 50}, {"given", 10, 11}, {"half", 40, 20}};
    for (const auto& [name, width, height] : sizes) {
        // Unit conversion and ratios go through floating-point division, so these compare within a
        // few units in the last place instead of exactly.
        EXPECT_DOUBLE_EQ(child(def, name).art.width, width) << name;
        EXPECT_DOUBLE_EQ(child(def, name).art.height, height) << name;
    }
    // The node is placed at x, y; its art sits at the node's origin.
    const auto& box = child(def, "box");
    EXPECT_EQ(box.x, 5);
    EXPECT_EQ(box.art.x, 0);
    std::filesystem::path file = box.art.file;
    EXPECT_TRUE(file.is_absolute());
    // equivalent() asks whether both paths lead to the same file on disk, so a different spelling
    // of the path or a symbolic link in the temporary folder doesn't matter.
    EXPECT_TRUE(std::filesystem::equivalent(file, dir_.path("art/box.svg")));
}

// The shape in a/part.xml names "b/dot.svg", which has to resolve to a/b/dot.svg. Resolved from
// the folder of lib.xml it would be b/dot.svg, where nothing was written. load() isn't used
// because this layout needs an include and a different root class.
TEST_F(Reading, ArtPathsStartFromTheFolderOfTheFileThatNamesThem) {
    dir_.write("a/b/dot.svg", svgWith("width=\"4\" height=\"4\""));
    dir_.write("a/part.xml",
               "<library>\n  <class name=\"part\">\n    <shape art=\"b/dot.svg\"/>\n  </class>\n</library>\n");
    std::string xml = "<library>\n  <include file=\"a/part.xml\"/>\n  <stage root=\"part\"/>\n</library>\n";
    auto result = loader::loadLibrary(dir_.write("lib.xml", xml), library_);
    // The lines below dereference what findClass() returns, so the test must not go on after a
    // failed load.
    ASSERT_TRUE(result.ok()) << testing::PrintToString(result.errors);
    EXPECT_EQ(result.rootClass, "part");
    // The including file comes before the one it includes. These are compared as strings, so the
    // loader's spelling of both paths has to match the one dir_.path() gives.
    EXPECT_EQ(result.files, (std::vector<std::string>{dir_.path("lib.xml"), dir_.path("a/part.xml")}));
    const auto& art = library_.findClass("part")->children.at(0).art;
    EXPECT_TRUE(std::filesystem::equivalent(art.file, dir_.path("a/b/dot.svg")));
    EXPECT_EQ(library_.findClass("part")->children.at(0).file, dir_.path("a/part.xml"));
}

TEST_F(Reading, TextsInlineAndFromFiles) {
    // The file starts with a UTF-8 byte order mark, has one Windows line ending and closes with
    // two newlines; none of these may reach the loaded text.
    dir_.write("texts/p.txt", "\xEF\xBB\xBF<b>Linha 1</b>\r\n  Linha 2 &amp; 3\n\n");
    const auto& def = load(
        "    <text name=\"inline\" width=\"1\" height=\"1\">\n"
        "        Primeira linha\n"
        "\n"
        "        Segunda &amp; <![CDATA[<terceira>]]>\n"
        "    </text>\n"
        "    <text name=\"marked\" width=\"1\" height=\"1\" markup=\"true\">Um <b>múltiplo</b> <i>de</i> 3 &amp; "
        "<span foreground=\"#FF0000\">mais</span></text>\n"
        "    <text name=\"file\" width=\"1\" height=\"1\" markup=\"true\" file=\"texts/p.txt\"/>\n"
        "    <text name=\"empty\" width=\"1\" height=\"1\"/>\n");
    // Inline text loses the indentation of its lines and the line breaks next to the tags, but the
    // blank line in the middle stays. The entity is decoded, and the CDATA part arrives as literal
    // characters.
    EXPECT_EQ(child(def, "inline").text, "Primeira linha\n\nSegunda & <terceira>");
    // With markup on, the tags and the escaped ampersand stay as source, because the text is still
    // to be parsed as markup. A decoded "&" would be malformed there.
    EXPECT_EQ(child(def, "marked").text,
              "Um <b>múltiplo</b> <i>de</i> 3 &amp; <span foreground=\"#FF0000\">mais</span>");
    EXPECT_TRUE(child(def, "marked").markup);
    // Text from a file keeps the two spaces before "Linha 2", unlike inline text, whose
    // indentation belongs to the XML around it.
    EXPECT_EQ(child(def, "file").text, "<b>Linha 1</b>\n  Linha 2 &amp; 3");
    EXPECT_EQ(child(def, "empty").text, "");
}

TEST_F(Reading, PlacementAndTextFieldSettings) {
    const auto& def = load(
        "    <text name=\"t\" x=\"10.5\" y=\"-4\" scale=\"2\" scaleY=\"3\" rotation=\"45\" alpha=\"0.25\"\n"
        "          visible=\"false\" mouse=\"true\" hand=\"true\" width=\"300\" height=\"44\"\n"
        "          font=\"Noto Sans\" size=\"22\" bold=\"true\" italic=\"true\" color=\"#1f2a44\" align=\"right\"\n"
        "          linespacing=\"4\" input=\"true\" masked=\"true\" multiline=\"true\" selectable=\"true\"\n"
        "          background=\"true\" backgroundcolor=\"#F4F7FB\" bordercolor=\"#2F6FDE\"\n"
        "          restrict=\"0123456789,;\" maxchars=\"20\" tabindex=\"3\"/>\n"
        "    <text name=\"plain\" width=\"1\" height=\"1\"/>\n");
    const auto& t = child(def, "t");
    EXPECT_EQ(t.kind, stage::Kind::Text);
    EXPECT_EQ(t.x, 10.5);
    EXPECT_EQ(t.y, -4);
    // `scale` sets both axes and `scaleY` then replaces the vertical one, so scale 2 with scaleY 3
    // gives 2 across and 3 down.
    EXPECT_EQ(t.scaleX, 2);
    EXPECT_EQ(t.scaleY, 3);
    EXPECT_EQ(t.rotation, 45);
    EXPECT_EQ(t.alpha, 0.25);
    EXPECT_FALSE(t.visible);
    // These settings are optionals. Comparing with true requires a value that is present and true,
    // whereas testing the optional itself would also accept one set to false.
    EXPECT_EQ(t.mouseEnabled, true);
    EXPECT_EQ(t.handCursor, true);
    EXPECT_EQ(t.width, 300);
    EXPECT_EQ(t.height, 44);
    EXPECT_EQ(t.style.font, "Noto Sans");
    EXPECT_EQ(t.style.size, 22);
    EXPECT_TRUE(t.style.bold);
    EXPECT_TRUE(t.style.italic);
    EXPECT_EQ(t.style.color, 0x1F2A44u);
    EXPECT_EQ(t.style.align, stage::Align::Right);
    EXPECT_EQ(t.style.lineSpacing, 4);
    EXPECT_TRUE(t.input && t.masked && t.multiline && t.selectable && t.background);
    EXPECT_EQ(t.backgroundColor, 0xF4F7FBu);
    EXPECT_EQ(t.borderColor, 0x2F6FDEu);
    EXPECT_EQ(t.restrict, "0123456789,;");
    EXPECT_EQ(t.maxChars, 20);
    EXPECT_EQ(t.tabIndex, 3);

    // Switches left out stay unset, so the stage's own defaults apply.
    const auto& plain = child(def, "plain");
    EXPECT_FALSE(plain.mouseEnabled.has_value());
    EXPECT_FALSE(plain.handCursor.has_value());
    EXPECT_TRUE(plain.visible);
    EXPECT_EQ(plain.scaleX, 1);
    // -1 marks a field that was given no tab index.
    EXPECT_EQ(plain.tabIndex, -1);
}

TEST_F(Reading, ButtonsCombosPickersAndDrawings) {
    dir_.write("up.svg", svgWith("width=\"160\" height=\"52\""));
    dir_.write("over.svg", svgWith("width=\"160\" height=\"52\""));
    dir_.write("down.svg", svgWith("width=\"160\" height=\"56\""));
    // The button names "face" as its class, so that class is put into the library before the
    // layout is loaded into the same library.
    stage::ClassDef face;
    face.name = "face";
    library_.addClass(face);
    const auto& def = load(
        "    <button name=\"bt\" class=\"face\" up=\"up.svg\" over=\"over.svg\" down=\"down.svg\" label=\"Verificar\">\n"
        "      <hitbox width=\"170\" height=\"60\"/>\n"
        "    </button>\n"
        "    <combo name=\"cmb\" width=\"300\" height=\"44\" rows=\"3\">\n"
        "      <item label=\"é múltiplo de\" data=\"1\"/>\n"
        "      <item label=\"é divisor de\"/>\n"
        "    </combo>\n"
        "    <picker name=\"cp\" size=\"48\" selected=\"#FF0000\" palette=\" #000000  #FF0000\n #00ff00 \"/>\n"
        "    <shape name=\"board\">\n"
        "      <rect x=\"1\" y=\"2\" width=\"30\" height=\"40\" fill=\"#FFFFFF\" fill-alpha=\"0\"/>\n"
        "      <line points=\"0,0 10,5 20,0\" stroke=\"#1F2A44\" stroke-width=\"3\" stroke-alpha=\"0.5\"/>\n"
        "    </shape>\n");
    const auto& bt = child(def, "bt");
    EXPECT_EQ(bt.kind, stage::Kind::Button);
    EXPECT_EQ(bt.className, "face");
    // `art` comes from the `up` file, 52 high. The `down` file is 56 high, so mixing up those two
    // would show in the heights.
    EXPECT_EQ(bt.art.height, 52);
    EXPECT_EQ(bt.downArt.height, 56);
    EXPECT_TRUE(bt.overArt.present());
    EXPECT_EQ(bt.text, "Verificar");
    ASSERT_TRUE(bt.hitBox);
    EXPECT_EQ(bt.hitBox->width, 170);

    const auto& cmb = child(def, "cmb");
    EXPECT_EQ(cmb.rowCount, 3);
    ASSERT_EQ(cmb.items.size(), 2u);
    EXPECT_EQ(cmb.items[0].label, "é múltiplo de");
    EXPECT_EQ(cmb.items[0].data, "1");
    EXPECT_EQ(cmb.items[1].data, "");

    const auto& cp = child(def, "cp");
    EXPECT_EQ(cp.kind, stage::Kind::Picker);
    EXPECT_EQ(cp.width, 48);
    EXPECT_EQ(cp.selectedColor, 0xFF0000u);
    // Colours may be separated by any run of spaces or a line break, with more at either end, and
    // their hex digits may be in either case. The written order is kept.
    EXPECT_EQ(cp.palette, (std::vector<std::uint32_t>{0x000000, 0xFF0000, 0x00FF00}));

    // Replayed into a Graphics, the drawing fills the rectangle and strokes the line.
    stage::Graphics g;
    for (const auto& c : child(def, "board").graphics) g.append(c);
    // The rectangle covers x 1 to 31 and y 2 to 42, so (5, 30) is inside and (40, 60) outside. Its
    // fill has alpha 0, which makes it invisible but still able to take hits.
    EXPECT_TRUE(g.hits({5, 30}));
    EXPECT_TRUE(g.hits({10, 5}));
    EXPECT_FALSE(g.hits({40, 60}));
    const auto& cmds = child(def, "board").graphics;
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds[1].op, Op::BeginFill);
    EXPECT_EQ(cmds[1].alpha, 0);
    EXPECT_EQ(cmds.back().op, Op::LineTo);
    // Asking for a width above 0 passes over any line style that draws no stroke and finds the one
    // set for the line.
    auto style = std::find_if(cmds.begin(), cmds.end(),
                              [](const GraphicsCommand& c) { return c.op == Op::LineStyle && c.width > 0; });
    ASSERT_NE(style, cmds.end());
    EXPECT_EQ(style->width, 3);
    EXPECT_EQ(style->color, 0x1F2A44u);
    EXPECT_EQ(style->alpha, 0.5);
}

}  // namespace
