// A school computer that starts before its network: the pupil's login is
// remembered, the platform cannot be reached when the app starts, the
// pupil plays on; once the network is up, the re-login goes through by
// itself and every answer given meanwhile reaches the service, once.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "e2e/fault_proxy.h"

namespace {

using e2e::App;
using e2e::FaultProxy;

constexpr const char* user = "rita.alves";
constexpr const char* password = "Mar#azul 7";

class OfflineStart : public e2e::ServiceTest {};

TEST_F(OfflineStart, AnswersGivenBeforeTheNetworkIsUpAreAllStoredOnce) {
    ASSERT_TRUE(platform_->registerPupil(user, password, "rita@escola.pt"));
    FaultProxy network(platform_->port(), 5, 1.5);
    ASSERT_FALSE(network.url().empty());
    e2e::TempFolder device;
    {
        // An earlier day: the pupil logged in with the box ticked.
        App earlier(network.url(), device.path, 3, 2);
        earlier.advance(10);
        earlier.logIn(user, password, true);
        ASSERT_EQ(earlier.shell()["globalCodUser"], user);
    }

    network.refuseConnections(true);
    auto app = std::make_unique<App>(network.url(), device.path, 4, 2);
    app->advance(0);
    app->advance(10);
    EXPECT_EQ(app->shell()["globalCodUser"], user) << "logged in as remembered";
    EXPECT_EQ(app->text("subBT.nomeUserLG.nomeUtilizador"), "Rita");
    EXPECT_TRUE(app->visible("liveIndicator.semLigacao"));

    app->click("nivel1");
    app->advance(3);
    for (int n = 0; n < 10; ++n) {
        do app->click("qN1.trocarimg");
        while (app->get("qN1")["frame"] != 1);
        app->click("qN1.btver");
        app->advance(5);
    }
    ASSERT_EQ(app->shell()["globalTotal"], 10);
    EXPECT_EQ(app->send({{"cmd", "outbox"}})["pending"], 10);

    // The network comes up: the re-login is tried again by itself, the
    // counters are fetched and the kept answers go out.
    network.refuseConnections(false);
    for (int i = 0; i < 40 && app->send({{"cmd", "outbox"}})["pending"].get<int>() > 0; ++i) app->advance(30);
    EXPECT_EQ(app->send({{"cmd", "outbox"}})["pending"], 0);
    EXPECT_FALSE(app->visible("liveIndicator.semLigacao"));
    auto row = platform_->pupil(user);
    EXPECT_EQ(row["ANSWERS"], "10");

    // The next start shows the platform's counters. (This run's bar may
    // count a report twice for a moment: one stored but not yet
    // acknowledged when the fetch's reply came.)
    app.reset();
    App next(network.url(), device.path, 5, 2);
    next.advance(0);
    next.advance(10);
    EXPECT_EQ(next.shell()["globalTotal"], 10);
}

}  // namespace
