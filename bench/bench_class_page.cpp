// The teachers' pages in a database of 100,000 pupils: 250 teachers, each
// of a school of their own, with ten classes of forty pupils, every pupil
// with this app's counters and flags and 200 answers in the answers table
// (the thirty questions of level 3 once each, the rest level 1's exercise
// types), spread over the last 90 days of the current school year, and one
// in four with a second app's counters. Measures, in the service's own
// process, the class report alone (the storage's three queries), the
// class's answers alone, the whole class page as the service answers it
// (session, queries, figures, HTML), the same sorted by name, its CSV, a
// teacher's list of classes, a pupil's answers alone and a pupil's page.
// The target: under 50 ms for the class page and for the pupil page.
//
//   bench_class_page [--folder DIR] [--postgres | --database CONNINFO] [--answers N] [Google Benchmark's options]
//
// SQLite by default, made afresh in DIR (default /var/tmp), on disk.
// --postgres: a PostgreSQL server of the benchmark's own in DIR, filled,
// measured and removed. --database CONNINFO: that PostgreSQL database
// (or a schema of it, through the connection string's search_path), filled
// the first time, when it holds no table yet, and used as it is by every
// later run that asks for the same number of answers: it is built once. The
// build's time and the database's size are printed before the figures.
// --answers sets the answers per pupil (default 200).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "server/rules/school_year.h"
#include "server/rules/tokens.h"
#include "server/service_parts.h"
#include "server/storage/postgres/postgres_connection.h"
#include "server/storage/sqlite/sqlite_connection.h"
#include "server/storage/sqlite/sqlite_storage.h"
#include "server/teacher/cookies.h"
#include "support/throwaway_postgres.h"

namespace {

constexpr int teachers = 250;
constexpr int classesPerTeacher = 10;
constexpr int pupilsPerClass = 40;
constexpr int pupilsInAll = teachers * classesPerTeacher * pupilsPerClass;
/// The teacher's session of this run (a kept database has earlier runs' too).
const std::string sessionId = server::newToken();

struct Options {
    std::filesystem::path folder = "/var/tmp";
    bool ownPostgres = false;
    std::string database;  ///< a PostgreSQL database to build in once and keep
    int answers = 200;
};
Options options;

using Value = std::variant<std::int64_t, std::string>;
/// Runs one statement of the build, parameters $1, $2, ... as given.
using Run = std::function<void(const std::string& sql, const std::vector<Value>& values)>;

/// A pseudo-random whole number of a key, the same in SQLite and
/// PostgreSQL (64-bit arithmetic, keys below 10^9): h(k) in SQL.
std::string h(const std::string& key) { return "((" + key + ") * 2654435761 % 4294967296)"; }

/// The whole country's schools, by statements both databases run alike:
/// counting rows up with a recursive CTE, pseudo-random values from h().
void build(const Run& run, const std::string& yearCode, std::int64_t year, std::int64_t now, int answers) {
    const std::string count = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $1) ";
    run(count + "INSERT INTO schools (code, name) SELECT 'EBprof' || x, 'Escola Básica' FROM n", {teachers});
    run("INSERT INTO teachers (code, name, school_id) SELECT 'prof' || substr(code, 7), 'Professor', id FROM schools",
        {});
    run(count + "INSERT INTO classes (school_id, teacher_id, code, year_code)"
                " SELECT t.school_id, t.id, CAST(5 + (x - 1) % 2 AS TEXT) || substr('ABCDE', 1 + (x - 1) / 2, 1), $2"
                " FROM teachers t, n ORDER BY t.id, x",
        {classesPerTeacher, yearCode});
    run(count + "INSERT INTO pupils (user_name, full_name, password_hash, school_id, class_id, teacher_id,"
                " class_number, created_at, name_key)"
                " SELECT 'aluno.' || c.id || '.' || x, 'Aluno Número ' || ($1 - x) || ' da Conceição', 'h',"
                " c.school_id, c.id, c.teacher_id, x, 0, 'aluno.' || c.id || '.' || x FROM classes c, n"
                " ORDER BY c.id, x",
        {pupilsPerClass});
    std::string allAnswered = "1";
    for (int q = 1; q < 30; ++q) allAnswered += ",1";
    run("INSERT INTO progress (pupil_id, grp, app, right_answers, answers, runs, flags, updated_at, first_report_at)"
        " SELECT id, 28, 28, $1 * 7 / 10, $1, 1 + " + h("id") + " % 20, $2, $3 - " + h("id + 1") + " % 86400,"
        " $3 - 90 * 86400 FROM pupils",
        {answers, allAnswered, now});
    run("INSERT INTO progress (pupil_id, grp, app, right_answers, answers, runs, flags, updated_at, first_report_at)"
        " SELECT id, 7, 7, 3, 5, 1, $1, $2, $2 FROM pupils WHERE id % 4 = 0",
        {allAnswered.substr(0, 5), now});
    // The answers, a tenth of the pupils at a time: the thirty questions
    // once each, then level 1's types, answered over the last 90 days.
    for (int part = 0; part < 10; ++part) {
        std::int64_t first = std::int64_t{part} * pupilsInAll / 10 + 1, last = std::int64_t{part + 1} * pupilsInAll / 10;
        std::string key = "p.id * 1000 + x";
        run(count + "INSERT INTO answers (school_year, pupil_id, grp, app, item, is_right, answered_at, arrived_at)"
                    " SELECT $2, p.id, 28, 28,"
                    " CASE WHEN x <= 30 THEN 'n3-' || x ELSE 'n1-' || (1 + " + h(key + " + 2") + " % 11) END,"
                    " CASE WHEN " + h(key + " + 1") + " % 10 < 7 THEN 1 ELSE 0 END,"
                    " $3 - " + h(key) + " % 7776000, $3 - " + h(key) + " % 7776000"
                    " FROM pupils p, n WHERE p.id BETWEEN $4 AND $5",
            {answers, year, now, first, last});
        std::fprintf(stderr, "\r  answers of %lld pupils of %d", static_cast<long long>(last), pupilsInAll);
    }
    std::fprintf(stderr, "\n");
}

