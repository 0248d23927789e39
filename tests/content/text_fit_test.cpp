// Every text the layout draws keeps inside its box: a text field's text
// within its width and height, a button's label within the button.
#include <gtest/gtest.h>

#include "loader/layout_loader.h"
#include "stage/library.h"
#include "support/text_fit.h"

TEST(TextFit, EveryTextOfTheLayoutKeepsInsideItsBox) {
    stage::Library library;
    auto loaded = loader::loadLibrary(std::string(LAYOUT_DIR) + "/library.xml", library);
    ASSERT_TRUE(loaded.ok());
    support::TextFit fit;
    std::string report;
    for (const auto& [name, def] : library.classes())
        for (const auto& child : def.children) {
            if (child.text.empty()) continue;
            bool fits = true;
            if (child.kind == stage::Kind::Text) {
                fits = fit.fits(support::TextFit::of(child), child.text);
            } else if (child.kind == stage::Kind::Button) {
                // A label is one line centred on the button's look.
                support::TextFit::Field label{&child.style, child.width, child.height, false, false, true};
                fits = fit.box(label, child.text).width <= child.width - 2 * label.gutter() + 0.5;
            }
            if (!fits) report += "  " + child.file + ":" + std::to_string(child.line) + ": " + child.text.substr(0, 60) + "\n";
        }
    EXPECT_EQ(report, "");
    EXPECT_EQ(fit.problems(), std::vector<std::string>{});
}
