// Requests that come from another site, or through a name that is not the
// service's: refused before any script sees them.
#include "service_fixture.h"
#include "wire/form_codec.h"

namespace server::testing {
namespace {

// Passed explicitly with each POST here, because the body reaches send() already encoded as a
// form.
const std::string formType = "Content-Type: application/x-www-form-urlencoded; charset=UTF-8";

class OriginTest : public ServiceTest {
protected:
    // A complete form, used unchanged for the refused posts and the accepted one, so that the
    // headers alone decide the outcome. The user name also makes the mail address.
    std::string registration(const std::string& user) {
        return wire::encodeForm({{"action", "registoBD"}, {"c1", user},          {"c2", "3"},
                                 {"c3", "Rui Lopes"},    {"c4", "2/2/2014"},     {"c5", "VELKARIA"},
                                 {"c6", "5B-26"},        {"c7", user + "@mail.pt"}, {"c8", "senha-nova"},
                                 {"c9", "velkri"},       {"c10", "Portugal"}});
    }
    std::string ownHost() const { return "127.0.0.1:" + std::to_string(http_->port()); }
};
ON_BOTH_BACKENDS(OriginTest);

TEST_P(OriginTest, AFormPostedFromAnotherSiteCreatesNoPupil) {
    // A foreign Host gives 421 and a foreign Origin 403. The first row has both and expects 421,
    // so the name is judged before the origin.
    struct Case {
        const char* what;
        std::vector<std::string> headers;
        long status;
    } cases[] = {
        {"another site's name and origin", {"Host: attacker.example", "Origin: http://attacker.example"}, 421},
        {"a rebound name", {"Host: attacker.example:" + std::to_string(http_->port())}, 421},
        {"another site's origin", {"Origin: http://attacker.example"}, 403},
        {"a sandboxed page", {"Origin: null"}, 403},
        {"another port of this machine", {"Origin: http://127.0.0.1:1"}, 403},
    };
    std::string before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> headers = c.headers;
        headers.push_back(formType);
        EXPECT_EQ(client_.send("POST", url("/registerLog.php"), registration("rui.lopes"), headers).status, c.status);
    }
    // One comparison after the loop covers all the refused posts: not even a partial record may
    // remain.
    EXPECT_EQ(snapshot(), before);

    Reply own = client_.send("POST", url("/registerLog.php"), registration("rui.lopes"),
                             {formType, "Origin: http://" + ownHost()});
    EXPECT_EQ(own["uOK"], "1") << "the service's own origin may post";
}

TEST_P(OriginTest, EveryPathIsRefusedThroughANameThatIsNotTheServices) {
    // The second column differs per path on purpose: /nada.php is 404 and /newSamdVelkar.php 405
    // by the right name, yet both give 421 by the wrong one, so the name is checked before path
    // and method.
    struct Case {
        const char* path;
        long statusByItsOwnName;
    } cases[] = {{"/", 200}, {"/menuprincipal.php", 200}, {"/newSamdVelkar.php", 405}, {"/nada.php", 404}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(client_.send("GET", url(c.path), "", {"Host: attacker.example"}).status, 421);
        EXPECT_EQ(client_.send("GET", url(c.path), "", {"Host: localhost:" + std::to_string(http_->port())}).status,
                  c.statusByItsOwnName);
    }
}

}  // namespace
}  // namespace server::testing
