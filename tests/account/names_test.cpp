// Every name the account code looks up is in the layout.
#include <gtest/gtest.h>

#include "account_app.h"
#include "loader/layout_loader.h"

// Starts the account app on an empty in-memory store and hands the library of its stage to the
// layout loader's name check, once for the names looked up in the clip "multiplos" and once for
// those in "shRegisto". Dots in a name step from a clip into its child. Each check must return an
// empty list, so a failure prints the strings it returned.
TEST(AccountLayout, EveryNameTheCodeLooksUpIsThere) {
    platform::MemoryStore device;
    accounttest::AccountApp app(device);
    const auto& lib = app.stage().library();
    EXPECT_EQ(loader::checkNames(lib, "multiplos", 1,
                                 {"subBT.loginButton", "subBT.logout", "subBT.nomeUserLG",
                                  "subBT.nomeUserLG.nomeUtilizador", "login2.loginSim", "login2.loginNao",
                                  "login2.pt", "login2.ing", "login2.es", "login2.fr", "autenticacao.userVelkar",
                                  "autenticacao.passwordVelkar", "autenticacao.loginEntrar", "autenticacao.btfechar",
                                  "autenticacao.jogarSemRegisto", "autenticacao.jogarRegisto",
                                  "autenticacao.assinalaLoginBT", "autenticacao.keepmelogX", "autenticacao.txtError",
                                  "autenticacao.queroJ", "autenticacao.queroJ0", "mensagens.msg", "mensagens.btfechar",
                                  "liveIndicator", "liveIndicator.barra", "spinner", "nivel0", "nivel1", "nivel3",
                                  "registroVelkaria", "registroVelkaria.btfechar"}),
              std::vector<std::string>{});
    std::vector<std::string> form = {"TOPtxt", "regInfo", "sendINFO", "registerD", "tapaFundoB", "sucessoReg",
                                     "sucessoReg.txt", "sucessoReg.btfechar", "numberCB", "paisesCB", "anoturmasCB"};
    for (int i = 1; i <= 7; ++i) form.push_back("campo" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) form.push_back("info" + std::to_string(i));
    // The numbered fields are spelled out by loops: campo1 to campo7, info1 to info6, and cLang1
    // to cLang8 plus cLang11 and cLang12. The list is explicit because 9 and 10 are not looked up.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12}) form.push_back("cLang" + std::to_string(i));
    EXPECT_EQ(loader::checkNames(lib, "shRegisto", 1, form), std::vector<std::string>{});
}
