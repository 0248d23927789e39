/*
 * Runs the server's administration commands from a list of arguments. `runAdmin` reads the leading
 * options, looks the command up in a table, checks its argument count, opens the storage and calls
 * the handler. Handlers check the form of what they are given, leave existence and duplicates to
 * the storage, and turn its answer into a line of output and an exit status. Status 0 means done,
 * 1 a refused or failed command and 2 a wrong command line. Input, output, clock and hashing
 * limits come from the environment passed in.
 */
#include "server/admin/admin_cli.h"

#include <ctime>
#include <iostream>
#include <optional>

#include "server/admin/demo_pupil.h"
#include "server/admin/demo_seed.h"
#include "server/admin/demo_teacher.h"
#include "server/admin/service_user.h"
#include "wire/field_rules.h"
#include "server/rules/school_year.h"
#include "server/rules/user_names.h"
#include "server/storage/data_folder.h"
#include "server/storage/database_choice.h"

namespace server {

namespace {

// Nothing ties this text to the `commands` table, so a new or changed command has to be entered in
// both.
constexpr const char* usage =
    "usage: velkaria-server admin [--data DIR | --database CONNINFO] COMMAND [ARGUMENTS]\n"
    "commands:\n"
    "  add-school NAME CODE\n"
    "  add-teacher CODE NAME SCHOOLCODE\n"
    "  add-class TEACHERCODE CLASSCODE YEAR      YEAR: 2026, 26 or 2025/26 for the school year 2025/26\n"
    "  add-pupil USER PASSWORD NAME SCHOOLCODE CLASS   CLASS as listed, e.g. 5A-26; PASSWORD - reads a line from stdin\n"
    "  set-teacher-password CODE                 reads the teacher's new password from a line of stdin\n"
    "  list-pupils\n"
    "  list-collisions                           pairs of user names that compare as one or look alike\n"
    "  revoke-tokens USER\n"
    "  seed-demo\n";

// `arguments` is the exact number the command takes. `runAdmin` compares it before calling `run`,
// which is why handlers index their arguments without checking the size. The result of `run`
// becomes the exit status.
struct Command {
    const char* name;
    std::size_t arguments;
    int (*run)(Storage&, const std::vector<std::string>&, const AdminEnvironment&);
};

// Returns the status as well as writing the message, so that a handler can report and leave in one
// statement.
int refuse(const AdminEnvironment& environment, const std::string& message) {
    environment.err << "velkaria-server admin: " << message << "\n";
    return 1;
}

// `what` is used for both success and duplicates, while `missing` names the record that the new
// one refers to. It is passed without "no", which is added here: "school X" becomes "no school X".
int report(const AdminEnvironment& environment, AddResult result, const std::string& what,
           const std::string& missing) {
    switch (result) {
    case AddResult::Added:
        environment.out << "added " << what << "\n";
        return 0;
    case AddResult::AlreadyExists:
        return refuse(environment, what + " already exists");
    case AddResult::MissingReference:
        return refuse(environment, "no " + missing);
    }
    return 1;
}

int addSchool(Storage& storage, const std::vector<std::string>& a, const AdminEnvironment& environment) {
    const std::string& name = a[0];
    const std::string& code = a[1];
    if (!wire::rules::isSchoolName(name)) return refuse(environment, "not a school name: " + name);
    if (!wire::rules::isCode(code)) return refuse(environment, "a school code is 1 to 32 of A-Z a-z 0-9 _ -");
    // The command line gives the name first, but the record takes the code first.
    return report(environment, storage.addSchool({code, name}), "school " + code, "");
}

int addTeacher(Storage& storage, const std::vector<std::string>& a, const AdminEnvironment& environment) {
    const std::string& code = a[0];
    const std::string& name = a[1];
    const std::string& school = a[2];
    if (!wire::rules::isCode(code)) return refuse(environment, "a teacher code is 1 to 32 of A-Z a-z 0-9 _ -");
    if (!wire::rules::isPersonName(name)) return refuse(environment, "not a person's name: " + name);
    // Whether the school exists is not looked up beforehand; the storage answers
    // `MissingReference` if it does not, and the message then names the school.
    return report(environment, storage.addTeacher(code, name, school), "teacher " + code, "school " + school);
}

int addClass(Storage& storage, const std::vector<std::string>& a, const AdminEnvironment& environment) {
    const std::string& teacher = a[0];
    const std::string& code = a[1];
    auto year = parseSchoolYear(a[2]);
    if (!wire::rules::isClassCode(code)) {
        return refuse(environment, "a class code is 1 to 16 letters, digits, spaces, \".\", \"º\" or \"ª\"");
    }
    if (!year) return refuse(environment, "not a school year: " + a[2] + " (try 2026, 26 or 2025/26)");
    // The parsed year is stored and printed, not the argument as typed, so the different spellings
    // that `parseSchoolYear` accepts need no handling further on.
    return report(environment, storage.addClass(teacher, code, *year), "class " + code + "-" + *year,
                  "teacher " + teacher);
}

int addPupil(Storage& storage, const std::vector<std::string>& a, const AdminEnvironment& environment) {
    NewPupil pupil;
    // `givenUserName` may yield no value. The name is then kept as typed and left for
    // `isNewUserName` below to judge, so there is one place that refuses it.
    pupil.userName = givenUserName(a[0]).value_or(a[0]);
    std::string password = a[1];
    pupil.fullName = a[2];
    pupil.schoolCode = a[3];
    pupil.classLabel = a[4];
    // A lone "-" is replaced by a line from the input. If there is no line to read, what remains
    // is shorter than 6 characters and is refused by the password check below.
    if (password == "-") std::getline(environment.in, password);
    if (!isNewUserName(pupil.userName)) {
        return refuse(environment,
                      "a user name is 5 to 40 letters of one script, digits, \".\", \"_\", \"-\" or \"@\","
                      " each a character Unicode has assigned");
    }
    if (!wire::rules::isNewPassword(password)) return refuse(environment, "a password is 6 to 128 characters");
    if (!wire::rules::isPersonName(pupil.fullName)) return refuse(environment, "not a person's name: " + pupil.fullName);
    if (!wire::rules::isClassLabel(pupil.classLabel)) {
        return refuse(environment, "a class is written as listed, e.g. 5A-26");
    }
    // Hashing comes after the checks, so bad input is turned away without that work. The record
    // gets the hash, not the password.
    pupil.passwordHash = PasswordHasher(environment.hashLimits).hash(password);
    pupil.createdAt = static_cast<std::int64_t>(std::time(nullptr));
    // The checks above cover only the form of the values; a name already taken or a class that
    // does not exist shows up here, when the storage tries to add the pupil.
    switch (storage.addPupil(pupil)) {
    case RegisterResult::Registered:
        environment.out << "added pupil " << pupil.userName << "\n";
        return 0;
    case RegisterResult::UserNameTaken:
        return refuse(environment, "user name " + pupil.userName + " is taken");
    case RegisterResult::EmailTaken:
    case RegisterResult::UnknownTeacher:
    case RegisterResult::UnknownSchool:
        return refuse(environment, "no school " + pupil.schoolCode);
    case RegisterResult::UnknownClass:
        return refuse(environment, "no class " + pupil.classLabel + " in school " + pupil.schoolCode);
    }
    return 1;
}

int setTeacherPassword(Storage& storage, const std::vector<std::string>& a, const AdminEnvironment& environment) {
    const std::string& code = a[0];
    std::string password;
    std::getline(environment.in, password);
    if (!wire::rules::isNewPassword(password)) return refuse(environment, "a password is 6 to 128 characters");
    // Looking the teacher up first avoids hashing for an unknown code. The update below is a
    // separate call, so its result is checked as well.
    if (!storage.findTeacherAccount(code)) return refuse(environment, "no teacher " + code);
    if (!storage.setTeacherPassword(code, PasswordHasher(environment.hashLimits).hash(password))) {
        return refuse(environment, "no teacher " + code);
    }
    environment.out << "password of teacher " << code << " set\n";
    return 0;
}

int listPupils(Storage& storage, const std::vector<std::string>&, const AdminEnvironment& environment) {
    std::ostream& out = environment.out;
    out << "USER\tNAME\tSCHOOL\tCLASS\tE-MAIL\tAPP\tRIGHT\tANSWERS\tRUNS\tFLAGS\n";
    for (const PupilSummary& pupil : storage.listPupils()) {
        std::string start = pupil.userName + "\t" + pupil.fullName + "\t" + pupil.schoolCode + "\t" +
                            pupil.classLabel + "\t" + pupil.email + "\t";
        // A pupil without progress still gets one line, with dashes for app and flags and zeros
        // between, so that the list shows every account. Others get a line for each app, repeating
        // the account's columns.
        if (pupil.progress.empty()) out << start << "-\t0\t0\t0\t-\n";
        for (const PupilProgress& row : pupil.progress) {
            out << start << row.group << "/" << row.app << "\t" << row.counters.right << "\t"
                << row.counters.answers << "\t" << row.counters.runs << "\t" << row.counters.flags << "\n";
        }
    }
    return 0;
}

/// Accounts made before names were compared as they are now: pairs whose
/// names now fold alike (a login reaches each only by its exact name), and
/// pairs whose names look alike to the spoof checker.
int listCollisions(Storage& storage, const std::vector<std::string>&, const AdminEnvironment& environment) {
    environment.out << "USER\tOTHER USER\tWHY\n";
    for (const auto& [first, second] : storage.nameCollisions()) {
        // The storage returns both kinds of pair without saying which is which, so the names are
        // folded again here; a pair that does not fold alike is listed for its looks.
        bool sameName = foldedUserName(first) == foldedUserName(second);
        environment.out << first << "\t" << second << "\t" << (sameName ? "same name" : "looks alike") << "\n";
    }
    return 0;
}

int revokeTokens(Storage& storage, const std::vector<std::string>& a, const AdminEnvironment& environment) {
    // The name goes through the same conversion as in `addPupil`, so one typed the same way finds
    // the same account. No value means there is no such pupil, whereas a count of 0 is a success
    // with nothing to end.
    auto count = storage.revokeSessions(givenUserName(a[0]).value_or(a[0]));
    if (!count) return refuse(environment, "no pupil " + a[0]);
    environment.out << "ended " << *count << " session(s) of " << a[0] << "\n";
    return 0;
}

/// Where a demo account's password is kept, or that its file has gone.
void tellDemoPassword(const AdminEnvironment& environment, const std::string& what, bool madeNow,
                      const char* fileName) {
    auto file = environment.data / fileName;
    // Prints the path of the file and not the password. When the password was made in this run the
    // file is not looked for; otherwise its absence is reported.
    environment.out << what
                    << (madeNow || std::filesystem::exists(file) ? ", password in " : ", its password file is missing: ")
                    << file.string() << "\n";
}

// Can be run again: the pupil and teacher steps return a value only when they made a password in
// this run, and the output says "added" or "given a password" only then. The school comes first
// because the later steps need its code, a class label and the teacher code from the seed.
int seedDemoData(Storage& storage, const std::vector<std::string>&, const AdminEnvironment& environment) {
    // A clock in the environment takes precedence over the local date, which lets a caller fix the
    // school year that the demo classes are made for.
    auto [year, month] = environment.today ? environment.today() : localYearAndMonth();
    DemoSeed seed = seedDemo(storage, schoolYearCode(year, month));
    environment.out << "demo school " << seed.school.code << " (" << seed.school.name << "), teacher code "
                    << seed.teacherCode << ", classes";
    for (const std::string& label : seed.classLabels) environment.out << " " << label;
    environment.out << "\n";
    PasswordHasher hasher(environment.hashLimits);
    // Beside PostgreSQL the data folder holds this file alone and may not be there yet.
    if (std::error_code error = createPrivateFolder(environment.data)) {
        return refuse(environment, "cannot create " + environment.data.string() + ": " + error.message());
    }
    // `front()` relies on the seed returning at least one class label.
    bool added = seedDemoPupil(storage, seed.school.code, seed.classLabels.front(), hasher, environment.data)
                     .has_value();
    tellDemoPassword(environment, "demo pupil " + std::string(DemoPupil::userName) + (added ? " added" : ""), added,
                     DemoPupil::fileName);
    bool given = seedDemoTeacherPassword(storage, seed.teacherCode, hasher, environment.data).has_value();
    tellDemoPassword(environment, "demo teacher " + seed.teacherCode + (given ? " given a password" : ""), given,
                     DemoTeacher::fileName);
    return 0;
}

// Each count must cover the highest index its handler reads: `addPupil` reads up to `a[4]` and so
// needs 5.
constexpr Command commands[] = {
    {"add-school", 2, &addSchool},     {"add-teacher", 3, &addTeacher},  {"add-class", 3, &addClass},
    {"add-pupil", 5, &addPupil},       {"list-pupils", 0, &listPupils},  {"list-collisions", 0, &listCollisions},
    {"revoke-tokens", 1, &revokeTokens},
    {"seed-demo", 0, &seedDemoData},   {"set-teacher-password", 1, &setTeacherPassword},
};

}  // namespace

std::pair<int, int> localYearAndMonth() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // `tm` counts years from 1900 and months from 0, so 126 and 8 become 2026 and 9, for
    // September.
    return {local.tm_year + 1900, local.tm_mon + 1};
}

