/*
 * Checks how the platform's address is found in settings files, from the inside out: the rule for
 * one address, the reading of one JSON text, the walk through a list of files on disk, and the
 * order of that list. A file yields an address, nothing, or a problem; the first address wins, and
 * each problem met before it costs one line on the error stream. The tests on disk each get their
 * own temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings_file.h"

namespace fs = std::filesystem;

namespace app {
namespace {

// An accepted address comes back ending in a slash, added when missing: ".../plataforma" becomes
// ".../plataforma/". Another scheme, a missing host, a space or a line break refuses the whole
// text; nothing is trimmed to make it fit.
TEST(PlatformAddress, TakesHttpAndHttpsAddressesEndingInASlash) {
    struct Case {
        std::string text;
        std::optional<std::string> address;
    };
    for (const Case& c : std::vector<Case>{
             {"http://127.0.0.1:8765/", "http://127.0.0.1:8765/"},
             {"https://velkaria.escola.pt", "https://velkaria.escola.pt/"},
             {"http://[::1]:8765/plataforma", "http://[::1]:8765/plataforma/"},
             {"ftp://velkaria.escola.pt/", std::nullopt},
             {"velkaria.escola.pt", std::nullopt},
             {"http://", std::nullopt},
             {"https:///caminho", std::nullopt},
             {"http://velkaria escola/", std::nullopt},
             {"http://velkaria.escola.pt/\n", std::nullopt},
             {"", std::nullopt},
         }) {
        EXPECT_EQ(platformAddress(c.text), c.address) << c.text;
    }
}

// No address and no problem together mean a JSON object without the key, which is allowed. A key
// that holds null is not treated as absent: it is reported as a wrong type.
TEST(SettingsText, NamesThePlatformOrSaysWhatIsWrong) {
    struct Case {
        std::string text;
        std::optional<std::string> url;
        std::string problem;  ///< a part of the problem; empty: none
    };
    for (const Case& c : std::vector<Case>{
             {R"({"platformUrl": "http://10.0.0.5:8765"})", "http://10.0.0.5:8765/", ""},
             {R"({"platformUrl": "https://p.escola.pt/", "tema": "claro"})", "https://p.escola.pt/", ""},
             {R"({})", std::nullopt, ""},
             {R"({"outra": 1})", std::nullopt, ""},
             {"{\n  \"platformUrl\": \"http://x/\",\n  oops\n}", std::nullopt, "not valid JSON (line 3, column 3)"},
             {"", std::nullopt, "not valid JSON"},
             {"\xef\xbb\xbf{", std::nullopt, "not valid JSON"},
             {R"(["http://x/"])", std::nullopt, "not a JSON object"},
             {R"("http://x/")", std::nullopt, "not a JSON object"},
             {R"({"platformUrl": 8765})", std::nullopt, "\"platformUrl\" is not a text"},
             {R"({"platformUrl": null})", std::nullopt, "\"platformUrl\" is not a text"},
             {R"({"platformUrl": ["http://x/"]})", std::nullopt, "\"platformUrl\" is not a text"},
             {R"({"platformUrl": "file:///etc/passwd"})", std::nullopt, "not an http:// or https:// address"},
         }) {
        SettingsRead read = readSettingsText(c.text);
        EXPECT_EQ(read.platformUrl, c.url) << c.text;
        if (c.problem.empty()) EXPECT_EQ(read.problem, "") << c.text;
        else EXPECT_NE(read.problem.find(c.problem), std::string::npos) << c.text << " → " << read.problem;
        EXPECT_EQ(read.problem.find('\n'), std::string::npos) << "a problem is told on one line";
    }
}

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the six X's, so it needs a writable string; dir_
        // is taken from it only once the folder exists.
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Makes the missing folders and replaces an earlier file of the same name. The stream is a
    // temporary, closed at the end of its statement, so the text is written out before the path is
    // returned.
    std::string write(const std::string& name, const std::string& text) {
        fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(SettingsFiles, TheFirstFileThatNamesThePlatformWins) {
    std::string user = write("user/settings.json", R"({"platformUrl": "http://user.escola.pt/"})");
    std::string system = write("etc/settings.json", R"({"platformUrl": "http://system.escola.pt/"})");
    // One stream serves all three calls, so the check at the end covers each of them.
    std::ostringstream err;
    EXPECT_EQ(platformUrlFromFiles({user, system}, err), "http://user.escola.pt/");
    EXPECT_EQ(platformUrlFromFiles({(dir_ / "nowhere/settings.json").string(), system}, err),
              "http://system.escola.pt/");
    EXPECT_EQ(platformUrlFromFiles({(dir_ / "nowhere/settings.json").string()}, err), std::nullopt);
    EXPECT_EQ(err.str(), "") << "a missing file is passed over in silence";
}

TEST_F(SettingsFiles, AFileThatDoesNotNameThePlatformHandsOverInSilence) {
    std::string user = write("user/settings.json", R"({"tema": "escuro"})");
    std::string system = write("etc/settings.json", R"({"platformUrl": "http://system.escola.pt/"})");
    std::ostringstream err;
    EXPECT_EQ(platformUrlFromFiles({user, system}, err), "http://system.escola.pt/");
    EXPECT_EQ(err.str(), "");
}

TEST_F(SettingsFiles, ABrokenFileGetsOneLineNamingItAndTheNextIsUsed) {
    struct Case {
        std::string text;
        std::string said;
    };
    std::string system = write("etc/settings.json", R"({"platformUrl": "http://system.escola.pt/"})");
    // The last text is 71680 spaces, which is not valid JSON either; expecting the complaint about
    // size means that the size is judged before the content.
    for (const Case& c : std::vector<Case>{
             {"{\"platformUrl\": \"http://a/\"", "not valid JSON"},
             {R"({"platformUrl": true})", "is not a text"},
             {R"({"platformUrl": "escola.pt"})", "not an http:// or https:// address"},
             {std::string(70 * 1024, ' '), "larger than a settings file"},
         }) {
        std::string user = write("user/settings.json", c.text);
        std::ostringstream err;
        EXPECT_EQ(platformUrlFromFiles({user, system}, err), "http://system.escola.pt/") << c.text.substr(0, 40);
        // The expected line borrows its problem from readSettingsFile and so would agree with any
        // wording; the check after it ties the wording to this case.
        EXPECT_EQ(err.str(), "multiplos: " + user + ": " + readSettingsFile(user).problem + "; skipped\n");
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    }
}

TEST_F(SettingsFiles, AFolderOrAnUnreadableFileIsNamedAndPassedOver) {
    fs::create_directories(dir_ / "user/settings.json");
    std::string folder = (dir_ / "user/settings.json").string();
    std::ostringstream err;
    EXPECT_EQ(platformUrlFromFiles({folder}, err), std::nullopt);
    EXPECT_EQ(err.str(), "multiplos: " + folder + ": not a file; skipped\n");

    // The skip returns from the test, so it stands after the folder's checks, which hold for root
    // too.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 0000 all the same";
    // Mode 0 takes the right to read from the file's owner as well. TearDown can still delete the
    // file, because that depends on the rights of its folder.
    std::string locked = write("locked/settings.json", R"({"platformUrl": "http://x/"})");
    ::chmod(locked.c_str(), 0);
    std::ostringstream lockedErr;
    EXPECT_EQ(platformUrlFromFiles({locked}, lockedErr), std::nullopt);
    EXPECT_NE(lockedErr.str().find("cannot be read (Permission denied)"), std::string::npos) << lockedErr.str();
}

// The first argument is a folder, to which settings.json is appended; the second is a whole path.
// An empty folder must give no entry, rather than a settings.json at the root of the disk.
TEST(SettingsFileNames, TheUsersFileComesBeforeTheComputersAndEmptyPlacesAreLeftOut) {
    EXPECT_EQ(settingsFiles("/home/ana/.config/multiplos", "/etc/multiplos/settings.json"),
              (std::vector<std::string>{"/home/ana/.config/multiplos/settings.json", "/etc/multiplos/settings.json"}));
    EXPECT_EQ(settingsFiles("", "/etc/multiplos/settings.json"),
              (std::vector<std::string>{"/etc/multiplos/settings.json"}));
}

}  // namespace
}  // namespace app
