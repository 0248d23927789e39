// Fuzzes the service's handling of one request, from its method and path to
// the scripts' answers, on a real database in a temporary folder. An input
// is "METHOD PATH\nCONTENT-TYPE\nBODY", sent with a teacher's session
// cookie. Whatever arrives, the service must answer with a known status, a
// script's answer must be a form that carries the variable the app reads
// first, and a teacher's page must hold no tag that came from the input.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "server/admin/demo_seed.h"
#include "server/rules/tokens.h"
#include "server/service_parts.h"
#include "wire/form_codec.h"

namespace {

/// The session of the seeded pupil: the seed inputs carry it, so that the
/// fuzzer reaches the reports and fetches behind the token check.
constexpr const char* knownToken = "0123456789abcdef0123456789abcdef";
/// The session of the seeded teacher, which every input carries as its
/// cookie, so that the fuzzer reaches the teachers' pages behind the login.
constexpr const char* knownTeacherSession = "fedcba9876543210fedcba9876543210";
constexpr std::int64_t now = 1760000000;

struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<server::ServiceParts> parts;
};

Fixture* fixture = nullptr;

void removeFolder() {
    std::error_code ignored;
    if (fixture) std::filesystem::remove_all(fixture->folder, ignored);
}

std::string_view line(std::string_view& input) {
    auto end = input.find('\n');
    std::string_view first = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    return first;
}

/// The variable each script always answers with.
const char* expectedVariable(const std::string& path) {
    if (path == "/newSamdVelkar.php" || path == "/gera_exames.php") return "onome";
    if (path == "/appsinfophp.php") return "erro";
    return nullptr;  // registerLog.php answers "uOK" or "tr"
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // tmpfs where there is one: the database syncs every write.
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = (base / "velkaria-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    fixture = new Fixture{pattern, nullptr};
    std::atexit(&removeFolder);

    server::ServiceSettings settings;
    settings.database.dataFolder = fixture->folder;
    settings.hashing = server::HashLimits::minimal();
    settings.hashWorkers = 1;
    settings.now = [] { return now; };
    fixture->parts = std::make_unique<server::ServiceParts>(settings);
    server::Storage& storage = fixture->parts->storage;
    server::seedDemo(storage, "26");
    server::NewPupil pupil;
    pupil.userName = "ana.silva";
    pupil.fullName = "Ana Silva";
    pupil.passwordHash = fixture->parts->passwords.hash("segredo1");
    pupil.schoolCode = "VELKARIA";
    pupil.classLabel = "5A-26";
    pupil.email = "ana@escola.pt";
    if (storage.addPupil(pupil) != server::RegisterResult::Registered) std::abort();
    auto account = storage.findPupil("ana.silva");
    storage.addSession(account->id, server::hashToken(knownToken), now, now + server::tokenLifetimeSeconds);
    storage.setTeacherPassword("velkri", fixture->parts->passwords.hash("senha-do-velkri"));
    auto teacher = storage.findTeacherAccount("velkri");
    storage.addTeacherSession(teacher->id, server::hashToken(knownTeacherSession), now, now + 8 * 3600, now);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view requestLine = line(input);
    server::HttpRequest request;
    auto space = requestLine.find(' ');
    request.method = std::string(requestLine.substr(0, space));
    request.path = space == std::string_view::npos ? "" : std::string(requestLine.substr(space + 1));
    // A query string goes to the pages' arguments, as the HTTP layer does it.
    if (auto question = request.path.find('?'); question != std::string::npos) {
        if (auto query = wire::decodeForm(std::string_view(request.path).substr(question + 1))) request.query = *query;
        request.path.resize(question);
    }
    request.contentType = std::string(line(input));
    request.body = std::string(input);
    // The app's requests carry the service's own Host and no Origin.
    request.host = "127.0.0.1:8765";
    request.cookie = std::string("sessao=") + knownTeacherSession;

    server::HttpResponse response = fixture->parts->service.handle(request);
    if (server::TeacherPages::owns(request.path)) {
        // The teachers' pages: an answer they know, and never a tag that an
        // input could have put there.
        switch (response.status) {
        case 200:
        case 303:
        case 403:
        case 404:
        case 405:
            break;
        default:
            std::abort();
        }
        if (response.body.find("<script") != std::string::npos) std::abort();
        return 0;
    }
    switch (response.status) {
    case 200:
    case 400:
    case 404:
    case 405:
    case 415:
        break;
    default:
        // 503 would mean that storage failed on an input: a bug here.
        std::abort();
    }
    if (response.status != 200 || response.contentType != "text/plain; charset=utf-8") return 0;

    auto variables = wire::decodeForm(response.body);
    if (!variables) std::abort();
    if (const char* name = expectedVariable(request.path); name && !variables->count(name)) std::abort();
    if (request.path == "/registerLog.php" && !variables->count("uOK") && !variables->count("tr")) std::abort();
    return 0;
}
