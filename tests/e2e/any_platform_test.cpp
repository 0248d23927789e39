// The app against a platform that knows none of the app's additions to the
// protocol: it gives no token, keeps no request ids and answers a report as
// it pleases. Whatever it answers, the reports reach it at the backoff's
// pace at most; where its answer takes a report, each report arrives once
// and its counters after a re-login are exactly what the pupil answered.
//
// The stand-in is the test's own: on loopback, it answers the login, the
// re-login and the fetch as the protocol says, counts every report it is
// sent (with no dedup, as such a platform would) and answers the reports as
// each case asks.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "e2e/e2e_support.h"
#include "e2e/scripted_platform.h"
#include "wire/form_codec.h"

namespace {

using e2e::App;
using e2e::ScriptedReply;
using e2e::TempFolder;

constexpr const char* user = "joana.reis";
constexpr double minute = 60;

/// A platform of the original protocol, with a choice of report replies.
class StandInPlatform {
public:
    explicit StandInPlatform(ScriptedReply reportReply)
        : reportReply_(std::move(reportReply)),
          platform_([this](const std::string& path, const std::string& form) { return answer(path, form); }) {}

    const std::string& url() const { return platform_.url(); }
    /// The virtual time the test is at, for the reports that come now.
    void setVirtualNow(double seconds) { virtualNow_ = seconds; }

    struct Sending {
        std::string rid;
        double at;
    };
    std::vector<Sending> sendings() {
        std::lock_guard lock(mutex_);
        return sendings_;
    }
    int answers() {
        std::lock_guard lock(mutex_);
        return answers_;
    }
    int right() {
        std::lock_guard lock(mutex_);
        return right_;
    }

private:
    std::optional<ScriptedReply> answer(const std::string& path, const std::string& raw) {
        auto form = wire::decodeForm(raw).value_or(wire::FormFields{});
        auto field = [&form](const char* name) { return form.count(name) ? form.at(name) : std::string(); };
        std::lock_guard lock(mutex_);
        if (path == "/newSamdVelkar.php" || path == "/gera_exames.php")
            return ScriptedReply("onome=Joana+Reis&aescola=Escola+da+Ribeira&codEscola=RIB&cturma=6B");
        if (path != "/appsinfophp.php") return ScriptedReply("erro=1");
        if (field("action") == "devolveD") {
            if (answers_ == 0) return ScriptedReply("erro=1");
            return ScriptedReply("erro=0&dbc=" + std::to_string(right_) + "&dbt=" + std::to_string(answers_) +
                                 "&dbp=" + flags_);
        }
        // A report: counted whatever is answered, as a platform that does not
        // read request ids would.
        sendings_.push_back({field("rid"), virtualNow_.load()});
        answers_ += std::atoi(field("nt").c_str());
        right_ += std::atoi(field("nc").c_str());
        flags_ = field("probl");
        return reportReply_;
    }

    ScriptedReply reportReply_;
    std::mutex mutex_;
    std::vector<Sending> sendings_;
    int answers_ = 0;
    int right_ = 0;
    std::string flags_;
    std::atomic<double> virtualNow_{0};
    e2e::ScriptedPlatform platform_;
};

struct Case {
    const char* name;
    ScriptedReply reply;
    bool acknowledges;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

ScriptedReply withStatus(int status) {
    ScriptedReply reply("Service Unavailable");
    reply.status = status;
    return reply;
}

/// A body with the content type it is declared as.
ScriptedReply declaredAs(const char* body, const char* contentType) {
    ScriptedReply reply(body);
    reply.contentType = contentType;
    return reply;
}

ScriptedReply cutInHalf() {
    ScriptedReply reply("erro=0&ok=1&dbc=0&dbt=0");
    reply.cutInHalf = true;
    return reply;
}

/// The fewest seconds from a failed sending to the next, per failure in a
/// row: the backoff's shortest step (80 % of 2, 4, 8 … 300).
double shortestWait(int failures) { return 0.8 * std::min(std::ldexp(1.0, std::min(failures, 9)), 300.0); }

}  // namespace

class AnyPlatform : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(e2e::appProgram)) << e2e::appProgram;
        ::signal(SIGPIPE, SIG_IGN);
    }
};

