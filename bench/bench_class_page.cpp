// The teachers' class page in a database of 100,000 pupils: 250 teachers,
// each of a school of their own, with ten classes of forty pupils, every pupil with this
// app's counters and flags and one in four with a second app's. Measures,
// in the service's own process, the class report alone (the storage's
// three queries), the whole class page as the service answers it (session,
// queries, sorting, HTML), the same sorted by name, its CSV, and a
// teacher's list of classes. The target: under 50 ms for the class page.
//
//   bench_class_page [--folder DIR] [Google Benchmark's options]
//
// The database is made afresh in DIR (default /var/tmp), on disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "server/rules/school_year.h"
#include "server/rules/tokens.h"
#include "server/service_parts.h"
#include "server/storage/sqlite/sqlite_connection.h"
#include "server/storage/sqlite/sqlite_storage.h"
#include "server/teacher/cookies.h"

namespace {

constexpr int teachers = 250;
constexpr int classesPerTeacher = 10;
constexpr int pupilsPerClass = 40;
constexpr const char* sessionId = "0123456789abcdef0123456789abcdef";

std::filesystem::path folderParent = "/var/tmp";

struct Platform {
    std::filesystem::path folder;
    std::unique_ptr<server::ServiceParts> parts;
    std::int64_t classId = 0;