int runAdmin(const std::vector<std::string>& args, const AdminEnvironment& environment) {
    DatabaseChoice database;
    std::size_t next = 0;
    // Options are read only before the command name; after it, an argument that starts with "--"
    // is passed to the command as it is.
    while (next < args.size() && args[next].rfind("--", 0) == 0) {
        // An option that lacks its value fails this test and ends in the usage text. `take`
        // returns what is wrong with a value, or an empty string once it has accepted it.
        if (DatabaseChoice::isOption(args[next]) && next + 1 < args.size()) {
            if (std::string wrong = database.take(args[next], args[next + 1]); !wrong.empty()) {
                environment.err << "velkaria-server admin: " << wrong << "\n";
                return 2;
            }
            next += 2;
        } else if (args[next] == "--help") {
            environment.out << usage;
            return 0;
        } else {
            environment.err << usage;
            return 2;
        }
    }
    if (next >= args.size()) {
        environment.err << usage;
        return 2;
    }
    const Command* command = nullptr;
    for (const Command& candidate : commands) {
        if (args[next] == candidate.name) command = &candidate;
    }
    std::vector<std::string> arguments(args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end());
    // Too many arguments are refused just like too few, so a name with spaces must be quoted to
    // count as one.
    if (!command || arguments.size() != command->arguments) {
        environment.err << usage;
        return 2;
    }
    // Comes before the storage is opened, and a non-empty answer stops the command with nothing
    // opened.
    if (std::string refused = admin::becomeOwnerOf(database.dataFolder); !refused.empty())
        return refuse(environment, refused);
    try {
        std::unique_ptr<Storage> storage = openStorage(database, 1);
        // The data folder is known only once the options are read, and the environment passed in
        // is const, so the handler gets a copy with the folder filled in.
        AdminEnvironment withData = environment;
        withData.data = database.dataFolder;
        return command->run(*storage, arguments, withData);
    } catch (const std::exception& error) {
        // Failures thrown while opening the storage or running the command end as one message and
        // status 1 instead of leaving this function.
        return refuse(environment, error.what());
    }
}

}  // namespace server
