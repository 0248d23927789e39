// The teachers' pages through the service, in-process under the test's
// clock: the addresses and methods, the login with its limiter and the
// device cookie, the sessions' lifetimes, the form tokens and the Host and
// Origin rule. What a
// teacher sees in a browser is tested in tests/browser.
#include <algorithm>
#include <sstream>
#include <thread>

#include "server/rules/tokens.h"
#include "server/serve_command.h"
#include "server/teacher/cookies.h"
#include "service_fixture.h"
#include "wire/form_codec.h"

namespace server::testing {
namespace {

// Drives the pages without a socket: send builds an HttpRequest for this host, hands it to the
// service and returns the response, and logIn, csrfOf and the cookie helpers turn one response
// into the next request. The fixture's clientAddress_ and browserCookies_ go into each request
// sent, so a test plays another computer or browser by changing them, and advanceClock stands in
// for waiting. The TLS fixture repeats this set-up with one answer changed, and the last tests
// check the command line options alone.
const std::string ownHost = "127.0.0.1:8765";

// The address and the extra cookies stay as a test leaves them until it changes them again, so a
// test that plays a stranger has to switch back before it acts as the teacher.
class TeacherPagesTest : public ServiceTest {
protected:
    void SetUp() override {
        // The base has to run first, as the lines below already use its storage and its password
        // hasher.
        ServiceTest::SetUp();
        storage_->setTeacherPassword("velkri", passwords_->hash("senha-do-velkri"));
        storage_->setTeacherPassword("prof2", passwords_->hash("senha-do-rui"));
        NewPupil carla;  // prof2's pupil, in another school
        carla.userName = "carla.n";
        carla.fullName = "Carla Nunes";
        carla.passwordHash = passwords_->hash("senha-da-carla");
        carla.schoolCode = "EB23NORTE";
        carla.classLabel = "7C-26";
        // A fatal failure in SetUp keeps the test body from running on incomplete data.
        ASSERT_EQ(storage_->addPupil(carla), RegisterResult::Registered);
    }

    // The path may carry a query, which is split off and decoded here. The form travels with a
    // POST and is ignored for other methods. Leaving out the origin means a request without that
    // header, which is not the same as an empty one.
    HttpResponse send(const std::string& method, const std::string& path, const std::string& cookie = "",
                      const FormFields& form = {}, std::optional<std::string> origin = {}) {
        HttpRequest request;
        request.method = method;
        auto question = path.find('?');
        request.path = path.substr(0, question);
        // The decoded query is used without a check, so a query written in a test has to be well
        // formed.
        if (question != std::string::npos) request.query = *wire::decodeForm(path.substr(question + 1));
        request.host = ownHost;
        request.origin = std::move(origin);
        request.clientAddress = clientAddress_;
        if (!cookie.empty()) request.cookie = std::string(sessionCookieName) + "=" + cookie;
        // The extra cookies follow the session's in one header, with a separator only if there is
        // something before them.
        if (!browserCookies_.empty()) request.cookie += (request.cookie.empty() ? "" : "; ") + browserCookies_;
        if (method == "POST") {
            request.contentType = "application/x-www-form-urlencoded";
            request.body = wire::encodeForm(form);
        }
        return parts_->service.handle(request);
    }

    static std::string header(const HttpResponse& response, const std::string& name) {
        // The first match wins, and the name is compared with its case. For a login's Set-Cookie
        // this is the session's cookie, which is why the device's has a search of its own.
        for (const auto& [key, value] : response.headers) {
            if (key == name) return value;
        }
        return "";
    }

    /// The device cookie a response sets, "dispositivo-CODE=VALUE", with its
    /// attributes after it; "" when it sets none.
    static std::string deviceCookieSet(const HttpResponse& response) {
        // A login sets several cookies under the same header name, so they are told apart by how
        // the value begins.
        for (const auto& [key, value] : response.headers) {
            if (key == "Set-Cookie" && value.rfind("dispositivo-", 0) == 0) return value;
        }
        return "";
    }
    /// The same as the browser sends it back: "dispositivo-CODE=VALUE".
    static std::string sentBack(const std::string& setCookie) { return setCookie.substr(0, setCookie.find(';')); }

