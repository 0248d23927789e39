/*
 * Drives the app in-process through its JSON automation protocol and checks the answers. For each
 * test SetUp starts a harness on the demo layout and hands its recording services to an
 * Automation; send then turns a request into text, passes it to handle and parses the reply. Some
 * tests also touch the harness directly, through its store, HTTP recorder or stage, and rely on
 * the protocol seeing the same objects. Effects that take time, such as an animation frame or the
 * delivery of an HTTP reply, need an advance request before they can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/automation.h"
#include "app/core.h"
#include "support/harness.h"

using nlohmann::json;

namespace {

// The app on the demo layout with recording services, driven in-process.
struct AutomationTest : ::testing::Test {
    // Must stay first: the two references below bind to its members, and automation, declared
    // last, is destroyed before the services it was given.
    support::Harness app{1, LAYOUT_DIR "/demo"};
    platform::RecordingHttp& http = app.http;
    platform::MemoryStore& store = app.store;
    std::unique_ptr<app::Automation> automation;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test uses a null
        // automation. The conditional avoids reading element 0 of an empty error list.
        ASSERT_TRUE(app.started) << (app.core.errors().empty() ? "" : app.core.errors()[0]);
        automation = std::make_unique<app::Automation>(
            app.core, app::AutomationServices{app.sound, &app.http, nullptr, app.browser, app.exit, app.store});
    }
    json send(const json& request) { return json::parse(automation->handle(request.dump())); }
};

}  // namespace

TEST_F(AutomationTest, AnswersAreFlatObjects) {
    json a = send({{"cmd", "get"}, {"path", ""}});
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["exists"], true);
    EXPECT_EQ(a["kind"], "clip");
    EXPECT_TRUE(a["children"].is_array());
    // An unknown path is an answer, not an error. Comparing whole objects also means that no
    // further key may appear beside these two.
    EXPECT_EQ(send({{"cmd", "get"}, {"path", "no.such.thing"}}), json({{"ok", true}, {"exists", false}}));
}

TEST_F(AutomationTest, BadRequestsAreRefusedAndTheAppGoesOn) {
    // These two bypass send, which can only produce valid JSON. The second is valid JSON but an
    // array instead of an object.
    EXPECT_EQ(json::parse(automation->handle("{not json"))["ok"], false);
    EXPECT_EQ(json::parse(automation->handle("[1,2]"))["ok"], false);
    for (const json& bad : {json{{"cmd", "warp"}}, json{{"nocmd", 1}}, json{{"cmd", "advance"}, {"seconds", -1}},
                            json{{"cmd", "advance"}, {"seconds", "soon"}}, json{{"cmd", "click"}, {"path", "ghost"}},
                            json{{"cmd", "choose"}, {"path", "txtResposta"}, {"index", 0}},
                            json{{"cmd", "key"}, {"key", "hyper"}}, json{{"cmd", "respond"}, {"id", 99}, {"body", ""}}}) {
        json a = send(bad);
        EXPECT_EQ(a["ok"], false) << bad.dump();
        EXPECT_TRUE(a["error"].is_string()) << bad.dump();
    }
    // A valid request still works after all the refusals, and 0 is accepted where -1 was refused.
    EXPECT_EQ(send({{"cmd", "advance"}, {"seconds", 0}})["ok"], true);
}

TEST_F(AutomationTest, NumbersOutOfTheirRangeAreRefused) {
    const double huge = 1e300;
    // Two kinds of bad number are mixed here: values too far out, and fractions such as 1.5 or 0.5
    // where an id or index must be whole.
    for (const json& bad : {
             json{{"cmd", "click"}, {"x", 1e7}, {"y", 10}},
             json{{"cmd", "move"}, {"x", 10}, {"y", -huge}},
             json{{"cmd", "drag"}, {"x", 10}, {"y", 10}, {"to", {{"x", 1e8}, {"y", 0}}}},
             json{{"cmd", "advance"}, {"seconds", 86400.5}},
             json{{"cmd", "respond"}, {"id", huge}, {"body", ""}},
             json{{"cmd", "respond"}, {"id", 1.5}, {"body", ""}},
             json{{"cmd", "choose"}, {"path", "cmbRelacao"}, {"index", huge}},
             json{{"cmd", "choose"}, {"path", "cmbRelacao"}, {"index", 0.5}},
             json{{"cmd", "screenshot"}, {"path", "/tmp/never.png"}, {"scale", 5}},
         }) {
        json a = send(bad);
        EXPECT_EQ(a["ok"], false) << bad.dump();
        // Looks only for a quote character, so the wording may change as long as the message
        // quotes something.
        EXPECT_NE(a["error"].get<std::string>().find("'"), std::string::npos) << a.dump();
    }
    // At the edge of the range a drag still takes a bounded number of steps.
    int moves = 0;
    app.stage().root()->on(stage::EventType::Move, [&](stage::Event&) { ++moves; }, "count");
    // 1e6 is accepted where 1e7 was refused above. The way is about 1.4 million units long, so one
    // move per unit would go far past the limit of 302.
    json far = send({{"cmd", "drag"}, {"x", 10}, {"y", 10}, {"to", {{"x", 1e6}, {"y", -1e6}}}});
    EXPECT_EQ(far["ok"], true);
    EXPECT_LE(moves, 302);
}

TEST_F(AutomationTest, APupilChoosesTypesAndPicks) {
    json chosen = send({{"cmd", "choose"}, {"path", "cmbRelacao"}, {"index", 2}});
    EXPECT_EQ(chosen["hit"], "cmbRelacao");
    json combo = send({{"cmd", "get"}, {"path", "cmbRelacao"}});
    EXPECT_EQ(combo["selectedIndex"], 2);
    EXPECT_EQ(combo["open"], false);

    // The click gives the field the focus; type and key carry no path and go to whatever is
    // focused. Backspace then turns "12;15" into "12;1".
    EXPECT_EQ(send({{"cmd", "click"}, {"path", "txtResposta"}})["hit"], "txtResposta");
    send({{"cmd", "type"}, {"text", "12;15"}});
    send({{"cmd", "key"}, {"key", "backspace"}});
    json field = send({{"cmd", "get"}, {"path", "txtResposta"}});
    EXPECT_EQ(field["text"], "12;1");
    EXPECT_EQ(field["focused"], true);

    json picker = send({{"cmd", "get"}, {"path", "cpCor"}});
    ASSERT_EQ(picker["kind"], "picker");
    EXPECT_EQ(send({{"cmd", "pick"}, {"path", "cpCor"}, {"color", "ffd54a"}})["ok"], true);
    EXPECT_EQ(send({{"cmd", "get"}, {"path", "cpCor"}})["selectedColor"], "ffd54a");
    // A well-formed colour is still refused here, so valid hex digits alone are not enough for a
    // pick.
    EXPECT_EQ(send({{"cmd", "pick"}, {"path", "cpCor"}, {"color", "123456"}})["ok"], false);
}

TEST_F(AutomationTest, GetTellsWhatAssistiveTechnologiesWouldBeTold) {
    auto accessible = [this](const char* path) { return send({{"cmd", "get"}, {"path", path}})["accessible"]; };
    json button = accessible("btVerificar");
    EXPECT_EQ(button["role"], "push button");
    EXPECT_EQ(button["name"], "Verificar") << "the text on its face";

    send({{"cmd", "click"}, {"path", "txtSegredo"}});
    send({{"cmd", "type"}, {"text", "abc"}});
    json secret = accessible("txtSegredo");
    EXPECT_EQ(secret["role"], "password text");
    // Three typed letters come out as three bullets: the length is told, the text is not.
    EXPECT_EQ(secret["value"], "\u2022\u2022\u2022");
    // JSON arrays compare in order, so the sequence of the states matters too. "focused" is there
    // because of the click above.
    EXPECT_EQ(secret["states"], json({"visible", "showing", "enabled", "focusable", "focused", "editable"}));

    json combo = accessible("cmbRelacao");
    EXPECT_EQ(combo["role"], "combo box");
    EXPECT_EQ(combo["value"], "é múltiplo de");
    EXPECT_EQ(accessible("cpCor")["value"], "2f6fde");
    EXPECT_EQ(send({{"cmd", "tree"}})["tree"]["accessible"]["role"], "panel");
}

TEST_F(AutomationTest, TimeMovesOnlyWhenAdvanced) {
    json before = send({{"cmd", "get"}, {"path", "spinner"}});
    send({{"cmd", "advance"}, {"seconds", 0}});
    EXPECT_EQ(send({{"cmd", "get"}, {"path", "spinner"}})["frame"], before["frame"]);
    // Only a difference is asked for, so the test does not depend on how many frames go by.
    send({{"cmd", "advance"}, {"seconds", 2.0 / 24}});
    EXPECT_NE(send({{"cmd", "get"}, {"path", "spinner"}})["frame"], before["frame"]);
}

TEST_F(AutomationTest, RecordedServicesAreReported) {
    EXPECT_EQ(send({{"cmd", "requests"}})["requests"], json::array());
    EXPECT_EQ(send({{"cmd", "sounds"}})["sounds"], json::array());
    EXPECT_EQ(send({{"cmd", "opened"}})["opened"], json::array());
    EXPECT_EQ(send({{"cmd", "exited"}})["exited"], false);
    store.set("user", std::string("ana"));
    EXPECT_EQ(send({{"cmd", "store"}})["store"], json({{"user", "ana"}}));
    // A request made by the app is listed once and can be answered.
    std::string got;
    // The reply is stored through a reference to got, so got has to be alive when the advance
    // below delivers it.
    http.post("http://127.0.0.1:9/x.php", {{"a", "1"}}, [&](const platform::FormFields& f) { got = f.at("v"); }, [] {});
    json listed = send({{"cmd", "requests"}});
    ASSERT_EQ(listed["requests"].size(), 1u);
    EXPECT_EQ(listed["requests"][0]["fields"], json({{"a", "1"}}));
    // Listing takes the requests off the list. The id must therefore come from the first listing,
    // as the respond below does.
    EXPECT_EQ(send({{"cmd", "requests"}})["requests"], json::array());
    // The body is form-encoded: %C3%A1 are the two UTF-8 bytes of "á", so v decodes to "olá".
    EXPECT_EQ(send({{"cmd", "respond"}, {"id", listed["requests"][0]["id"]}, {"body", "v=ol%C3%A1"}})["ok"], true);
    EXPECT_TRUE(got.empty()) << "delivered at the next advance";
    send({{"cmd", "advance"}, {"seconds", 0}});
    EXPECT_EQ(got, "olá");
}

TEST_F(AutomationTest, ScreenshotWritesAPng) {
    auto path = std::filesystem::temp_directory_path() / "multiplos-automation-test.png";
    // Clears a leftover from an earlier run, which could otherwise satisfy the size check without
    // a new file being written.
    std::filesystem::remove(path);
    EXPECT_EQ(send({{"cmd", "screenshot"}, {"path", path.string()}})["ok"], true);
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}
