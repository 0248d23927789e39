// What each kind of node says of itself: how the library makes it from its
// registered kind, the parts it draws, and what assistive technologies are
// told of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "stage/appearance.h"
#include "stage/button.h"
#include "stage/color_picker.h"
#include "stage/combo_box.h"
#include "stage/kinds.h"
#include "stage/library.h"
#include "stage/text_field.h"

using namespace stage;

namespace {

/// Notes the parts a node draws, in order.
struct Parts : AppearanceSink {
    // Each callback below appends one entry, so a test can check which parts were drawn and their
    // order with a single comparison. A node that draws nothing leaves this empty.
    std::vector<std::string> seen;
    std::vector<std::string> texts;  // what each text and drop-down shows, each list's rows
    // These keep the value from the latest text or drop-down. `enabled` starts true so that a
    // later check for false can pass only if `dropDown` really ran and reported it.
    bool focused = false, keptInside = false, enabled = true;
    void text(const TextAppearance& a) override {
        seen.push_back("text");
        // Stored as a string of its own, so the record can still be read after the node has
        // finished drawing.
        texts.emplace_back(a.text);
        focused = a.focused;
        keptInside = a.keptInside;
    }
    void dropDown(const DropDownAppearance& a) override {
        seen.push_back("drop-down");
        texts.emplace_back(a.label);
        enabled = a.enabled;
    }
    void list(const ListAppearance& a) override {
        seen.push_back("list");
        for (auto label : a.labels) texts.emplace_back(label);
    }
    void swatch(const SwatchAppearance&) override { seen.push_back("swatch"); }
    void palette(const PaletteAppearance& a) override {
        // The number of swatches becomes part of the entry, so comparing `seen` checks the
        // palette's size too.
        seen.push_back("palette of " + std::to_string(a.swatches.size()));
    }
};

// The names come out in the order of `allStates`, whatever order the node set them in. Expected
// lists in the tests must follow that order, since they are compared as vectors.
std::vector<std::string> statesOf(const Accessible& a) {
    std::vector<std::string> names;
    for (State s : allStates)
        if (a.states.has(s)) names.push_back(stateName(s));
    return names;
}

// GoogleTest builds a new fixture for each test, so focus, open lists and hidden nodes do not
// carry over from one test to the next.
struct SelfDescription : ::testing::Test {
    Library library;
    Stage stage;
    std::shared_ptr<Clip> root = std::make_shared<Clip>();

    void SetUp() override { stage.setRoot(root); }
    // Makes a node from its definition and hangs it under the root, where it stays for the rest of
    // the test. `T` must match the definition's kind, as the cast gives null otherwise; the
    // default `Node` serves tables that mix kinds.
    template <class T = Node>
    std::shared_ptr<T> make(const ChildDef& d) {
        auto node = std::dynamic_pointer_cast<T>(library.make(d, &stage));
        root->addChild(node);
        return node;
    }
};

}  // namespace

// Goes round the whole loop: kind to entry, entry to name, name back to entry and kind. The
// assertion on null comes first because the next line dereferences the result.
TEST_F(SelfDescription, EveryKindIsMadeByItsEntryAndNamedBothWays) {
    for (Kind kind : {Kind::Clip, Kind::Button, Kind::Text, Kind::Combo, Kind::Picker, Kind::Shape}) {
        const KindEntry& entry = kindEntry(kind);
        ASSERT_NE(kindNamed(entry.name), nullptr) << entry.name;
        EXPECT_EQ(kindNamed(entry.name)->kind, kind) << entry.name;
        EXPECT_EQ(library.make(fixture::child(kind, "x"), &stage)->kind(), kind) << entry.name;
    }
    EXPECT_EQ(kindNamed("slider"), nullptr);
    EXPECT_EQ(kindNamed(""), nullptr);
}