TEST_P(AnyPlatform, ReportsGoAtTheBackoffsPaceAndCountOnceWhereTaken) {
    const Case& c = GetParam();
    StandInPlatform platform(c.reply);
    ASSERT_FALSE(platform.url().empty());
    TempFolder device;

    // Ten virtual minutes of play: an answer every half minute, the clock
    // moving in half seconds.
    int answered = 0, rightAnswers = 0;
    double now = 0;
    {
        App app(platform.url(), device.path, 5, 2);
        app.advance(10);
        app.logIn(user, "qualquer", true);
        ASSERT_EQ(app.shell()["globalCodUser"], user);
        app.click("nivel1");
        app.advance(3);
        const double start = now;
        while (now - start < 10 * minute) {
            if (answered < 20 && now - start >= answered * 0.5 * minute) {
                do app.click("qN1.trocarimg");
                while (app.get("qN1")["frame"] != 1);
                int before = app.shell()["globalScore"].get<int>();
                app.click("qN1.btver");
                rightAnswers += app.shell()["globalScore"].get<int>() - before;
                ++answered;
            }
            platform.setVirtualNow(now);
            app.advance(0.5);
            now += 0.5;
        }
        ASSERT_EQ(app.shell()["globalTotal"], 20);
        if (c.acknowledges) {
            EXPECT_EQ(app.send({{"cmd", "outbox"}})["pending"], 0);
            EXPECT_FALSE(app.visible("liveIndicator.semLigacao"));
        } else {
            EXPECT_EQ(app.send({{"cmd", "outbox"}})["pending"], 20) << "nothing taken, nothing dropped";
            EXPECT_TRUE(app.visible("liveIndicator.semLigacao"));
        }
    }

    auto sendings = platform.sendings();
    if (c.acknowledges) {
        // Each report once: twenty sendings, twenty ids.
        std::set<std::string> rids;
        for (const auto& s : sendings) rids.insert(s.rid);
        EXPECT_EQ(sendings.size(), 20u);
        EXPECT_EQ(rids.size(), 20u);
        EXPECT_EQ(platform.answers(), 20);
        EXPECT_EQ(platform.right(), rightAnswers);

        // The next start logs in again and shows the platform's counters.
        App again(platform.url(), device.path, 6, 2);
        again.advance(0);
        again.advance(0);
        again.advance(10);
        EXPECT_EQ(again.shell()["globalCodUser"], user);
        EXPECT_EQ(again.shell()["globalTotal"], 20);
        EXPECT_EQ(again.shell()["globalScore"], rightAnswers);
        EXPECT_EQ(platform.answers(), 20) << "nothing sent again";
        return;
    }

    // Not taken: only the first report goes, again and again, never sooner
    // than the backoff's shortest step after the last try, but for one early
    // try per step when another request was answered (the login's fetch).
    ASSERT_FALSE(sendings.empty());
    for (const auto& s : sendings) EXPECT_EQ(s.rid, sendings.front().rid) << "the queue waits for its first";
    int early = 0;
    for (std::size_t i = 1; i < sendings.size(); ++i) {
        double gap = sendings[i].at - sendings[i - 1].at;
        EXPECT_GE(gap, 1.0) << "sending " << i;
        if (gap + 0.5 < shortestWait(int(i))) ++early;
    }
    EXPECT_LE(early, 1);
    // 1.6 + 3.2 + … stays under ten minutes for eight waits, and the ninth
    // (240 s at least) passes them: nine sendings, one early try beside.
    EXPECT_LE(sendings.size(), 10u);
    EXPECT_GE(sendings.size(), 7u) << "it keeps trying";
    EXPECT_EQ(platform.answers(), int(sendings.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AnyPlatform,
    ::testing::Values(Case{"ok", ScriptedReply("ok=1"), true}, Case{"empty", ScriptedReply(""), true},
                      Case{"erro0", ScriptedReply("erro=0"), true}, Case{"erro1", ScriptedReply("erro=1"), false},
                      Case{"http503", withStatus(503), false}, Case{"captivePortal", declaredAs("<!DOCTYPE html><html><body><h1>Inicie sess\xc3\xa3o na rede</h1></body></html>", "text/html; charset=utf-8"), false},
                      Case{"pageAsForm", declaredAs("<html><body>erro=0</body></html>", "application/x-www-form-urlencoded"), false},
                      Case{"formAsPage", declaredAs("erro=0", "Text/HTML ;charset=utf-8"), false}, Case{"cutInHalf", cutInHalf(), false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
