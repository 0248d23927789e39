// Every text the layout draws keeps inside its box: a text field's text
// within its width and height, a button's label within the button; and so
// do the texts the registration form writes.
#include <gtest/gtest.h>

#include "account/registration.h"
#include "account/registration_checks.h"
#include "loader/layout_loader.h"
#include "stage/library.h"
#include "support/harness.h"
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

// The registration form's messages as the code writes them, each on every
// message line it may stand on, and the labels the form writes.
TEST(TextFit, TheRegistrationFormsMessagesKeepOnTheirLines) {
    support::Harness app;
    ASSERT_TRUE(app.started);
    app.toMenu();
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.click("autenticacao.jogarRegisto");
    auto field = [&app](const std::string& name) -> stage::TextField& {
        return app.at<stage::TextField>("registroVelkaria." + name);
    };
    namespace m = account::messages;
    using R = account::Registration;
    const std::pair<const char*, std::vector<const char*>> lines[] = {
        {"info1", {m::noSpaces, m::required, m::userTooShort, m::userTooLong, m::userCharacters, R::registeredAlready}},
        {"info2", {m::required, m::nameTooShort, m::nameTooLong, m::nameCharacters, m::nameWithoutLetters}},
        {"info3", {m::required, m::passwordTooShort, m::passwordTooLong, m::passwordCharacters, m::passwordsDiffer}},
        {"info4", {m::required, m::badDate}},
        {"info5", {m::required, m::badEmail, R::emailTaken}},
        {"info6", {m::required, R::badTeacherCode, R::notRegistered}},
    };
    support::TextFit fit;
    for (const auto& [line, messages] : lines)
        for (const char* message : messages) EXPECT_TRUE(fit.fits(field(line), message)) << line << ": " << message;
    for (const char* label : {"cLang1", "cLang2", "cLang3", "cLang4", "cLang5", "cLang6", "cLang7", "cLang8", "cLang11"})
        EXPECT_TRUE(fit.fits(field(label))) << label << ": " << field(label).text();
    EXPECT_EQ(fit.problems(), std::vector<std::string>{});
}
