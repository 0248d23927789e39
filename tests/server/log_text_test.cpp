// What a client's text becomes in the log: one line, no terminal escapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/http/log_text.h"
#include "server/http/log_throttle.h"

namespace server {
namespace {

TEST(LogTextTest, ControlCharactersAndBrokenBytesAreWrittenAsEscapes) {
    struct Case {
        std::string text;
        std::string line;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(escapedForLog(c.text), c.line);
        EXPECT_EQ(logValue(c.text), c.value);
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

}  // namespace
}  // namespace server