// Covers what `appearance` draws while nothing is open: the combo gives its drop-down without a
// list, and the picker its swatch without the palette, although both have items to show.
TEST_F(SelfDescription, EachKindDrawsItsOwnParts) {
    auto text = fixture::child(Kind::Text, "t");
    text.text = "12";
    auto combo = fixture::child(Kind::Combo, "c");
    combo.items = {{"é divisor de", "1"}, {"é múltiplo de", "2"}};
    auto picker = fixture::child(Kind::Picker, "p");
    picker.palette = {0xFF0000, 0x00FF00, 0x0000FF};
    struct Case {
        ChildDef def;
        std::vector<std::string> parts;
    } cases[] = {
        {fixture::child(Kind::Clip, "clip"), {}},
        {fixture::child(Kind::Shape, "shape"), {}},
        {fixture::child(Kind::Button, "button"), {}},
        {text, {"text"}},
        {combo, {"drop-down"}},
        {picker, {"swatch"}},
    };
    for (const Case& c : cases) {
        Parts parts;
        make(c.def)->appearance(parts);
        EXPECT_EQ(parts.seen, c.parts) << c.def.name;
    }
}

TEST_F(SelfDescription, AMaskedFieldDrawsBulletsAndAFocusedInputItsCaret) {
    auto d = fixture::child(Kind::Text, "secret");
    d.input = true;
    d.masked = true;
    // Three characters but four bytes in UTF-8, so the three bullets expected below show that the
    // mask counts characters.
    d.text = "pão";
    auto field = make<TextField>(d);
    Parts closed;
    field->appearance(closed);
    EXPECT_EQ(closed.texts, std::vector<std::string>{"\u2022\u2022\u2022"}) << "never the password itself";
    EXPECT_FALSE(closed.focused);
    EXPECT_TRUE(closed.keptInside);
    // The same field is drawn again into a new sink, so the focus flag can only come from this
    // second drawing.
    stage.setFocus(field.get());
    Parts focused;
    field->appearance(focused);
    EXPECT_TRUE(focused.focused);
}

TEST_F(SelfDescription, AnOpenListDrawsTheRowsItShowsAndAnOpenPaletteItsSwatches) {
    auto d = fixture::child(Kind::Combo, "c");
    for (int i = 0; i < 8; ++i) d.items.push_back({"item " + std::to_string(i), std::to_string(i)});
    // Eight items and room for three rows: with index 5 chosen, the rows shown are 4 to 6, which
    // puts the choice in the middle rather than at the top.
    d.rowCount = 3;
    auto combo = make<ComboBox>(d);
    combo->setSelectedIndex(5);
    combo->open();
    Parts list;
    combo->popupAppearance(list);
    EXPECT_EQ(list.seen, std::vector<std::string>{"list"});
    EXPECT_EQ(list.texts, (std::vector<std::string>{"item 4", "item 5", "item 6"})) << "opens with the choice in view";
    combo->setEnabled(false);
    Parts disabled;
    // The enabled flag belongs to the drop-down part, so this asks for `appearance` and not for
    // the list.
    combo->appearance(disabled);
    EXPECT_FALSE(disabled.enabled);

    auto picker = make<ColorPicker>(fixture::child(Kind::Picker, "p"));
    picker->open();
    Parts palette;
    picker->popupAppearance(palette);
    // The definition names no colours, so the expected count is taken from the picker's own
    // palette instead of being fixed here.
    EXPECT_EQ(palette.seen, std::vector<std::string>{"palette of " + std::to_string(picker->palette().size())});
}

