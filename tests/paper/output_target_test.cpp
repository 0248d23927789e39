// Where `multiplos print --out` writes: only ever a regular file. Devices
// and FIFOs are made in the test's own folder, never the system's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "paper/output_target.h"
#include "print_run.h"

namespace {

using namespace papertest;
namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so isPdf answers false for a missing file
// instead of failing.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool isPdf(const std::string& path) { return contentsOf(path).rfind("%PDF-", 0) == 0; }

// Follows links, so for a link it gives the bits of the file it names. The mask drops the file
// type from st_mode and keeps the permission, set-id and sticky bits. A failed stat leaves the
// zeroed struct, hence 0.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

/// Nothing in the folder that a print would have left: no temporary.
bool noTemporary(const Folder& folder) {
    for (const auto& name : folder.contents())
        if (name.find(".tmp-") != std::string::npos) return false;
    return true;
}

TEST(PrintOutput, OnlyARegularFileIsWrittenAndWhatIsRefusedStaysAsItWas) {
    Folder folder;
    std::string fifo = folder.file("fila"), device = folder.file("nulo"), dir = folder.file("pasta");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Device 1,3 is the null device on Linux. When mknod is refused nothing stands at that path,
    // and the loop below skips the case.
    bool devices = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // needs the right to make nodes
    fs::create_directory(dir);
    fs::create_symlink(fifo, folder.file("para-fila"));
    // A symlink may be made to a name that doesn't exist; this one must be refused, not followed
    // to create "nada".
    fs::create_symlink(folder.file("nada"), folder.file("para-nada"));
    struct Case {
        std::string out;
        const char* says;
        fs::file_type stays;
    } cases[] = {
        {fifo, "it is not a regular file", fs::file_type::fifo},
        {device, "it is not a regular file", fs::file_type::character},
        {dir, "it is a folder", fs::file_type::directory},
        {folder.file("para-fila"), "it is not a regular file", fs::file_type::symlink},
        {folder.file("para-nada"), "it is a link to nothing", fs::file_type::symlink},
    };
    for (const auto& c : cases) {
        if (c.stays == fs::file_type::character && !devices) continue;
        SCOPED_TRACE(c.out);
        // The print runs inside the test process, and opening a FIFO for writing blocks until
        // someone reads it. A print that opened "fila" before checking its type would hang here
        // rather than fail.
        auto run = print({"--out", c.out, "--seed", "1", "--exercises", "3"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("cannot write " + c.out + ": " + c.says), std::string::npos) << run.err;
        // symlink_status looks at the link itself. With status, "para-fila" would report a FIFO
        // and "para-nada" not found, and a replaced link could go unnoticed.
        EXPECT_EQ(fs::symlink_status(c.out).type(), c.stays);
        EXPECT_TRUE(noTemporary(folder));
    }
}

TEST(PrintOutput, ALinkIsFollowedAndAnExistingFileKeepsItsPermissionBits) {
    Folder folder;
    fs::create_directory(folder.file("turma"));
    std::string target = folder.file("turma/fichas.pdf"), link = folder.file("fichas.pdf");
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // mode is changed and the print runs.
    std::ofstream(target) << "last week's";
    ::chmod(target.c_str(), 0640);
    // The link's text is relative, so it counts from the folder the link stands in, not from the
    // working directory of the test.
    fs::create_symlink("turma/fichas.pdf", link);

    auto run = print({"--out", link, "--seed", "1", "--exercises", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_TRUE(isPdf(target)) << "the file it names is replaced";
    // 0640 differs from what a new file usually gets, so a replacement that didn't take over the
    // old file's bits would show.
    EXPECT_EQ(modeOf(target), 0640u);

    // A read-only file: refused unless the user may write it anyway (root).
    ::chmod(target.c_str(), 0444);
    run = print({"--out", target, "--seed", "2", "--exercises", "3"});
    // Root's writes ignore the permission bits, so the expected result depends on who runs the
    // tests. Where the write goes through, the new file must still end as 0444.
    if (::geteuid() == 0) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(modeOf(target), 0444u);
    } else {
        EXPECT_EQ(run.status, 2);
    }
    EXPECT_TRUE(noTemporary(folder));
}

TEST(PrintOutput, ANameAsLongAsTheFileSystemTakesIsWritten) {
    Folder folder;
    // Usual Linux file systems take names of up to 255 bytes. A temporary named after the output
    // plus an ending like ".tmp-aaaaaa" (11 characters) would need 261, so the temporary can't be
    // built from this name.
    std::string name = std::string(246, 'f') + ".pdf";  // 250 characters
    auto run = print({"--out", folder.file(name), "--seed", "1", "--exercises", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.contents(), std::vector<std::string>{name});
}

TEST(PrintOutput, AnEarlierPrintsStaleTemporaryGoesAndAYoungOneStays) {
    Folder folder;
    std::string stale = folder.file(std::string(paper::printTemporaryName) + ".tmp-aaaaaa");
    std::string young = folder.file(std::string(paper::printTemporaryName) + ".tmp-bbbbbb");
    std::string other = folder.file("notas.txt.tmp-cccccc");  // not a print's
    for (const auto& f : {stale, young, other}) std::ofstream(f) << "x";
    // Only "stale" and "other" are set back two hours; "young" keeps the present time, as the
    // temporary of a print still running would. The test pins no exact age limit, only that two
    // hours is past it and a new file is not.
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    fs::last_write_time(stale, old);
    // Made as old as the stale one, so only its name can be what spares it.
    fs::last_write_time(other, old);
    ASSERT_EQ(print({"--out", folder.file("fichas.pdf"), "--seed", "1", "--exercises", "3"}).status, 0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(other));
}

TEST(PrintOutput, AKilledPrintLeavesNoTemporaryAndNoFile) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Folder folder;
        std::string out = folder.file("turma.pdf");
        // A child process is needed because the signal must end the real executable, not the test
        // runner. The child goes straight to execl; if that fails, _exit ends it without running
        // the test program's exit handlers or the rest of the loop.
        pid_t child = ::fork();
        // Must stop the test on failure: with child at -1 the kill below would signal every
        // process the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl(MULTIPLOS, MULTIPLOS, "print", "--out", out.c_str(), "--sheets", "200", "--seed", "4",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until the print is under way (its temporary is there), then end it.
        bool started = false;
        // Polls for at most 2000 times 5 ms, about 10 seconds. The 200 sheets, the most a print
        // takes, keep the child busy long enough to be caught with its temporary in place.
        for (int i = 0; i < 2000 && !started; ++i) {
            started = !noTemporary(folder);
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(started);
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must die of the signal itself. A print that cleaned up and then called exit,
        // even with a failing status, would not satisfy WIFSIGNALED.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        auto left = folder.contents();
        // Stricter than noTemporary: a half-written turma.pdf would fail here too.
        EXPECT_TRUE(left.empty()) << left.size() << " left, the first " << (left.empty() ? "" : left.front());
    }
}

}  // namespace
