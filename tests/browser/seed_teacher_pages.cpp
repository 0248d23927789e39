// Fills a fresh database (a data folder, or a PostgreSQL schema) with what
// the browser tests of the teachers' pages start from, through the storage
// as the service itself writes it: one school, two teachers (and a third
// whose code the device cookie's test lets be guessed at), three classes
// (two of this school year, one of the year before), pupils whose names
// hold accents, quotes, "&", "<b>" and the first characters of a
// spreadsheet formula, a session for each pupil of class 5A (so that the
// test can report their answers as the app does), a remembered login, and
// what an older client or an older service left: a report that named no
// item, another app's counters, a counter row from before first reports
// were recorded. Names like these cannot come in through the registration
// form, but a database filled by other means may hold them, and the pages
// must show them as text. Prints what the tests need to know as JSON.
//
//   seed_teacher_pages --data DIR | --database CONNINFO
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "server/rules/passwords.h"
#include "server/rules/school_year.h"
#include "server/rules/tokens.h"
#include "server/storage/database_choice.h"
#include "server/storage/postgres/postgres_connection.h"
#include "server/storage/sqlite/sqlite_connection.h"
#include "server/storage/sqlite/sqlite_storage.h"

namespace {

using namespace server;

struct SeedPupil {
    const char* userName;
    const char* fullName;
    const char* classLabel;  ///< "5A" of this year, "6B" of the year before
    int classNumber;
    /// A report from a client that names no item, of `answers` answers with
    /// `right` of them right, `daysAgo` days ago (-1 for none), with the
    /// questions it flags.
    std::vector<int> answered;
    int right;
    int answers;
    int daysAgo;
};

std::string flags(const std::vector<int>& answered) {
    std::string text;
    for (int question = 1; question <= 30; ++question) {
        if (question > 1) text += ',';
        bool set = false;
        for (int q : answered) set = set || q == question;
        text += set ? '1' : '0';
    }
    return text;
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

/// Runs SQL on the database itself, past the storage: what only an older
/// service could have left.
void execute(const DatabaseChoice& choice, const char* sql) {
    if (choice.postgres.empty()) {
        sqlite::Connection(choice.dataFolder / SqliteStorage::fileName).exec(sql);
    } else {
        pg::Connection({choice.postgres}).exec(sql);
    }
}

}  // namespace

int main(int argc, char** argv) {
    DatabaseChoice choice;
    std::string wrong = argc == 3 && DatabaseChoice::isOption(argv[1]) ? choice.take(argv[1], argv[2]) : "usage";
    if (!wrong.empty()) {
        std::cerr << "usage: seed_teacher_pages --data DIR | --database CONNINFO (" << wrong << ")\n";
        return 2;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string year = schoolYearCode(local.tm_year + 1900, local.tm_mon + 1);
    std::string lastYear = schoolYearCode(local.tm_year + 1900 - 1, local.tm_mon + 1);

    auto storage = openStorage(choice, 1);
    PasswordHasher hasher(HashLimits::minimal());
    storage->addSchool({"EBRIBEIRA", "Escola Básica da Ribeira"});
    storage->addTeacher("profA", "Marta Sá", "EBRIBEIRA");
    storage->addTeacher("profB", "João Pinto", "EBRIBEIRA");
    storage->setTeacherPassword("profA", hasher.hash("senha-da-marta"));
    storage->setTeacherPassword("profB", hasher.hash("senha-do-joao"));
    storage->addTeacher("profC", "Teresa Lima", "EBRIBEIRA");
    storage->setTeacherPassword("profC", hasher.hash("senha-da-teresa"));
    storage->addClass("profA", "5A", year);
    storage->addClass("profA", "6B", lastYear);
    storage->addClass("profB", "5C", year);

    // Class 5A's answers are the test's to report; Bruno's one report came
    // from a client that named no item.
    const std::vector<SeedPupil> pupils = {
        {"ines.c", "Inês Conceição", "5A", 3, {}, 0, 0, -1},
        {"rui.o", "Rui O'Neil \"Tó\"", "5A", 1, {}, 0, 0, -1},
        {"bruno.b", "<b>Bruno</b> & Filhos", "5A", 2, {1}, 1, 1, 10},
        {"alvaro.m", "Álvaro Magalhães", "5A", 0, {}, 0, 0, -1},
        {"ze.fonseca", "=1+1 Zé", "5A", 5, {}, 0, 0, -1},
        {"sonia.d", "@Sónia Dias", "5A", 4, {}, 0, 0, -1},
        {"carla.n", "Carla Nunes", "6B", 1, {7}, 4, 8, 300},
        {"beatriz.s", "Beatriz Segredo", "5C", 1, {9}, 5, 6, 1},
    };
    std::cout << "{\"year\": " << jsonText(year) << ", \"lastYear\": " << jsonText(lastYear) << ",\n \"pupils\": {";
    bool first = true;
    for (const SeedPupil& seed : pupils) {
        std::string label = std::string(seed.classLabel) + "-" + (std::string(seed.classLabel) == "6B" ? lastYear : year);
        NewPupil pupil;
        pupil.userName = seed.userName;
        pupil.fullName = seed.fullName;
        pupil.passwordHash = hasher.hash(std::string("senha-") + seed.userName);
        pupil.schoolCode = "EBRIBEIRA";
        pupil.classLabel = label;
        pupil.classNumber = seed.classNumber;
        pupil.createdAt = now - 400 * 24 * 3600;
        if (storage->addPupil(pupil) != RegisterResult::Registered) {
            std::cerr << "cannot add " << seed.userName << "\n";
            return 1;
        }
        auto account = storage->findPupil(seed.userName);
        if (seed.daysAgo >= 0) {
            // Two reports: the first a week before the last, so that the
            // first and last dates differ.
            std::int64_t last = now - std::int64_t{seed.daysAgo} * 24 * 3600;
            storage->addReport({account->id, 28, 28, true, 0, 0, flags({}), last - 7 * 24 * 3600, ""});
            storage->addReport({account->id, 28, 28, false, seed.right, seed.answers, flags(seed.answered), last, ""});
        }
        std::string token;
        if (std::string(seed.classLabel) == "5A") {
            token = newToken();
            storage->addSession(account->id, hashToken(token), now, now + tokenLifetimeSeconds);
        }
        std::cout << (first ? "" : ",") << "\n  " << jsonText(seed.userName) << ": {\"id\": " << account->id
                  << ", \"name\": " << jsonText(seed.fullName) << ", \"password\": "
                  << jsonText(std::string("senha-") + seed.userName) << ", \"token\": " << jsonText(token) << "}";
        first = false;
    }
    std::cout << "},\n";

    // Counters of another app, and a row of Carla's from before first
    // reports were recorded.
    auto ines = storage->findPupil("ines.c");
    storage->addReport({ines->id, 5, 7, true, 2, 4, flags({}), now - 2 * 24 * 3600, ""});
    execute(choice, "UPDATE progress SET first_report_at = NULL WHERE pupil_id ="
                    " (SELECT id FROM pupils WHERE user_name = 'carla.n')");

    // Inês's remembered login on her device.
    std::string token = newToken();
    storage->addSession(ines->id, hashToken(token), now, now + tokenLifetimeSeconds);

    std::cout << " \"classes\": {";
    first = true;
    for (const char* code : {"profA", "profB"}) {
        auto teacher = storage->findTeacherAccount(code);
        for (const ClassOverview& overview : storage->classOverviews(teacher->id, 0)) {
            std::cout << (first ? "" : ",") << "\n  " << jsonText(overview.code) << ": " << overview.id;
            first = false;
        }
    }
    std::cout << "},\n \"teachers\": {\"profA\": {\"password\": \"senha-da-marta\", \"name\": \"Marta Sá\"},"
              << " \"profB\": {\"password\": \"senha-do-joao\", \"name\": \"João Pinto\"},"
              << " \"profC\": {\"password\": \"senha-da-teresa\", \"name\": \"Teresa Lima\"}},\n"
              << " \"rememberedLogin\": {\"user\": \"ines.c\", \"token\": " << jsonText(token) << "}}\n";
    return 0;
}