    /// The session id the login sets; "" when refused.
    std::string logIn(const std::string& code, const std::string& password) {
        HttpResponse response = send("POST", "/professor", "", {{"codigo", code}, {"palavra-chave", password}});
        std::string cookie = header(response, "Set-Cookie");
        // The attributes are cut off first, leaving the name=value pair in the form in which a
        // request carries it.
        auto value = cookieValue(cookie.substr(0, cookie.find(';')), sessionCookieName);
        // A login counts as successful only with both the redirect and the cookie, so the empty
        // string covers a refusal of either kind.
        return response.status == 303 && value ? *value : "";
    }

    // The token is computed from the session id alone, so a test can make the right one without
    // reading it from a page.
    std::string csrfOf(const std::string& session) { return csrfToken(session); }

    // The pupil has to exist, as the result is used unchecked.
    std::int64_t pupilId(const std::string& user) { return storage_->findPupil(user)->id; }

    // Failed logins are counted per address as well as per code, so another value here moves the
    // guesses away from the teacher's own computer.
    std::string clientAddress_ = "127.0.0.1";
    /// Further cookies the browser sends with every request ("a=1; b=2").
    std::string browserCookies_;
};
ON_BOTH_BACKENDS(TeacherPagesTest);

TEST_P(TeacherPagesTest, EachAddressTakesItsMethodAndNeedsASession) {
    std::string session = logIn("velkri", "senha-do-velkri");
    ASSERT_FALSE(session.empty());
    std::string ana = std::to_string(pupilId("ana.silva"));
    // The rows also fix which check comes first. A wrong method gives 405 even without a session,
    // as for DELETE on the login page, and an unknown address gives 404 instead of a redirect to
    // the login. A known page without a session leads to the login.
    struct Case {
        const char* method;
        std::string path;
        bool signedIn;
        int status;
        // Holds the Location of a 303 or the Allow of a 405; for other statuses it is not
        // compared.
        std::string locationOrAllow;
    } cases[] = {
        {"GET", "/professor", false, 200, ""},
        {"GET", "/professor/", false, 200, ""},
        {"GET", "/professor", true, 303, "/professor/turmas"},
        {"HEAD", "/professor/turmas", true, 200, ""},
        {"GET", "/professor/turmas", false, 303, "/professor"},
        {"GET", "/professor/turmas/1", false, 303, "/professor"},
        {"GET", "/professor/turmas/1/", true, 200, ""},
        {"GET", "/professor/turmas/1/alunos.csv", false, 303, "/professor"},
        {"GET", "/professor/alunos/" + ana, true, 200, ""},
        {"POST", "/professor/alunos/" + ana + "/sessoes", false, 303, "/professor"},
        {"GET", "/professor/estilo.css", false, 200, ""},
        {"GET", "/professor/turmas/0", true, 404, ""},
        {"GET", "/professor/turmas/01", true, 404, ""},
        {"GET", "/professor/turmas/-1", true, 404, ""},
        {"GET", "/professor/turmas/1x", true, 404, ""},
        {"GET", "/professor/turmas/99999999999999999999", true, 404, ""},
        {"GET", "/professor/turmas/1/alunos.txt", true, 404, ""},
        {"GET", "/professor/nada", false, 404, ""},
        {"PUT", "/professor/turmas", true, 405, "GET, HEAD"},
        {"POST", "/professor/turmas/1", true, 405, "GET, HEAD"},
        {"GET", "/professor/sair", true, 405, "POST"},
        {"GET", "/professor/alunos/" + ana + "/palavra-chave", true, 405, "POST"},
        {"DELETE", "/professor", false, 405, "GET, HEAD, POST"},
        {"POST", "/professor/estilo.css", false, 405, "GET, HEAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + (c.signedIn ? " signed in" : ""));
        std::string cookie = c.signedIn ? session : "";
        // The token is sent along so that a signed-in POST to a read-only page is refused for its
        // method and not for a missing token.
        HttpResponse response = send(c.method, c.path, cookie, {{"csrf", c.signedIn ? csrfOf(session) : ""}});
        EXPECT_EQ(response.status, c.status);
        if (c.status == 303) EXPECT_EQ(header(response, "Location"), c.locationOrAllow);
        if (c.status == 405) EXPECT_EQ(header(response, "Allow"), c.locationOrAllow);
    }
    // The shared beginning is not enough: the address has to end there or go on with a slash.
    EXPECT_EQ(send("GET", "/professorx").status, 404) << "not a page of the teachers";
    EXPECT_EQ(send("GET", "/professor/estilo.css").contentType, "text/css; charset=utf-8");
}

TEST_P(TeacherPagesTest, ASessionEndsAfterHalfAnHourIdleOrEightHoursInAll) {
    struct Step {
        std::int64_t advance;  ///< seconds before the request
        bool valid;
    };
    // These steps stay below half an hour each, so the idle limit never applies and the refusal at
    // the end can come only from the age of the session: 23 times 20 minutes, then 19, then 1,
    // make 480.
    std::vector<Step> everyTwentyMinutes(23, {20 * 60, true});  // to 7 h 40 min
    everyTwentyMinutes.push_back({19 * 60, true});                // 7 h 59 min
    everyTwentyMinutes.push_back({60, false});                    // 8 h
    // In the third scenario a request after 59 seconds is answered but not recorded as a use. The
    // next comes 1741 seconds later, under half an hour, yet 1800 after the login, and is refused.
    // In the first, three gaps of 29 minutes pass because each use was recorded.
    const struct {
        const char* what;
        std::vector<Step> steps;
    } scenarios[] = {
        {"used within each half hour", {{29 * 60, true}, {29 * 60, true}, {29 * 60, true}}},
        {"half an hour without a request", {{30 * 60, false}}},
        {"a use that was not written down still counts from the last one that was", {{59, true}, {30 * 60 - 59, false}}},
        {"used every twenty minutes, until the eighth hour", everyTwentyMinutes},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.what);
        // The clock is not set back between scenarios, so each needs a session that begins now.
        std::string session = logIn("velkri", "senha-do-velkri");
        ASSERT_FALSE(session.empty());
        for (const Step& step : scenario.steps) {
            advanceClock(step.advance);
            EXPECT_EQ(send("GET", "/professor/turmas", session).status, step.valid ? 200 : 303);
        }
        // A scenario that ends with a live session has no ending to check.
        if (scenario.steps.back().valid) continue;
        EXPECT_EQ(send("GET", "/professor/turmas", session).status, 303) << "an ended session stays ended";
        // The storage knows the session by the hash of its id, so the lookup has to hash it too.
        EXPECT_FALSE(storage_->findTeacherSession(hashToken(session))) << "and is gone from the storage";
    }
}

TEST_P(TeacherPagesTest, TheSessionIsStoredOnlyAsAHash) {
    std::string session = logIn("velkri", "senha-do-velkri");
    ASSERT_EQ(session.size(), 32u);
    EXPECT_TRUE(storage_->findTeacherSession(hashToken(session)));
    // The search covers the whole content of the database, so the id cannot have slipped into some
    // other column.
    EXPECT_EQ(snapshot().find(session), std::string::npos);
    EXPECT_NE(logIn("velkri", "senha-do-velkri"), session) << "every login has a new id";
}

TEST_P(TeacherPagesTest, ARefusedLoginIsTheSamePageWhateverWasWrong) {
    // A refusal is an ordinary page with status 200 and sets no cookie; its text is returned for
    // comparison.
    auto page = [&](const FormFields& form) {
        HttpResponse response = send("POST", "/professor", "", form);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(header(response, "Set-Cookie"), "");
        return response.body;
    };
    // The page for a wrong password is the measure for the others, since a difference would tell a
    // stranger which teacher codes exist.
    std::string wrongPassword = page({{"codigo", "velkri"}, {"palavra-chave", "nao-e-esta"}});
    EXPECT_NE(wrongPassword.find("não estão certos"), std::string::npos);
    const FormFields others[] = {
        {{"codigo", "velkri"}, {"palavra-chave", "senha-do-rui"}},     // another teacher's password
        {{"codigo", "semturmas"}, {"palavra-chave", "qualquer-uma"}},  // a teacher without a password
        {{"codigo", "ninguem"}, {"palavra-chave", "qualquer-uma"}},    // no such teacher
        {{"codigo", "velkri"}},                                         // no password
        {{"codigo", "velkri"}, {"palavra-chave", ""}},
        {{"codigo", "velkri"}, {"palavra-chave", std::string(1025, 'a')}},
    };
    for (const FormFields& form : others) {
        std::string body = page(form);
        std::string code = form.at("codigo");
        // The code typed is shown again in its field, and nothing else differs.
        auto field = body.find("value=\"" + code + "\"");
        ASSERT_NE(field, std::string::npos) << code;
        // The 8 extra characters are value=" and the closing quote. With velkri put in the field,
        // the whole page must equal the first one byte for byte.
        body.replace(field, code.size() + 8, "value=\"velkri\"");
        EXPECT_EQ(body, wrongPassword) << code;
    }
    // The code is shown again in the page, so it has to come back escaped.
    EXPECT_EQ(page({{"codigo", "<b>x</b>"}, {"palavra-chave", "a"}}).find("<b>x"), std::string::npos);
}

TEST_P(TeacherPagesTest, FailedLoginsDelayTheCodeAndTheAddressInTheSameLimiterAsThePupils) {
    // The limiter's own rules are tested on their own; here: the pages count
    // their failures in it, per code and per address, and a delayed code is
    // refused with its right password too.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(logIn("velkri", "nao-e-esta"), "");
    // The right password gets the same answer as a wrong one, so a guesser learns nothing while
    // the delay lasts.
    EXPECT_EQ(logIn("velkri", "senha-do-velkri"), "") << "delayed: refused unchecked";
    // Five failures are enough to delay the code but not the address they came from.
    EXPECT_NE(logIn("prof2", "senha-do-rui"), "") << "another code from the same address";
    EXPECT_NE(login("ana.silva", "segredo1"), "") << "a pupil whose name is unrelated";
    // One second past a minute is enough for the first delay to be over.
    advanceClock(61);
    EXPECT_NE(logIn("velkri", "senha-do-velkri"), "") << "after the first delay";

    // A pupil whose user name is spelt as a teacher code is counted apart.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(logIn("bruno.reis", "nao-e-esta"), "");
    // The failures above were made on the teachers' page under the same spelling. If both kinds of
    // account shared one count, anyone could lock this pupil out from there.
    EXPECT_NE(login("bruno.reis", "outrasenha"), "");
}

TEST_P(TeacherPagesTest, APasswordHashMadeUnderOtherLimitsIsMadeAgainAtTheNextLogin) {
    // This hash is made with costs that differ from those of the fixture's hasher, as if the
    // server's settings had changed since.
    std::string older = PasswordHasher({.opsLimit = 2, .memLimit = 16 * 1024}).hash("senha-antiga");
    storage_->setTeacherPassword("prof2", older);
    EXPECT_NE(logIn("prof2", "senha-antiga"), "");
    // The account is read again because the login is expected to have replaced the hash: that is
    // the moment when the plain password is at hand.
    std::string renewed = storage_->findTeacherAccount("prof2")->passwordHash;
    EXPECT_NE(renewed, older);
    EXPECT_TRUE(passwords_->verify(renewed, "senha-antiga"));
    // The new hash counts as current, so the next login has no reason to make it again.
    EXPECT_FALSE(passwords_->outdated(renewed));
}

TEST_P(TeacherPagesTest, TheTeachersOwnBrowserGetsInWhileGuessesFromAnywhereLimitTheCode) {
    HttpResponse first = send("POST", "/professor", "", {{"codigo", "velkri"}, {"palavra-chave", "senha-do-velkri"}});
    std::string device = deviceCookieSet(first);
    // The teacher's code is part of the cookie's name, so one browser can hold a device cookie for
    // each of several teachers.
    ASSERT_EQ(device.rfind("dispositivo-velkri=", 0), 0u) << device;
    // The lifetime is 365 days in seconds, whereas the session's cookie has none and goes with the
    // browser session.
    EXPECT_EQ(device.substr(device.find(';')), "; Max-Age=31536000; Path=/professor; HttpOnly; SameSite=Strict");
    std::string own = sentBack(device);

    clientAddress_ = "10.1.1.1";  // a pupil elsewhere, who knows the code
    for (int i = 0; i < 5; ++i) EXPECT_EQ(logIn("velkri", "adivinha"), "");
    EXPECT_EQ(logIn("velkri", "senha-do-velkri"), "") << "the code is limited";

    // Back at the first address, so that the refusals below come from the code's limit and not
    // from the failures counted for the other address.
    clientAddress_ = "127.0.0.1";
    std::string forged = own;
    // Swapping 0 and 1 makes sure that the last character really changes, whatever it was.
    forged.back() = forged.back() == '0' ? '1' : '0';
    HttpResponse prof2 = send("POST", "/professor", "", {{"codigo", "prof2"}, {"palavra-chave", "senha-do-rui"}});
    // The name is cut off so that a genuine value, issued to the other teacher, can be sent under
    // this one's name.
    std::string othersValue = sentBack(deviceCookieSet(prof2)).substr(std::string("dispositivo-prof2=").size());
    // In turn: no cookie, an altered one, another teacher's value under her name, another
    // teacher's cookie as it is, and one of the wrong form. The password is right each time, so
    // the refusal shows that the cookie was not accepted.
    for (const std::string& cookie : {std::string(), forged, "dispositivo-velkri=" + othersValue,
                                      sentBack(deviceCookieSet(prof2)), std::string("dispositivo-velkri=1.2")}) {
        browserCookies_ = cookie;
        EXPECT_EQ(logIn("velkri", "senha-do-velkri"), "") << "not her device: " << cookie;
    }
    browserCookies_ = own;
    HttpResponse again = send("POST", "/professor", "", {{"codigo", "velkri"}, {"palavra-chave", "senha-do-velkri"}});
    EXPECT_EQ(again.status, 303) << "her own browser gets in";
    // A cookie is replaced at each login, and the new one starts with no failures against it.
    EXPECT_NE(sentBack(deviceCookieSet(again)), own) << "with a new device cookie";
    // Without the cookie the same address and password are refused again, so the successful login
    // has not lifted the limit on the code.
    browserCookies_.clear();
    EXPECT_EQ(logIn("velkri", "senha-do-velkri"), "") << "and the code is still limited for everyone else";
}

TEST_P(TeacherPagesTest, FailuresWithADeviceCookieCountForThatCookieAlone) {
    // Sets the cookies and sends the login in one step, and returns the whole response since both
    // its status and its new cookie are needed. The cookies stay set until the next call.
    auto logInAs = [&](const std::string& cookies, const std::string& password) {
        browserCookies_ = cookies;
        return send("POST", "/professor", "", {{"codigo", "velkri"}, {"palavra-chave", password}});
    };
    std::string mine = sentBack(deviceCookieSet(logInAs("", "senha-do-velkri")));
    // These five would be enough to limit the code, but they are charged to the cookie they came
    // with.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(logInAs(mine, "engano").status, 200);
    EXPECT_EQ(logInAs("", "senha-do-velkri").status, 303) << "the code counted none of them";

    // A cookie past its own limit is no cookie: the code's count decides.
    HttpResponse fallback = logInAs(mine, "senha-do-velkri");
    EXPECT_EQ(fallback.status, 303) << "the code is not limited";
    std::string fresh = sentBack(deviceCookieSet(fallback));
    // Guesses without a cookie now limit the code too. They come from elsewhere so that the count
    // of the teacher's own address stays out of it.
    clientAddress_ = "10.1.1.1";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(logInAs("", "adivinha").status, 200);
    clientAddress_ = "127.0.0.1";
    EXPECT_EQ(logInAs(mine, "senha-do-velkri").status, 200) << "limited cookie, limited code";
    // With the code and the old cookie both limited, the cookie from the last login is the one way
    // in.
    EXPECT_EQ(logInAs(fresh, "senha-do-velkri").status, 303) << "the new cookie has a count of its own";
}

TEST_P(TeacherPagesTest, ANewPasswordEndsTheTrustOfEveryDevice) {
    HttpResponse first = send("POST", "/professor", "", {{"codigo", "velkri"}, {"palavra-chave", "senha-do-velkri"}});
    browserCookies_ = sentBack(deviceCookieSet(first));
    // The cookie was issued under the old password. Changing the password in the storage is enough
    // to make it worthless, with no list of devices to clear.
    storage_->setTeacherPassword("velkri", passwords_->hash("nova-senha"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(logIn("velkri", "adivinha"), "");
    // Had the cookie still been honoured, the five failures would have been charged to it and this
    // login would have passed on the code's empty count, as in the test before. The refusal shows
    // that they went to the code.
    EXPECT_EQ(logIn("velkri", "nova-senha"), "") << "the old cookie no longer exempts it from the code's limit";
}

TEST_P(TeacherPagesTest, AFormNeedsItsSessionsTokenAndTheServicesOwnOrigin) {
    std::string session = logIn("velkri", "senha-do-velkri");
    // A second session of the same teacher gives a token that is valid, but for another session.
    std::string other = logIn("velkri", "senha-do-velkri");
    std::string ana = "/professor/alunos/" + std::to_string(pupilId("ana.silva"));
    // Taken after both logins, since these write sessions of their own.
    std::string before = snapshot();
    const struct {
        const char* what;
        FormFields form;
        std::optional<std::string> origin;
        int status;
    } cases[] = {
        {"no token", {}, {}, 403},
        {"an empty token", {{"csrf", ""}}, {}, 403},
        {"another session's token", {{"csrf", csrfToken(other)}}, {}, 403},
        {"the token in another case", {{"csrf", [&] {
                                            std::string t = csrfToken(session);
                                            for (char& c : t) c = static_cast<char>(std::toupper(c));
                                            return t;
                                        }()}},
         {},
         403},
        {"the right token from another site", {{"csrf", csrfToken(session)}}, "http://attacker.example", 403},
        {"the right token from a sandboxed page", {{"csrf", csrfToken(session)}}, "null", 403},
    };
    for (const auto& c : cases) {
        // Both actions change a pupil's account, so both have to refuse before doing anything,
        // which the snapshot after the loop confirms.
        for (const std::string& action : {"/palavra-chave", "/sessoes"}) {
            EXPECT_EQ(send("POST", ana + action, session, c.form, c.origin).status, c.status) << c.what << action;
        }
    }
    EXPECT_EQ(snapshot(), before);
    // The login form has no session and so no token to check, which leaves the origin to stop
    // another site from signing a browser in.
    EXPECT_EQ(send("POST", "/professor", "", {{"codigo", "velkri"}, {"palavra-chave", "senha-do-velkri"}},
                   "http://attacker.example")
                  .status,
              403)
        << "a login posted from another site";
    // The token refused above in its wrong settings works here, so those refusals were due to the
    // settings and not to the token. It comes last because it changes the data.
    EXPECT_EQ(send("POST", ana + "/sessoes", session, {{"csrf", csrfToken(session)}}, "http://" + ownHost).status,
              303);
}

TEST_P(TeacherPagesTest, ANewPasswordIsThePupilsFromNowOnAndEndsTheirSessions) {
    // The pupil's session is opened before the change, to see it end.
    std::string token = login("ana.silva", "segredo1");
    std::string session = logIn("velkri", "senha-do-velkri");
    HttpResponse page = send("POST", "/professor/alunos/" + std::to_string(pupilId("ana.silva")) + "/palavra-chave",
                             session, {{"csrf", csrfToken(session)}});
    ASSERT_EQ(page.status, 200);
    // The new password is read from the page that answers the form: the 6 characters skipped are
    // the opening tag.
    auto start = page.body.find("<code>") + 6;
    std::string password = page.body.substr(start, page.body.find("</code>") - start);
    EXPECT_EQ(password.size(), 12u);
    // The old session no longer gives the pupil's name, so whoever held it is out at once and not
    // merely at the next login.
    EXPECT_EQ(post("gera_exames.php", {{"action", "devolvePass"}, {"usern", "ana.silva"}, {"token", token}})["onome"],
              "");
    EXPECT_EQ(login("ana.silva", "segredo1"), "");
    EXPECT_NE(login("ana.silva", password), "");
}

TEST_P(TeacherPagesTest, ThePagesHeadersKeepThemPrivate) {
    std::string session = logIn("velkri", "senha-do-velkri");
    // The five addresses give a redirect, two pages, a file and a 404, so the headers have to be
    // added to errors and downloads as well as to pages.
    for (const std::string& path : {"/professor", "/professor/turmas", "/professor/turmas/1",
                                    "/professor/turmas/1/alunos.csv", "/professor/turmas/999"}) {
        HttpResponse response = send("GET", path, session);
        EXPECT_EQ(header(response, "Referrer-Policy"), "same-origin") << path;
        std::string policy = header(response, "Content-Security-Policy");
        EXPECT_NE(policy.find("default-src 'self'"), std::string::npos) << path;
        // Without this exception the browser runs no inline script, even if one got into a page.
        EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos) << path;
    }
    HttpResponse csv = send("GET", "/professor/turmas/1/alunos.csv", session);
    // The header parameter tells the reader that the first record holds the column names.
    EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8; header=present");
    EXPECT_EQ(header(csv, "Content-Disposition"),
              "attachment; filename=\"turma-5A-2025-26.csv\"; filename*=UTF-8''turma-5A-2025-26.csv");
    storage_->addClass("velkri", "5.º B", "26");
    // The class just added is expected at the end of the teacher's list, which saves guessing its
    // id.
    std::int64_t classId = storage_->classOverviews(storage_->findTeacherAccount("velkri")->id, 0).back().id;
    // The header names the file twice. The plain name puts one underscore for each of the
    // characters ".", "º" and the space, giving 5___B; the second is percent-encoded UTF-8, with
    // %C2%BA for "º", and programs that know this form prefer it.
    EXPECT_EQ(header(send("GET", "/professor/turmas/" + std::to_string(classId) + "/alunos.csv", session),
                     "Content-Disposition"),
              "attachment; filename=\"turma-5___B-2025-26.csv\"; filename*=UTF-8''turma-5.%C2%BA%20B-2025-26.csv")
        << "a class code beyond ASCII";
}

// Inherits the helpers and accounts but not the tests, as googletest ties a TEST_P to the fixture
// it names.
class TeacherPagesOverTlsTest : public TeacherPagesTest {
protected:
    bool servedOverTls() const override { return true; }
};
ON_BOTH_BACKENDS(TeacherPagesOverTlsTest);

TEST_P(TeacherPagesOverTlsTest, BehindTlsTheCookieIsSecure) {
    HttpResponse login = send("POST", "/professor", "", {{"codigo", "velkri"}, {"palavra-chave", "senha-do-velkri"}});
    // Skips "sessao=" and the 32 characters of the id, which change with each login, to leave the
    // attributes.
    EXPECT_EQ(header(login, "Set-Cookie").substr(7 + 32), "; Path=/professor; HttpOnly; SameSite=Strict; Secure");
    std::string device = deviceCookieSet(login);
    EXPECT_EQ(device.substr(device.find(';')), "; Max-Age=31536000; Path=/professor; HttpOnly; SameSite=Strict; Secure");
    std::string session = logIn("velkri", "senha-do-velkri");
    // Behind TLS the service's own origin starts with https, though the host is the same, and
    // signing out is a form that needs the session's token like the others.
    HttpResponse logout = send("POST", "/professor/sair", session, {{"csrf", csrfToken(session)}},
                               "https://" + ownHost);
    EXPECT_EQ(header(logout, "Set-Cookie"), "sessao=; Max-Age=0; Path=/professor; HttpOnly; SameSite=Strict; Secure");
    // The query tells the login page that it follows a sign-out.
    EXPECT_EQ(header(logout, "Location"), "/professor?saiu=1");
}

TEST(ServeOptionsTest, APublicHttpsAddressMeansTls) {
    const struct {
        std::vector<std::string> args;
        bool parsed;
        bool secure;
    } cases[] = {
        {{}, true, false},
        {{"--public-url", "https://plataforma.escola.pt"}, true, true},
        {{"--public-url", "http://plataforma.escola.pt:8080/"}, true, false},
        {{"--public-url", "plataforma.escola.pt"}, false, false},
        {{"--public-url"}, false, false},
    };
    for (const auto& c : cases) {
        // New streams for each case, so that a failure shows the message of its own arguments and
        // not those of earlier ones.
        std::ostringstream out, err;
        bool help = false;
        auto options = parseServeOptions(c.args, out, err, help);
        ASSERT_EQ(options.has_value(), c.parsed) << err.str();
        // Without the option there is no address at all, which counts as not secure; checking the
        // address first avoids reading one that is absent.
        if (options) EXPECT_EQ(options->publicUrl && options->publicUrl->secure, c.secure);
    }
}

TEST(ServeOptionsTest, HashesAndSlowedAddressesHaveTheirDefaultsAndOptions) {
    std::ostringstream out, err;
    bool help = false;
    auto defaults = parseServeOptions({}, out, err, help);
    ASSERT_TRUE(defaults);
    // The library may report 0 cores when it cannot tell, and the lower bound then still leaves
    // one worker; the upper one stops at 64.
    EXPECT_EQ(defaults->hashWorkers, std::clamp(std::thread::hardware_concurrency(), 1u, 64u)) << "one per core";
    EXPECT_EQ(defaults->hashing.memLimit, 19u * 1024 * 1024);
    EXPECT_EQ(defaults->hashing.opsLimit, 2u);
    EXPECT_EQ(defaults->login.addressWait, std::chrono::seconds(2));

    auto given = parseServeOptions({"--max-hashes", "3", "--hash-memory", "64", "--hash-passes", "3",
                                    "--login-address-wait", "4"},
                                   out, err, help);
    ASSERT_TRUE(given) << err.str();
    EXPECT_EQ(given->hashWorkers, 3u);
    // The option is given in mebibytes and kept in bytes, so 64 becomes 67108864.
    EXPECT_EQ(given->hashing.memLimit, 64u * 1024 * 1024);
    EXPECT_EQ(given->hashing.opsLimit, 3u);
    EXPECT_EQ(given->login.addressWait, std::chrono::seconds(4));
    // Zero is a number but no usable setting: it would mean hashing without memory or passes, or
    // no wait for an address that is being slowed.
    for (const char* wrong : {"--hash-memory", "--hash-passes", "--login-address-wait"}) {
        EXPECT_FALSE(parseServeOptions({wrong, "0"}, out, err, help)) << wrong;
    }
}

}  // namespace
}  // namespace server::testing
