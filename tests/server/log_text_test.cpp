// What a client's text becomes in the log: one line, no terminal escapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/http/log_text.h"
#include "server/http/log_throttle.h"

namespace server {
namespace {

// Compares the text meant for the log with expected strings written out in full. Two tests pass
// tables of input to escapedForLog, logValue and requestLineForLog, which return the finished
// text. The other two give LogThrottle a callback that collects its lines in a vector and then
// compare the whole vector, so the order of the lines counts as much as their wording. No state is
// shared between the tests.
TEST(LogTextTest, ControlCharactersAndBrokenBytesAreWrittenAsEscapes) {
    struct Case {
        std::string text;
        std::string line;
        // What logValue gives; in these rows it differs from the line only over spaces and
        // backslashes. A typed backslash, as in a\x0ab, stays as it is in the line, but becomes
        // \x5c in the value, so there it cannot be taken for an escaped newline.
        std::string value;
    } cases[] = {
        {"/appsinfophp.php", "/appsinfophp.php", "/appsinfophp.php"},
        {"/ação-ü€😀", "/ação-ü€😀", "/ação-ü€😀"},
        {"/x\nGET / 200", "/x\\x0aGET / 200", "/x\\x0aGET\\x20/\\x20200"},
        {"/x\r\n", "/x\\x0d\\x0a", "/x\\x0d\\x0a"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
        {"tab\there\x7f", "tab\\x09here\\x7f", "tab\\x09here\\x7f"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m", "\\xc2\\x9b31m"},  // U+009B, the one-character escape
        {"\xff\xfe/\xc3", "\\xff\\xfe/\\xc3", "\\xff\\xfe/\\xc3"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"a\\x0ab", "a\\x0ab", "a\\x5cx0ab"},
        // Characters that print as nothing, or turn the rest of the line
        // around: bidirectional controls, format characters, separators.
        {"/abc\u202Etxt.exe", "/abc\\xe2\\x80\\xaetxt.exe", "/abc\\xe2\\x80\\xaetxt.exe"},
        {"\u2066x\u2069\u200F\u061C", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9\\xe2\\x80\\x8f\\xd8\\x9c",
         "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9\\xe2\\x80\\x8f\\xd8\\x9c"},
        {"a\u200Bb\uFEFFc\u00ADd", "a\\xe2\\x80\\x8bb\\xef\\xbb\\xbfc\\xc2\\xadd",
         "a\\xe2\\x80\\x8bb\\xef\\xbb\\xbfc\\xc2\\xadd"},
        {"x\u2028y\u2029", "x\\xe2\\x80\\xa8y\\xe2\\x80\\xa9", "x\\xe2\\x80\\xa8y\\xe2\\x80\\xa9"},
        {"no\u00A0break\u3000wide", "no\\xc2\\xa0break\\xe3\\x80\\x80wide", "no\\xc2\\xa0break\\xe3\\x80\\x80wide"},
        {"\uE000\U000F0000", "\\xee\\x80\\x80\\xf3\\xb0\\x80\\x80", "\\xee\\x80\\x80\\xf3\\xb0\\x80\\x80"},  // private use
        {"\u0378\uFFFF", "\\xcd\\xb8\\xef\\xbf\\xbf", "\\xcd\\xb8\\xef\\xbf\\xbf"},  // unassigned, a noncharacter
        {"\u05D0\u0628 \u0301e", "\u05D0\u0628 \u0301e", "\u05D0\u0628\\x20\u0301e"},  // right-to-left letters and marks print
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(escapedForLog(c.text), c.line);
        EXPECT_EQ(logValue(c.text), c.value);
    }
}

TEST(LogTextTest, ARequestLineIsCutAtItsLimitBetweenCharactersAndSaysHowMuchWasLeftOut) {
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        // The limit counts bytes as written, after escaping, with the space after the method; the
        // number left out counts bytes as received. With limit 10, "GET /" takes 5 and one \xff
        // escape 4, which makes 9; a second escape would make 13, so three received bytes are left
        // out. The twenty P's fill their limit of 8 alone: 12 of them and the 2 bytes of the path
        // make 14, and the space is still written but not counted.
        std::size_t limit;
        std::string line;
    } cases[] = {
        {"within the limit", "GET", "/menuprincipal.php", 2048, "GET /menuprincipal.php 200"},
        {"exactly the limit", "GET", "/abcdefghijk", 16, "GET /abcdefghijk 200"},
        {"one byte over", "GET", "/abcdefghijkl", 16, "GET /abcdefghijk 200 [1 more bytes of the request line left out]"},
        {"escapes are not split", "GET", "/\xff\xff\xff\xff", 10,
         "GET /\\xff 200 [3 more bytes of the request line left out]"},
        {"characters are not split", "GET", "/\u20AC\u20AC\u20AC", 10,
         "GET /\u20AC 200 [6 more bytes of the request line left out]"},
        {"a method over the limit", std::string(20, 'P'), "/x", 8,
         "PPPPPPPP  200 [14 more bytes of the request line left out]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(requestLineForLog(c.method, c.path, "200", c.limit), c.line);
    }
}

TEST(LogThrottleTest, AtMostSoManyLinesAMinuteAndThenHowManyWereLeftOut) {
    std::vector<std::string> written;
    LogThrottle throttle([&](std::string_view line) { written.emplace_back(line); }, 3, "the library");
    auto start = LogThrottle::Clock::now();
    for (int i = 0; i < 5; ++i) throttle("line " + std::to_string(i), start + std::chrono::seconds(i));
    throttle("later", start + std::chrono::seconds(61));
    throttle("again", start + std::chrono::seconds(62));
    EXPECT_EQ(written, (std::vector<std::string>{"line 0", "line 1", "line 2",
                                                 "2 more lines of the library were left out of the log", "later",
                                                 "again"}));
}

TEST(LogThrottleTest, LinesLeftOutAtTheEndAreCountedWhenItStops) {
    std::vector<std::string> written;
    {
        // The throttle lives in an inner block because its destructor writes the last count; the
        // vector is declared outside, so it is still there to receive it.
        LogThrottle throttle([&](std::string_view line) { written.emplace_back(line); }, 1, "the request log");
        for (int i = 0; i < 4; ++i) throttle("line " + std::to_string(i));
    }
    EXPECT_EQ(written, (std::vector<std::string>{"line 0", "3 more lines of the request log were left out of the log"}));
}

}  // namespace
}  // namespace server
