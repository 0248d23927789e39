// `multiplos print` as a teacher types it: bad input gets a clear message
// and exit status 2 and leaves no file behind; a good one writes a PDF that
// prints sharp (fonts embedded) on the paper asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "print_run.h"
#include "printed_document.h"

namespace {

using namespace papertest;

// Runs a shell line and returns what it prints. The redirection is added at the end, so in a line
// of several commands it covers only the last. The exit status is dropped; a test that needs it
// must have the shell echo it. If popen fails the result is empty, which the searches in the tests
// then report.
std::string command(const std::string& line) {
    std::string out;
    if (FILE* pipe = ::popen((line + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

TEST(PrintCommand, BadInputIsNamedAndLeavesNoFile) {
    Folder folder;
    std::string out = folder.file("fichas.pdf");
    // Several cases sit just outside a limit: 0 and 201 around 1 to 200, 81 characters against 80,
    // and 18446744073709551616, which is one more than 64 bits hold. In "\xC3(" the first byte
    // opens a two-byte UTF-8 character and the bracket can't continue it. The text in says is any
    // part of the message, not all of it.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--out", out, "--exercises", "12"}, "--exercises: '12' is not an exercise"},
        {{"--out", out, "--exercises", "2,2"}, "exercise 2 is named twice"},
        {{"--out", out, "--sheets", "0"}, "--sheets needs a whole number from 1 to 200, not '0'"},
        {{"--out", out, "--sheets", "201"}, "from 1 to 200, not '201'"},
        {{"--out", out, "--sheets", "-3"}, "not '-3'"},
        {{"--out", out, "--sheets"}, "--sheets needs a value"},
        {{"--out", out, "--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--out", out, "--seed", "12a"}, "--seed needs a whole number"},
        {{"--out", out, "--key", "both"}, "--key needs separate, after-each, compact or none"},
        {{"--out", out, "--paper", "a3"}, "--paper needs a4 or letter"},
        {{"--out", out, "--title", std::string(81, 'x')}, "longer than 80 characters"},
        {{"--out", out, "--title", "\xC3("}, "not valid UTF-8"},
        {{"--out", out, "--colour"}, "unknown option '--colour'"},
        {{"--sheets", "2"}, "--out FILE.pdf is required"},
        {{"--out", folder.file("no/such/folder/fichas.pdf")}, "cannot write"},
        {{"--out", folder.path().string()}, "it is a folder"},
        {{"--out", out, "--layout", folder.file("nowhere")}, "the layout could not be read"},
    };
    for (const auto& c : cases) {
        auto run = print(c.args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The folder is shared by all the cases, so it must be empty again after each one; a file
        // left by one case would make the later ones fail as well.
        EXPECT_TRUE(folder.contents().empty()) << c.says;
    }
}

TEST(PrintCommand, AFailedPrintLeavesWhatWasThereAsItWas) {
    Folder folder;
    // A plain file used as a folder in the path makes the system answer ENOTDIR, whose text the
    // message must carry. It fails for root too, unlike a folder without write permission.
    std::string inFile = folder.file("ficheiro");
    std::ofstream(inFile) << "not a folder";
    auto run = print({"--out", inFile + "/fichas.pdf"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot write " + inFile + "/fichas.pdf: Not a directory"), std::string::npos) << run.err;
    EXPECT_EQ(folder.contents(), std::vector<std::string>{"ficheiro"});

    std::string old = folder.file("fichas.pdf");
    std::ofstream(old) << "last week's";
    // 500 is over the limit of 200, so the print is refused for its options while --out names a
    // file that exists; that file must not have been emptied first.
    EXPECT_EQ(print({"--out", old, "--sheets", "500"}).status, 2);
    std::ifstream kept(old);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "last week's");
}

TEST(PrintCommand, ThePdfEmbedsItsFontsAndHasThePagesAsked) {
    Folder folder;
    for (std::string paper : {"a4", "letter"}) {
        std::string pdf = folder.file(paper + ".pdf");
        auto run = print({"--out", pdf, "--seed", "3", "--paper", paper, "--key", "none"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("seed 3"), std::string::npos) << run.out;
        std::string fonts = command("pdffonts '" + pdf + "'");
        std::istringstream rows(fonts);
        std::string row;
        int listed = 0;
        // pdffonts writes a heading and a rule, then one font a row. Its "emb" and "sub" columns
        // stand side by side, so two "yes" in a row are looked for, with spaces around them to
        // keep clear of font names.
        for (int n = 0; std::getline(rows, row); ++n) {
            if (n < 2 || row.empty()) continue;  // the heading and its rule
            ++listed;
            EXPECT_NE(row.find(" yes yes "), std::string::npos) << "embedded as a subset: " << row;
        }
        // Without this the loop would pass on no rows at all, for instance when pdffonts is not
        // installed and only the shell's error came back.
        EXPECT_GT(listed, 0) << fonts;
        std::string info = command("pdfinfo '" + pdf + "'");
        // Sizes are in points, 72 to the inch: A4 is 210 mm * 72 / 25.4 = 595.276 wide, and letter
        // is 8.5 * 72 = 612.
        EXPECT_NE(info.find(paper == "a4" ? "595.276 x 841.89 pts (A4)" : "612 x 792 pts (letter)"), std::string::npos)
            << info;
        auto doc = readPrinted(pdf);
        EXPECT_TRUE(doc.keys.empty()) << "--key none prints no key";
        // No --sheets was given, so this also pins the default of one sheet.
        EXPECT_EQ(doc.sheets.size(), 1u);
    }
}

TEST(PrintCommand, WithoutASeedOneIsChosenAndPrinted) {
    Folder folder;
    std::string pdf = folder.file("fichas.pdf");
    auto run = print({"--out", pdf, "--exercises", "4", "--key", "none"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto doc = readPrinted(pdf);
    ASSERT_EQ(doc.sheets.size(), 1u);
    // The seed announced on the output is held against the one read from the paper's footer, since
    // no value is known beforehand. The newline closes the number: without it a footer seed of 12
    // would also match "seed 123".
    EXPECT_NE(run.out.find("seed " + std::to_string(doc.sheets[0].seed) + "\n"), std::string::npos) << run.out;
}

// The other tests call runPrint inside the test process; here the built program is started through
// the shell, so its own passing on of arguments, output and exit status is covered as well.
TEST(PrintCommand, TheExecutableItselfPrintsAndDescribesTheCommand) {
    std::string help = command(std::string(MULTIPLOS) + " print --help");
    EXPECT_NE(help.find("--exercises LIST"), std::string::npos) << help;
    Folder folder;
    std::string pdf = folder.file("fichas.pdf");
    std::string said = command(std::string(MULTIPLOS) + " print --out '" + pdf + "' --seed 11 --sheets 2 --key none");
    EXPECT_NE(said.find("2 sheets"), std::string::npos) << said;
    EXPECT_EQ(readPrinted(pdf).sheets.size(), 2u);
    // command() drops the exit status, so the shell prints it as text. The redirection reaches
    // only the echo, which is all that is searched.
    EXPECT_NE(command(std::string(MULTIPLOS) + " print --sheets 0; echo status $?").find("status 2"), std::string::npos);
}

}  // namespace
