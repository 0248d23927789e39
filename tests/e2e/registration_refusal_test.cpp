// Registration against the real platform service: a name the platform's
// rules refuse is refused on the form, under its field, before anything is
// sent; mended and sent again, the pupil is registered with the name as
// typed and in the class they chose, not in the list's first.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace {

using e2e::App;

class RegistrationRefusal : public e2e::ServiceTest {};

constexpr const char* user = "rita.avila";
constexpr const char* form = "registroVelkaria.";

std::string at(const std::string& name) { return form + name; }

TEST_F(RegistrationRefusal, RefusedMendedAndSentAgainRegistersInTheClassChosen) {
    e2e::TempFolder device;
    App app(*platform_, device.path);
    app.advance(10);
    app.click("subBT.loginButton");
    app.advance(1.5);
    app.click("autenticacao.jogarRegisto");
    const std::pair<const char*, std::string> entries[] = {
        {"campo1", user},         {"campo2", "Rita d'Ávila-Sá"}, {"campo3", "Lua cheia 9"},
        {"campo4", "Lua cheia 9"}, {"campo5", "07/03/2014"},      {"campo6", "rita.avila@escola.pt"},
    };
    for (const auto& [field, value] : entries) app.type(at(field), value);
    app.click(at("sendINFO"));
    app.advance(0);
    ASSERT_FALSE(app.visible(at("tapaFundoB")));

    // The demo school's classes, from the last to the first: the pupil
    // chooses one that is not first.
    auto items = app.get(at("anoturmasCB"))["items"];
    ASSERT_GE(items.size(), 2u);
    const int chosen = int(items.size()) - 1;
    const std::string chosenClass = items[std::size_t(chosen)]["label"];
    app.send({{"cmd", "choose"}, {"path", at("anoturmasCB")}, {"index", chosen}});

    // A heart after the name: refused under the name, nothing registered.
    app.type(at("campo2"), " <3");
    app.click(at("registerD"));
    app.advance(0);
    EXPECT_EQ(app.text(at("info2")), "O nome só pode ter letras, espaços, hífenes e apóstrofos.");
    EXPECT_FALSE(app.visible(at("sucessoReg")));
    EXPECT_TRUE(platform_->pupil(user).empty());

    // Mended, sent again: registered as typed, in the class chosen.
    app.click(at("campo2"));
    for (int i = 0; i < 3; ++i) app.send({{"cmd", "key"}, {"key", "backspace"}});
    ASSERT_EQ(app.text(at("campo2")), "Rita d'Ávila-Sá");
    app.click(at("registerD"));
    app.advance(0);
    ASSERT_TRUE(app.visible(at("sucessoReg")));
    auto row = platform_->pupil(user);
    EXPECT_EQ(row["NAME"], "Rita d'Ávila-Sá");
    EXPECT_EQ(row["CLASS"], chosenClass);
    EXPECT_EQ(app.get(at("anoturmasCB"))["text"], chosenClass);
}

}  // namespace
