// The names of the platform's protocol, written once for the app (account/,
// shell/) and the service (server/): the scripts, the values of their
// `action` field, and the names of the fields each request carries and of
// the variables each reply holds. Every request is a form-encoded POST to
// a script at the root of the platform's host.
#pragma once

#include <string>

namespace wire {

/// The field that names what a script is asked to do; every script reads it.
inline constexpr const char* action = "action";

/// The query parameter the app adds to the scripts it posts to with a fresh
/// number, so that no cache answers in the service's place.
inline constexpr const char* noCache = "noCache";

/// Login with user name and password.
namespace login {
inline constexpr const char* script = "newSamdVelkar.php";  ///< the script
inline constexpr const char* checkPassword = "dpassword";   ///< its one action
inline constexpr const char* userName = "usern";            ///< the pupil's user name
inline constexpr const char* password = "passw";            ///< the password as typed
}  // namespace login

/// Re-login of a remembered pupil, whose token stands in for the password.
namespace relogin {
inline constexpr const char* script = "gera_exames.php";  ///< the script
inline constexpr const char* withToken = "devolvePass";   ///< its one action
inline constexpr const char* userName = login::userName;  ///< the remembered user name
inline constexpr const char* token = "token";             ///< the token of the pupil's login
}  // namespace relogin

/// The variables of a login's or re-login's reply.
namespace loginReply {
inline constexpr const char* fullName = "onome";        ///< the pupil's full name; empty when refused
inline constexpr const char* schoolName = "aescola";    ///< the name of the pupil's school
inline constexpr const char* schoolCode = "codEscola";  ///< the code of the pupil's school
inline constexpr const char* classLabel = "cturma";     ///< the pupil's class, "CODE-YY"
inline constexpr const char* token = relogin::token;    ///< the session token, for re-login and reports
/// With an empty `onome` only: the login could not be checked in time (the
/// platform is busy), so it is neither right nor wrong; the whole seconds
/// to wait before trying again. A client that does not know it sees an
/// ordinary refusal.
inline constexpr const char* wait = "espera";
}  // namespace loginReply

/// Answer reports and the fetch of a pupil's counters.
namespace progress {
inline constexpr const char* script = "appsinfophp.php";  ///< the script
inline constexpr const char* report = "insere";           ///< action: count a report of answers
inline constexpr const char* fetch = "devolveD";          ///< action: send back the pupil's counters
inline constexpr const char* user = "user";               ///< the pupil's user name
inline constexpr const char* token = relogin::token;      ///< the token of the pupil's login
inline constexpr const char* group = "gr";                ///< the number of the app's group
inline constexpr const char* app = "app";                 ///< the number of the app
inline constexpr const char* first = "freq";              ///< report: 1 for a pupil's first report in a run, else 0
inline constexpr const char* right = "nc";                ///< report: answers right
inline constexpr const char* answers = "nt";              ///< report: answers given
inline constexpr const char* flags = "probl";             ///< report: the question flags, 30 of "0"/"1" joined by ","
inline constexpr const char* requestId = "rid";           ///< report: 32 lower-case hex digits, the same on every resend
inline constexpr const char* item = "ativ";               ///< report, optional: the item answered ("n1-7", wire/answer_items.h)
inline constexpr const char* answeredAt = "t";            ///< report, optional: when the pupil answered, Unix seconds
inline constexpr const char* error = "erro";              ///< reply: 0 for success, another number for a refusal
inline constexpr const char* rightCount = "dbc";          ///< fetch reply: answers right so far
inline constexpr const char* flagsText = "dbp";           ///< fetch reply: the question flags kept
inline constexpr const char* answerCount = "dbt";         ///< fetch reply: answers given so far
/// The number that names this app to the service, as both its group (`gr`)
/// and its app (`app`).
inline constexpr const char* thisApp = "28";
inline constexpr int thisAppNumber = 28;

/// The values of `erro` in this script's replies.
enum class Erro : int {
    ok = 0,             ///< the report is counted; the fetch's counters follow
    noCounters = 1,     ///< fetch: nothing kept yet for this pupil and app
    noSession = 2,      ///< no valid token for that user
    badFields = 3,      ///< a field missing or malformed
    unknownAction = 4,  ///< an action the script does not know
};
/// The code as a reply carries it ("0" … "4").
inline std::string text(Erro code) { return std::to_string(int(code)); }
}  // namespace progress

/// The registration form's requests.
namespace registration {
inline constexpr const char* script = "registerLog.php";   ///< the script
inline constexpr const char* checkUser = "checkuser";      ///< action: is the user name taken
inline constexpr const char* uniqueEmail = "uniqueemail";  ///< action: is the e-mail address unused
inline constexpr const char* checkTeacher = "checkprof";   ///< action: is the teacher code valid, and whose is it
inline constexpr const char* teacherClasses = "daTurmas";  ///< action: the teacher's classes
inline constexpr const char* registerPupil = "registoBD";  ///< action: register the pupil
inline constexpr const char* name = "musername";           ///< the user name to check, or the teacher code
inline constexpr const char* email = "memail";             ///< the e-mail address to check
// The registration's ten fields.
inline constexpr const char* userName = "c1";     ///< the user name
inline constexpr const char* classNumber = "c2";  ///< the pupil's number in the class
inline constexpr const char* fullName = "c3";     ///< the pupil's full name
inline constexpr const char* birthDate = "c4";    ///< the birth date as typed
inline constexpr const char* schoolCode = "c5";   ///< the school code of the teacher's reply
inline constexpr const char* classLabel = "c6";   ///< the class chosen, "CODE-YY"
inline constexpr const char* newEmail = "c7";     ///< the e-mail address
inline constexpr const char* password = "c8";     ///< the password
inline constexpr const char* teacherCode = "c9";  ///< the teacher code
inline constexpr const char* country = "c10";     ///< the country chosen
// The replies' variables.
inline constexpr const char* yes = "uOK";                   ///< 1 or 0, the answer to the action
inline constexpr const char* school = "esc";                ///< checkprof: the name of the teacher's school
inline constexpr const char* teacherSchool = "codEscolaB";  ///< checkprof: the code of the teacher's school
inline constexpr const char* classes = "tr";                ///< daTurmas: the classes, "CODE-YY" joined by ","
}  // namespace registration

/// The platform's main page, which the app opens in a browser and the
/// service serves (also at "/") to a GET.
inline constexpr const char* menuPage = "menuprincipal.php";

}  // namespace wire
