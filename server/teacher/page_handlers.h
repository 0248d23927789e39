// One function per teacher's page or action, called by TeacherPages once it
// has found the address, checked the method, the session and the form's
// token. Each reads and writes through the storage only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/teacher/pages.h"
#include "wire/form_fields.h"

namespace server::pages {

/// A request of a signed-in teacher.
struct TeacherCall {
    const PagesContext& context;
    const HttpRequest& request;
    const SignedIn& teacher;
};

/// Runs `work` on the hash pool, in the turn of the client at `address`,
/// and answers with its page; a page that says the service is busy when the
/// pool cannot take it, one that says it failed when `work` raises (then
/// nothing of it took effect).
void answerFromHashPool(const PagesContext& context, const std::string& address, const Respond& respond,
                        std::function<HttpResponse()> work);

/// What the login page says above its form.
enum class LoginNotice { None, Refused, LoggedOut };

HttpResponse loginPage(LoginNotice notice, std::string_view code = {});
/// Checks the teacher code and password of the login form; a new session
/// and the classes on success, the login page again on any failure.
void logIn(const PagesContext& context, const TeacherSessions& sessions, const HttpRequest& request,
           const wire::FormFields& form, const Respond& respond);

HttpResponse classesPage(const TeacherCall& call);
HttpResponse classPage(const TeacherCall& call, std::int64_t classId);
HttpResponse classCsv(const TeacherCall& call, std::int64_t classId);
/// The CSV file of a class with its answers (what classCsv sends).
std::string classCsvText(const ClassReport& report, const AnswerSummary& answers);
HttpResponse pupilPage(const TeacherCall& call, std::int64_t pupilId);
void newPupilPassword(const TeacherCall& call, std::int64_t pupilId, const Respond& respond);
HttpResponse endPupilSessions(const TeacherCall& call, std::int64_t pupilId);

/// The pages' one style sheet.
HttpResponse styleSheet();

}  // namespace server::pages