// A label's or button's text is expected as its name, while an input's text is expected as its
// value and leaves the name empty.
TEST_F(SelfDescription, RolesNamesValuesAndStates) {
    auto label = fixture::child(Kind::Text, "label");
    label.markup = true;
    // The expected name is "12 & 3 <": tags are dropped and entities decoded before the text is
    // reported.
    label.text = "<b>12</b> &amp; 3 &lt;";
    auto entry = fixture::child(Kind::Text, "entry");
    entry.input = true;
    entry.multiline = true;
    entry.text = "12,15";
    auto password = fixture::child(Kind::Text, "password");
    password.input = true;
    password.masked = true;
    password.text = "abc";
    auto button = fixture::child(Kind::Button, "button");
    button.text = "Verificar";
    button.tabIndex = 1;
    auto combo = fixture::child(Kind::Combo, "combo");
    // No choice is made, and the value expected is the label of the first item, not the "1" paired
    // with it.
    combo.items = {{"é divisor de", "1"}, {"é múltiplo de", "2"}};
    auto picker = fixture::child(Kind::Picker, "picker");
    // Expected as "2f6fde": six lower-case hexadecimal digits with no prefix.
    picker.selectedColor = 0x2F6FDE;
    struct Case {
        ChildDef def;
        const char* role;
        std::string name, value;
        std::vector<std::string> states;
    } cases[] = {
        {fixture::child(Kind::Clip, "clip"), "panel", "", "", {"visible", "showing", "enabled"}},
        {fixture::child(Kind::Shape, "shape"), "image", "", "", {"visible", "showing", "enabled"}},
        {label, "label", "12 & 3 <", "", {"visible", "showing"}},
        {entry, "entry", "", "12,15", {"visible", "showing", "enabled", "focusable", "editable", "multi-line"}},
        {password, "password text", "", "\u2022\u2022\u2022", {"visible", "showing", "enabled", "focusable", "editable"}},
        {button, "push button", "Verificar", "", {"visible", "showing", "enabled", "focusable"}},
        {combo, "combo box", "", "é divisor de", {"visible", "showing", "enabled", "focusable", "expandable"}},
        {picker, "color chooser", "", "2f6fde", {"visible", "showing", "enabled", "focusable", "expandable"}},
    };
    for (const Case& c : cases) {
        Accessible a = make(c.def)->accessible();
        // Role names are C strings, so the text is compared rather than the pointers.
        EXPECT_STREQ(roleName(a.role), c.role) << c.def.name;
        EXPECT_EQ(a.name, c.name) << c.def.name;
        EXPECT_EQ(a.value, c.value) << c.def.name;
        EXPECT_EQ(statesOf(a), c.states) << c.def.name;
    }
}

// The steps build on one another: the button is pressed, released and then hidden, and the root is
// hidden last because that affects the combo as well.
TEST_F(SelfDescription, StatesFollowWhatThePupilDoes) {
    auto b = fixture::child(Kind::Button, "button");
    b.text = "Verificar";
    b.art = {"up.svg", 0, 0, 100, 40};
    auto button = make<Button>(b);
    button->on(EventType::Click, [](Event&) {});
    auto combo = make<ComboBox>([] {
        auto c = fixture::child(Kind::Combo, "combo");
        c.items = {{"a", "1"}, {"b", "2"}};
        // Places the combo clear of the button's art, which is 100 wide, so the pointer at 50, 20
        // meets the button alone.
        c.x = 200;
        return c;
    }());

    stage.pointerDown(50, 20);
    EXPECT_TRUE(button->accessible().states.has(State::Pressed));
    stage.pointerUp(50, 20);
    EXPECT_FALSE(button->accessible().states.has(State::Pressed));
    button->hide();
    EXPECT_FALSE(button->accessible().states.has(State::Showing));

    combo->open();
    EXPECT_TRUE(combo->accessible().states.has(State::Expanded));
    combo->close();
    combo->setEnabled(false);
    EXPECT_FALSE(combo->accessible().states.has(State::Enabled)) << "switched off, whatever the pointer";
    // Separates the two states: Visible is the node's own setting and survives, while Showing also
    // depends on its parent.
    root->hide();
    EXPECT_TRUE(combo->accessible().states.has(State::Visible));
    EXPECT_FALSE(combo->accessible().states.has(State::Showing)) << "hidden with its parent";
}