/// Marks a database as this benchmark's, built with `answers` a pupil at `now`.
constexpr const char* markSql = "CREATE TABLE bench_class_page (answers integer NOT NULL, built_at bigint NOT NULL)";

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Platform {
    std::filesystem::path folder;
    std::unique_ptr<bench::ThrowawayPostgres> ownServer;
    server::ServiceSettings settings;
    std::unique_ptr<server::ServiceParts> parts;
    std::int64_t classId = 0;
    std::int64_t pupilId = 0;

    Platform() {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::string yearCode = server::schoolYearCode(local.tm_year + 1900, local.tm_mon + 1);
        std::int64_t year = server::schoolYearOf(now);
        settings.databaseConnections = 4;
        settings.hashing = server::HashLimits::minimal();
        settings.now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };

        if (options.ownPostgres || !options.database.empty()) {
            if (options.ownPostgres) ownServer = std::make_unique<bench::ThrowawayPostgres>(options.folder, false);
            settings.database.postgres = options.ownPostgres ? ownServer->conninfo() : options.database;
            buildPostgres(yearCode, year, now);
        } else {
            std::string pattern = (options.folder / "velkaria-class-page-XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
            folder = pattern;
            settings.database.dataFolder = folder;
            buildSqlite(yearCode, year, now);
        }
        parts = std::make_unique<server::ServiceParts>(settings);
        auto teacher = parts->storage.findTeacherAccount("prof1");
        parts->storage.addTeacherSession(teacher->id, server::hashToken(sessionId), now, now + 8 * 3600, now - 1800);
        // A class in the middle of the first teacher's, and a pupil of it.
        classId = parts->storage.classOverviews(teacher->id, 0).at(classesPerTeacher / 2).id;
        pupilId = parts->storage.classReport(teacher->id, classId)->pupils.at(pupilsPerClass / 2).id;
    }

    ~Platform() {
        parts.reset();
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    void buildSqlite(const std::string& yearCode, std::int64_t year, std::int64_t now) {
        { server::SqliteStorage schema(folder, 1); }
        auto started = std::chrono::steady_clock::now();
        server::sqlite::Connection db(folder / server::SqliteStorage::fileName);
        db.exec("BEGIN IMMEDIATE");
        build(
            [&](const std::string& sql, const std::vector<Value>& values) {
                // SQLite numbers $1, $2, ... as they first stand, which
                // in these statements is their order.
                auto query = db.query(sql.c_str());
                for (std::size_t i = 0; i < values.size(); ++i) {
                    if (auto* number = std::get_if<std::int64_t>(&values[i])) query.bind(int(i) + 1, *number);
                    else query.bind(int(i) + 1, std::get<std::string>(values[i]));
                }
                query.run();
            },
            yearCode, year, now, options.answers);
        db.exec("COMMIT");
        db.exec("ANALYZE");
        std::fprintf(stderr, "SQLite database built in %.0f s: %.0f MB\n", secondsSince(started),
                     double(std::filesystem::file_size(folder / server::SqliteStorage::fileName)) / 1e6);
    }

    void buildPostgres(const std::string& yearCode, std::int64_t year, std::int64_t now) {
        // The service's own start makes the tables and the year's partitions.
        { server::ServiceParts schema(settings); }
        server::pg::Connection db({settings.database.postgres, std::chrono::hours(2)});
        if (db.exec("SELECT to_regclass('bench_class_page') IS NOT NULL").text(0, 0) == "t") {
            auto built = db.exec("SELECT answers, built_at FROM bench_class_page");
            if (built.empty() || built.integer(0, 0) != options.answers) {
                throw std::runtime_error("the database holds this benchmark's data with another number of answers");
            }
            std::fprintf(stderr, "PostgreSQL database built before (%lld days ago), used as it is\n",
                         static_cast<long long>((now - built.integer(0, 1)) / 86400));
        } else {
            if (db.exec("SELECT COUNT(*) FROM pupils").integer(0, 0) != 0) {
                throw std::runtime_error("the database holds pupils of its own: give an empty one");
            }
            auto started = std::chrono::steady_clock::now();
            server::pg::Transaction transaction(db);
            build(
                [&](const std::string& sql, const std::vector<Value>& values) {
                    std::vector<server::pg::Param> params;
                    for (const Value& value : values) {
                        if (auto* number = std::get_if<std::int64_t>(&value)) params.emplace_back(*number);
                        else params.emplace_back(std::get<std::string>(value));
                    }
                    db.exec(sql.c_str(), params);
                },
                yearCode, year, now, options.answers);
            db.exec(markSql);
            db.exec("INSERT INTO bench_class_page (answers, built_at) VALUES ($1, $2)",
                    {std::int64_t{options.answers}, std::int64_t{now}});
            transaction.commit();
            double filled = secondsSince(started);
            db.script("VACUUM ANALYZE");
            std::fprintf(stderr, "PostgreSQL database built in %.0f s (%.0f s filling, the rest VACUUM ANALYZE)\n",
                         secondsSince(started), filled);
        }
        auto sizes = db.exec(
            "SELECT c.relname, pg_relation_size(c.oid), pg_indexes_size(c.oid) FROM pg_class c"
            " JOIN pg_namespace s ON s.oid = c.relnamespace WHERE s.nspname = current_schema() AND c.relkind = 'r'"
            " AND pg_relation_size(c.oid) > 1000000 ORDER BY 2 DESC");
        for (int row = 0; row < sizes.rows(); ++row) {
            std::fprintf(stderr, "  %-20s %6.0f MB, its indexes %6.0f MB\n", sizes.text(row, 0).c_str(),
                         double(sizes.integer(row, 1)) / 1e6, double(sizes.integer(row, 2)) / 1e6);
        }
        auto total = db.exec("SELECT SUM(pg_total_relation_size(c.oid)) FROM pg_class c JOIN pg_namespace s"
                             " ON s.oid = c.relnamespace WHERE s.nspname = current_schema() AND c.relkind = 'r'");
        std::fprintf(stderr, "  in all %.0f MB\n", double(total.integer(0, 0)) / 1e6);
    }

    // Calls the service's handler directly, so no socket or HTTP parsing enters the time.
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

// Built on the first call and shared from then on. Each benchmark calls it before its timed loop,
// so the filling is not measured; the folder is removed when the static is destroyed at exit.
Platform& platform() {
    static Platform made;
    return made;
}

void describe(benchmark::State& state) {
    state.counters["pupils in class"] = pupilsPerClass;
    state.counters["pupils in database"] = pupilsInAll;
    state.counters["answers a pupil"] = options.answers;
}

std::int64_t teacherId() { return platform().parts->storage.findTeacherAccount("prof1")->id; }

void BM_ClassReportQueries(benchmark::State& state) {
    Platform& p = platform();
    std::int64_t teacher = teacherId();
    for (auto _ : state) {
        auto report = p.parts->storage.classReport(teacher, p.classId);
        if (!report || report->pupils.size() != pupilsPerClass) state.SkipWithError("wrong class report");
        benchmark::DoNotOptimize(report);
    }
    describe(state);
}

/// The storage's reads of a class's or a pupil's answers, from `weeks` weeks back.
template <typename Read>
void answersAlone(benchmark::State& state, int weeks, Read read) {
    Platform& p = platform();
    std::int64_t teacher = teacherId();
    std::int64_t from = std::time(nullptr) - weeks * 7 * 86400;
    for (auto _ : state) {
        auto answers = read(p, teacher, from);
        if (!answers || answers->items.empty()) state.SkipWithError("no answers");
        benchmark::DoNotOptimize(answers);
    }
    describe(state);
}

void BM_ClassAnswers(benchmark::State& state) {
    answersAlone(state, 8, [](Platform& p, std::int64_t teacher, std::int64_t from) {
        return p.parts->storage.classAnswers(teacher, p.classId, from);
    });
}

void BM_PupilAnswers(benchmark::State& state) {
    answersAlone(state, 4, [](Platform& p, std::int64_t teacher, std::int64_t from) {
        return p.parts->storage.pupilAnswers(teacher, p.pupilId, from);
    });
}

void page(benchmark::State& state, const std::string& path, std::map<std::string, std::string> query) {
    Platform& p = platform();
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

std::string classPath() { return "/professor/turmas/" + std::to_string(platform().classId); }

void BM_ClassPage(benchmark::State& state) { page(state, classPath(), {}); }
void BM_ClassPageSortedByName(benchmark::State& state) {
    page(state, classPath(), {{"ordem", "nome"}, {"sentido", "desc"}});
}
void BM_ClassCsv(benchmark::State& state) { page(state, classPath() + "/alunos.csv", {}); }
void BM_ClassesPage(benchmark::State& state) { page(state, "/professor/turmas", {}); }
void BM_PupilPage(benchmark::State& state) {
    page(state, "/professor/alunos/" + std::to_string(platform().pupilId), {});
}

BENCHMARK(BM_ClassReportQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassAnswers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassPageSortedByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassesPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PupilAnswers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PupilPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Ours first; the rest is Google Benchmark's.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
            options.folder = argv[++i];
        } else if (std::strcmp(argv[i], "--postgres") == 0) {
            options.ownPostgres = true;
        } else if (std::strcmp(argv[i], "--database") == 0 && i + 1 < argc) {
            options.database = argv[++i];
        } else if (std::strcmp(argv[i], "--answers") == 0 && i + 1 < argc) {
            options.answers = std::atoi(argv[++i]);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (options.answers < 30 || options.answers > 999) {
        std::fprintf(stderr, "bench_class_page: --answers takes 30 to 999\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    platform();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
