/*
 * Checks how command-line words become options: parseOptions returns the options together with an
 * error text, which is empty on success and gives the reason on refusal.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using app::parseOptions;

TEST(Options, NoFlagsOpensTheWindow) {
    auto r = parseOptions({});
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(r.options.automation);
}

TEST(Options, EveryFlagIsRead) {
    // 2024 is a leap year, so 29 February exists; the refused list below has the same day in 2023.
    auto r = parseOptions({"--automation", "--seed", "42", "--date", "2024-02-29", "--store-dir", "/tmp/s",
                           "--platform-url", "http://127.0.0.1:8080", "--http-timeout", "2.5"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.automation);
    EXPECT_EQ(*r.options.seed, 42u);
    EXPECT_EQ(r.options.date->year, 2024);
    EXPECT_EQ(r.options.date->month, 2);
    EXPECT_EQ(r.options.date->day, 29);
    EXPECT_EQ(r.options.storeDir, "/tmp/s");
    EXPECT_EQ(r.options.platformUrl, "http://127.0.0.1:8080/") << "the base address ends in /";
    EXPECT_EQ(r.options.httpTimeout, 2.5);
}

TEST(Options, BadValuesAreRefusedWithAReason) {
    // Covers a missing value, values of the wrong form or range, an impossible month, a scheme
    // other than http, and an unknown flag.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"}, {"--seed", "-1"}, {"--seed", "x"}, {"--date", "2023-02-29"}, {"--date", "2026-13-01"},
        {"--date", "23-12-2026"}, {"--platform-url", "ftp://x"}, {"--frames", "0"}, {"--http-timeout", "-1"},
        {"--bogus"},
    };
    for (const auto& args : bad) EXPECT_FALSE(parseOptions(args).error.empty()) << args[0];
}
