// Which Host and Origin a request may carry, for a service on loopback and
// beyond it.
#include <gtest/gtest.h>

#include "server/http/host_rule.h"

namespace server {
namespace {

// Runs tables of Host and Origin pairs through originRefusal(), which gives 0 for a request to be
// answered, 421 when the Host is not accepted and 403 when the Host is fine but the Origin does
// not belong to it. The rule comes from the listening address and the list of allowed hosts: with
// an empty list, a loopback address accepts loopback names only, and another address accepts any
// name. An absent header is a case apart from an empty one.
std::optional<std::string> none;

TEST(HostRuleTest, OnLoopbackOnlyLoopbackNamesAndTheirOwnOriginsAreAnswered) {
    HostRule rule = HostRule::forListening(*ListenAddress::parse("127.0.0.1:8765"), {});
    struct Case {
        std::optional<std::string> host;
        std::optional<std::string> origin;
        int refusal;
    } cases[] = {
        // What the app sends: its base address's host, no Origin.
        {"127.0.0.1:8765", none, 0},
        {"localhost:8765", none, 0},
        {"LocalHost", none, 0},
        {"127.1.2.3:9", none, 0},
        {"[::1]:8765", none, 0},
        {"[0:0:0:0:0:0:0:1]", none, 0},
        // A page whose name was pointed at this address.
        {"attacker.example", none, 421},
        {"attacker.example:8765", "http://attacker.example:8765", 421},
        {"localhost.attacker.example:8765", none, 421},
        {"127.0.0.1.attacker.example", none, 421},
        {"128.0.0.1:8765", none, 421},
        {"127.1:8765", none, 421},
        {"[::2]:8765", none, 421},
        {"::1", none, 421},
        {"", none, 421},
        {none, none, 421},
        {"localhost:", none, 421},
        {"localhost:99999", none, 421},
        {"localhost:80x", none, 421},
        {"local host", none, 421},
        // The service's own pages.
        {"127.0.0.1:8765", "http://127.0.0.1:8765", 0},
        {"localhost:8765", "HTTP://LOCALHOST:8765", 0},
        {"localhost", "http://localhost", 0},
        {"localhost:80", "http://localhost", 0},
        {"localhost:443", "https://localhost", 0},
        {"localhost:8765", "https://localhost:8765", 0},  // behind a proxy that adds TLS
        // Another site posting to it.
        {"127.0.0.1:8765", "http://attacker.example", 403},
        {"127.0.0.1:8765", "http://localhost:8765", 403},
        {"localhost:8765", "http://localhost:9999", 403},
        {"localhost:8765", "http://localhost", 403},
        {"localhost:8765", "null", 403},
        {"localhost:8765", "", 403},
        {"localhost:8765", "ftp://localhost:8765", 403},
        {"localhost:8765", "http://localhost:8765/", 403},
        {"localhost:8765", "http://user@localhost:8765", 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.value_or("<no host>") + " / " + c.origin.value_or("<no origin>"));
        // The Host is judged first: a foreign Host gives 421 even when the Origin agrees with it.
        EXPECT_EQ(originRefusal(rule, c.host, c.origin), c.refusal);
    }
}

TEST(HostRuleTest, BeyondLoopbackTheNamesGivenAreAnsweredOrAnyWhenNoneAre) {
    auto lan = *ListenAddress::parse("192.168.1.9:8765");
    // A given list replaces the loopback names, so localhost is refused here. Case does not
    // matter, and fe80::1 matches the bracketed form that a Host header carries.
    HostRule named = HostRule::forListening(lan, *parseAllowedHosts("Velkaria.Escola.PT,192.168.1.9,fe80::1"));
    // Any Host passes, but an Origin must still match the Host it comes with.
    HostRule any = HostRule::forListening(lan, {});
    struct Case {
        const HostRule& rule;
        std::string host;
        std::optional<std::string> origin;
        int refusal;
    } cases[] = {
        {named, "velkaria.escola.pt:8765", none, 0},
        {named, "VELKARIA.escola.pt", "https://velkaria.escola.pt", 0},
        {named, "192.168.1.9:8765", none, 0},
        {named, "[fe80::1]:8765", none, 0},
        {named, "localhost:8765", none, 421},
        {named, "attacker.example", none, 421},
        {named, "velkaria.escola.pt:8765", "http://attacker.example", 403},
        {any, "anything.example:8765", none, 0},
        {any, "anything.example:8765", "http://anything.example:8765", 0},
        {any, "anything.example:8765", "http://attacker.example", 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " / " + c.origin.value_or("<no origin>"));
        EXPECT_EQ(originRefusal(c.rule, c.host, c.origin), c.refusal);
    }
}

TEST(HostRuleTest, AllowedHostsAreNamesJoinedByCommas) {
    EXPECT_EQ(parseAllowedHosts("a.pt,B.PT"), (std::vector<std::string>{"a.pt", "b.pt"}));
    // Brackets are added where they are missing, so both spellings of an IPv6 address end up as
    // the same entry.
    EXPECT_EQ(parseAllowedHosts("::1,[fe80::2]"), (std::vector<std::string>{"[::1]", "[fe80::2]"}));
    // One bad entry voids the whole list. The result is nullopt and not an empty list, which
    // beyond loopback would admit every name.
    for (const char* bad : {"", "a.pt,", ",a.pt", "a.pt b.pt", "a.pt:80", "http://a.pt", "[::1", "a/b"}) {
        EXPECT_EQ(parseAllowedHosts(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace server
