// The app's own files on the desktop: where it finds its layout, and the
// window's size and state kept between runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/data_folder.h"
#include "app/options.h"
#include "app/window_state.h"

namespace fs = std::filesystem;

namespace {

// Owns a fresh folder and deletes it with all it holds at the end of the scope, so one case never
// reads another's files.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp writes its suffix over the X's, so this must be a writable array and not a
        // string literal.
        char name[] = "/tmp/multiplos-desktop-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(path); }
    void write(const fs::path& relative, const std::string& text) const {
        // ofstream does not create missing folders. The unnamed stream below closes at the end of
        // its statement, so the text is in the file before the caller goes on.
        fs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative) << text;
    }
};

int modeOf(const fs::path& p) {
    struct stat info {};
    ::stat(p.c_str(), &info);
    // The mask drops the file type bits: 0100600 for a regular file becomes 0600.
    return int(info.st_mode & 0777);
}

}  // namespace

TEST(LayoutFolder, BesideTheExecutableFirstThenTheInstallPrefixThenTheSourceTree) {
    // The program's name and its bin folder are taken off, which leaves /opt/m, and
    // share/multiplos/layout is added. The other two paths pass through unchanged.
    EXPECT_EQ(app::layoutCandidates("/opt/m/bin/multiplos", "/usr/share/multiplos/layout", "/src/layout"),
              (std::vector<std::string>{"/opt/m/share/multiplos/layout", "/usr/share/multiplos/layout", "/src/layout"}));

    TempFolder t;
    auto unpacked = t.path / "root/usr/share/multiplos/layout";
    auto source = t.path / "src/layout";
    t.write("src/layout/library.xml", "<library/>");
    auto candidates = app::layoutCandidates((t.path / "root/usr/bin/multiplos").string(),
                                            (t.path / "prefix/share/multiplos/layout").string(), source.string());
    EXPECT_EQ(app::firstLayout(candidates), source.string()) << "only the source tree has a layout";
    // The candidates were worked out before this file existed. firstLayout looks at the disk on
    // each call, so the same list now gives another answer.
    t.write("root/usr/share/multiplos/layout/library.xml", "<library/>");
    EXPECT_EQ(app::firstLayout(candidates), unpacked.string()) << "the one beside the executable wins";
    EXPECT_EQ(app::firstLayout({"/nowhere/a", "/nowhere/b"}), "/nowhere/b") << "none: the last, for the message";
}

TEST(WindowStateFolder, FollowsTheBaseDirectoryRules) {
    // An unset, empty or relative xdg falls back to .config under home. With no home either, the
    // folder is the empty string, which writeWindowState refuses in the next test.
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/cfg", "/home/ana", "/cfg/multiplos"},
        {nullptr, "/home/ana", "/home/ana/.config/multiplos"},
        {"", "/home/ana", "/home/ana/.config/multiplos"},
        {"relative/cfg", "/home/ana", "/home/ana/.config/multiplos"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::configFolder(c.xdg, c.home), c.folder) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(WindowState, KeptBetweenRunsReadableByTheUserAlone) {
    TempFolder t;
    auto folder = (t.path / "config/multiplos").string();
    EXPECT_EQ(app::readWindowState(folder), app::WindowState{}) << "nothing kept yet: the stage's size";
    // Neither config nor multiplos exists yet, so the write has to create both levels.
    ASSERT_TRUE(app::writeWindowState(folder, {1600, 900, true}));
    EXPECT_EQ(app::readWindowState(folder), (app::WindowState{1600, 900, true}));
    // Under the common umask of 022 plain creation would give 0755 and 0644, so these modes have
    // to be asked for.
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(folder + "/window.json"), 0600);
    EXPECT_FALSE(app::writeWindowState("", {800, 480, false}));
}

TEST(WindowState, WhatCannotBeReadFallsBackFieldByField) {
    // A bad field costs only itself: with width "wide" and height 700 the result is 1024 by 700,
    // and a fullscreen of 1 is not a boolean, so it reads as false. Text that is not a JSON object
    // gives the defaults throughout.
    struct Case {
        const char* text;
        app::WindowState read;
    } cases[] = {
        {"", {}},
        {"not json", {}},
        {"[1024, 600]", {}},
        {R"({"width": 1280})", {1280, 600, false}},
        {R"({"width": "wide", "height": 700, "fullscreen": 1})", {1024, 700, false}},
        {R"({"width": -5, "height": 0, "fullscreen": true})", {1024, 600, true}},
        {R"({"width": 1e300, "height": 99999999999})", {}},
        {R"({"width": 800.5, "height": 480})", {1024, 480, false}},
    };
    for (const auto& c : cases) {
        TempFolder t;
        t.write("window.json", c.text);
        EXPECT_EQ(app::readWindowState(t.path.string()), c.read) << c.text;
    }
}

TEST(WindowState, ASizeLargerThanTheScreenIsClamped) {
    struct Case {
        // Width and height are limited separately, and fullscreen passes through. The lower limit
        // of 320 by 188 matches the stage's shape: 320 * 600 / 1024 = 187.5, rounded up.
        app::WindowState kept;
        int screenWidth, screenHeight;
        app::WindowState opened;
    } cases[] = {
        {{3000, 2000, false}, 1920, 1080, {1920, 1080, false}},
        {{1280, 720, true}, 1920, 1080, {1280, 720, true}},
        {{100, 50, false}, 1920, 1080, {320, 188, false}},
        {{3000, 2000, false}, 0, 0, {3000, 2000, false}},  // no screen known: as kept
    };
    for (const auto& c : cases) {
        auto opened = app::fitToScreen(c.kept, c.screenWidth, c.screenHeight);
        EXPECT_EQ(opened, c.opened) << c.kept.width << "x" << c.kept.height;
    }
}

TEST(Options, VersionAndHelp) {
    EXPECT_TRUE(app::parseOptions({"--version"}).options.version);
    const std::string help = app::usage();
    for (const char* option : {"--automation", "--seed", "--date", "--store-dir", "--platform-url", "--layout",
                               "--http-timeout", "--frames", "--frame-log", "--version", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
