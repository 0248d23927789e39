// The SQLite service on a disk of 2 MiB: its write-ahead log stays small
// while 2,000 reports come in (old request ids purged in between), it is
// emptied when the writes pause, and once the disk is full the service
// refuses reports with nothing stored and takes them again by itself when
// space returns.
//
// The disk is a tmpfs mounted in a private mount namespace (`unshare -m`,
// with a user namespace of its own when not run as root): the test runs
// itself again in one. Where the namespace or the mount is refused, it
// says so and skips.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "http_client.h"
#include "server/admin/demo_seed.h"
#include "server/http/http_server.h"
#include "server/service_parts.h"
#include "test_database.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* insideVariable = "VELKARIA_SMALL_DISK_INSIDE";

/// Runs `command` and gives its exit status and what it printed.
std::pair<int, std::string> runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::uintmax_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

/// True once `log` is empty (or gone), at the latest after 5 s.
bool logEmptied(const std::filesystem::path& log) {
    for (int i = 0; i < 500; ++i) {
        if (sizeOf(log) == 0) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

/// Fills what is left of the disk under `folder`; the filler's path.
std::filesystem::path fillDisk(const std::filesystem::path& folder) {
    std::filesystem::path filler = folder / "filler";
    FILE* file = std::fopen(filler.c_str(), "wb");
    std::string block(4096, 'x');
    while (file && std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
    }
    if (file) std::fclose(file);
    return filler;
}

class SmallDiskTest : public ::testing::Test {
protected:
    /// The service on SQLite in `folder`, with a short pause before the
    /// log is emptied.
    void startService(const std::filesystem::path& folder) {
        ServiceSettings settings;
        settings.database.dataFolder = folder;
        settings.databaseConnections = 2;
        settings.hashing = HashLimits::minimal();
        settings.hashWorkers = 1;
        settings.grouping.idleCheckpoint = 100ms;
        settings.now = [this] { return now_.load(); };
        parts_ = std::make_unique<ServiceParts>(settings);
        HttpServerOptions options;
        options.address = *ListenAddress::parse("127.0.0.1:0");
        options.threads = 2;
        http_ = std::make_unique<HttpServer>(options, [this](const HttpRequest& request, Respond respond) {
            parts_->service.handle(request, std::move(respond));
        });
    }

    void TearDown() override {
        http_.reset();
        parts_.reset();
    }

    Reply post(const std::string& script, const wire::FormFields& fields) {
        return client_.post(http_->url() + script + "?noCache=1", fields);
    }

    Reply report(const std::string& token, int id) {
        char rid[33];
        std::snprintf(rid, sizeof rid, "%032x", id);
        return post("appsinfophp.php", {{"action", "insere"}, {"user", "ana.silva"}, {"gr", "28"}, {"app", "28"},
                                        {"freq", "0"}, {"nc", "1"}, {"nt", "1"}, {"token", token}, {"rid", rid},
                                        {"probl", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}});
    }

    std::string answers(const std::string& token) {
        return post("appsinfophp.php",
                    {{"action", "devolveD"}, {"user", "ana.silva"}, {"gr", "28"}, {"app", "28"}, {"token", token}})["dbt"];
    }

    std::atomic<std::int64_t> now_{1760000000};
    std::unique_ptr<ServiceParts> parts_;
    std::unique_ptr<HttpServer> http_;
    HttpClient client_{10};
};

TEST_F(SmallDiskTest, TheWriteAheadLogStaysSmallAndAFullDiskIsRecoveredFrom) {
    if (!std::getenv(insideVariable)) {
        char self[4096];
        ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(length, 0);
        self[length] = '\0';
        const char* unshare = geteuid() == 0 ? "unshare -m --propagation private" : "unshare -Urm";
        auto [status, output] = runCommand(std::string("env ") + insideVariable + "=1 " + unshare + " " + self +
                                           " --gtest_filter=SmallDiskTest.*");
        if (output.find("[  SKIPPED ]") != std::string::npos || output.find("[==========]") == std::string::npos) {
            GTEST_SKIP() << "no private mount namespace with a tmpfs here: " << output;
        }
        EXPECT_EQ(status, 0) << output;
        return;
    }

    TempFolder folder;
    if (mount("tmpfs", folder.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m,mode=0700") != 0) {
        GTEST_SKIP() << "mounting a tmpfs is refused here: " << std::strerror(errno);
    }
    startService(folder.path());
    seedDemo(parts_->storage, "26");
    NewPupil pupil;
    pupil.userName = "ana.silva";
    pupil.fullName = "Ana Maria Silva";
    pupil.passwordHash = parts_->passwords.hash("segredo1");
    pupil.schoolCode = "VELKARIA";
    pupil.classLabel = "5A-26";
    pupil.createdAt = now_;
    ASSERT_EQ(parts_->storage.addPupil(pupil), RegisterResult::Registered);
    std::string token = post("newSamdVelkar.php", {{"action", "dpassword"}, {"usern", "ana.silva"}, {"passw", "segredo1"}})["token"];
    ASSERT_FALSE(token.empty());

    const std::filesystem::path log = folder.path() / "platform.sqlite3-wal";
    constexpr int reports = 2000;
    std::uintmax_t largestLog = 0;
    int refused = 0;
    for (int id = 1; id <= reports; ++id) {
        if (report(token, id)["erro"] != "0") ++refused;
        largestLog = std::max(largestLog, sizeOf(log));
        if (id % 250 == 0) {
            // A day later: the ids of the reports before are old and go.
            now_ += 24 * 3600;
            parts_->storage.purgeRequestIds(now_ - 3600);
        }
    }
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(answers(token), std::to_string(reports));
    EXPECT_LT(largestLog, 1536u * 1024) << "the log stays well within the disk";

    EXPECT_TRUE(logEmptied(log)) << "the log is emptied once the writes pause; it holds " << sizeOf(log) << " bytes";

    std::filesystem::path filler = fillDisk(folder.path());
    Reply full = report(token, reports + 1);
    EXPECT_EQ(full.status, 503) << full.body;
    EXPECT_EQ(answers(token), std::to_string(reports)) << "nothing of the refused report was stored";

    std::filesystem::remove(filler);
    EXPECT_EQ(report(token, reports + 1)["erro"], "0") << "taken again once there is room";
    EXPECT_EQ(report(token, reports + 1)["erro"], "0");
    EXPECT_EQ(answers(token), std::to_string(reports + 1)) << "and counted once";

    // Stopped while the disk is full, it starts again once there is room,
    // takes the report it refused and leaves no log behind.
    filler = fillDisk(folder.path());
    EXPECT_EQ(report(token, reports + 2).status, 503);
    http_.reset();
    parts_.reset();
    std::filesystem::remove(filler);
    startService(folder.path());
    EXPECT_EQ(report(token, reports + 2)["erro"], "0");
    EXPECT_EQ(answers(token), std::to_string(reports + 2));
    EXPECT_TRUE(logEmptied(log)) << "the log holds " << sizeOf(log) << " bytes after the restart";

    http_.reset();
    parts_.reset();
    umount(folder.path().c_str());
}

}  // namespace
}  // namespace server::testing