    Platform() {
        std::string pattern = (folderParent / "velkaria-class-page-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        fill();
        server::ServiceSettings settings;
        settings.database.dataFolder = folder;
        settings.databaseConnections = 4;
        settings.hashing = server::HashLimits::minimal();
        settings.now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
        parts = std::make_unique<server::ServiceParts>(settings);
        auto now = settings.now();
        auto teacher = parts->storage.findTeacherAccount("prof1");
        parts->storage.addTeacherSession(teacher->id, server::hashToken(sessionId), now, now + 8 * 3600, now - 1800);
        // A class in the middle of the file, of the first teacher.
        classId = parts->storage.classOverviews(teacher->id, 0).at(classesPerTeacher / 2).id;
    }

    ~Platform() {
        parts.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// The whole school in one transaction, straight into the tables.
    void fill() {
        { server::SqliteStorage schema(folder, 1); }
        server::sqlite::Connection db(folder / server::SqliteStorage::fileName);
        db.exec("BEGIN IMMEDIATE");
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::string year = server::schoolYearCode(local.tm_year + 1900, local.tm_mon + 1);
        std::mt19937 random(18);
        int pupil = 0;
        for (int t = 1; t <= teachers; ++t) {
            std::string code = "prof" + std::to_string(t);
            db.query("INSERT INTO schools (code, name) VALUES (?1, 'Escola Básica')").bind(1, "EB" + code).run();
            db.query("INSERT INTO teachers (code, name, school_id) VALUES (?1, 'Professor', ?2)")
                .bind(1, code)
                .bind(2, static_cast<std::int64_t>(t))
                .run();
            for (int c = 0; c < classesPerTeacher; ++c) {
                db.query("INSERT INTO classes (school_id, teacher_id, code, year_code) VALUES (?1, ?1, ?2, ?3)")
                    .bind(1, static_cast<std::int64_t>(t))
                    .bind(2, std::to_string(5 + c % 2) + static_cast<char>('A' + c / 2))
                    .bind(3, year)
                    .run();
                std::int64_t classRow = (t - 1) * classesPerTeacher + c + 1;
                for (int n = 1; n <= pupilsPerClass; ++n) {
                    ++pupil;
                    std::string user = "aluno." + std::to_string(pupil);
                    db.query("INSERT INTO pupils (user_name, full_name, password_hash, school_id, class_id, teacher_id,"
                             " class_number, created_at, name_key) VALUES (?1, ?2, 'h', ?4, ?3, ?4, ?5, 0, ?1)")
                        .bind(1, user)
                        .bind(2, "Aluno Número " + std::to_string(pupilsPerClass - n) + " da Conceição")
                        .bind(3, classRow)
                        .bind(4, static_cast<std::int64_t>(t))
                        .bind(5, static_cast<std::int64_t>(n))
                        .run();
                    std::string flags;
                    for (int q = 0; q < 30; ++q) flags += std::string(q ? "," : "") + (random() % 2 ? "1" : "0");
                    std::int64_t answers = 1 + random() % 300;
                    for (int app : {28, 7}) {
                        if (app == 7 && pupil % 4) continue;
                        db.query("INSERT INTO progress (pupil_id, grp, app, right_answers, answers, runs, flags,"
                                 " updated_at, first_report_at) VALUES (?1, ?2, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
                            .bind(1, static_cast<std::int64_t>(pupil))
                            .bind(2, static_cast<std::int64_t>(app))
                            .bind(3, static_cast<std::int64_t>(random() % (answers + 1)))
                            .bind(4, answers)
                            .bind(5, static_cast<std::int64_t>(1 + random() % 20))
                            .bind(6, flags)
                            .bind(7, static_cast<std::int64_t>(now - random() % (90 * 24 * 3600)))
                            .bind(8, static_cast<std::int64_t>(now - 100 * 24 * 3600))
                            .run();
                    }
                }
            }
        }
        db.exec("COMMIT");
        db.exec("ANALYZE");
    }

    server::HttpResponse get(const std::string& path, std::map<std::string, std::string> query = {}) const {
        server::HttpRequest request;
        request.method = "GET";
        request.path = path;
        request.query = std::move(query);
        request.host = "127.0.0.1:8765";
        request.clientAddress = "127.0.0.1";
        request.cookie = std::string(server::sessionCookieName) + "=" + sessionId;
        return parts->service.handle(request);
    }
};

Platform& platform() {
    static Platform made;
    return made;
}

void describe(benchmark::State& state) {
    state.counters["pupils in class"] = pupilsPerClass;
    state.counters["pupils in database"] = teachers * classesPerTeacher * pupilsPerClass;
}

void BM_ClassReportQueries(benchmark::State& state) {
    Platform& p = platform();
    std::int64_t teacher = p.parts->storage.findTeacherAccount("prof1")->id;
    for (auto _ : state) {
        auto report = p.parts->storage.classReport(teacher, p.classId);
        if (!report || report->pupils.size() != pupilsPerClass) state.SkipWithError("wrong class report");
        benchmark::DoNotOptimize(report);
    }
    describe(state);
}

void classPage(benchmark::State& state, const std::string& suffix, std::map<std::string, std::string> query) {
    Platform& p = platform();
    std::string path = "/professor/turmas/" + std::to_string(p.classId) + suffix;
    std::size_t bytes = 0;
    for (auto _ : state) {
        server::HttpResponse response = p.get(path, query);
        if (response.status != 200) state.SkipWithError(("status " + std::to_string(response.status)).c_str());
        bytes = response.body.size();
        benchmark::DoNotOptimize(response);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    describe(state);
}

void BM_ClassPage(benchmark::State& state) { classPage(state, "", {}); }
void BM_ClassPageSortedByName(benchmark::State& state) {
    classPage(state, "", {{"ordem", "nome"}, {"sentido", "desc"}});
}
void BM_ClassCsv(benchmark::State& state) { classPage(state, "/alunos.csv", {}); }

void BM_ClassesPage(benchmark::State& state) {
    Platform& p = platform();
    for (auto _ : state) {
        server::HttpResponse response = p.get("/professor/turmas");
        if (response.status != 200) state.SkipWithError("the classes page failed");
        benchmark::DoNotOptimize(response);
    }
    describe(state);
}

BENCHMARK(BM_ClassReportQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassPageSortedByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassesPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // --folder DIR is ours; the rest is Google Benchmark's.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
            folderParent = argv[++i];
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
