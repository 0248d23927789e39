// The registration form's requests: is the user name free, is the e-mail
// address unused, is the teacher code valid (and whose school is it), the
// teacher's classes, and the registration itself. A registered pupil can log
// in at once; no mail is sent.
#include <algorithm>

#include "server/endpoints/endpoints.h"
#include "wire/field_rules.h"
#include "server/rules/user_names.h"

namespace server {

namespace {

namespace form = wire::registration;

FormFields uOK(bool yes) { return {{form::yes, yes ? "1" : "0"}}; }

/// 1 when the name is taken, and also when it could never be registered,
/// so that the form stops with its "already registered" message instead of
/// failing later without one.
FormFields checkUser(const ServiceContext& context, const FormFields& fields) {
    const std::string* text = field(fields, form::name);
    auto name = text ? givenUserName(*text) : std::nullopt;
    if (!name || !isNewUserName(*name)) return uOK(true);
    return uOK(context.storage.userNameTaken(*name));
}

/// 1 when the address is not in use; an address the service would not take
/// counts as in use.
FormFields uniqueEmail(const ServiceContext& context, const FormFields& fields) {
    const std::string* text = field(fields, form::email);
    auto email = text ? wire::rules::normalisedEmail(*text) : std::nullopt;
    if (!email) return uOK(false);
    return uOK(!context.storage.emailTaken(*email));
}

FormFields checkTeacher(const ServiceContext& context, const FormFields& fields) {
    const std::string* code = field(fields, form::name);
    if (!code || !wire::rules::isCode(*code)) return uOK(false);
    auto teacher = context.storage.findTeacher(*code);
    if (!teacher) return uOK(false);
    return {{form::yes, "1"}, {form::school, teacher->school.name}, {form::teacherSchool, teacher->school.code}};
}

/// The teacher's classes joined by ","; none for an unknown teacher.
FormFields teacherClasses(const ServiceContext& context, const FormFields& fields) {
    const std::string* code = field(fields, form::name);
    std::string joined;
    if (code && wire::rules::isCode(*code)) {
        for (const std::string& label : context.storage.teacherClasses(*code)) {
            if (!joined.empty()) joined += ',';
            joined += label;
        }
    }
    return {{form::classes, joined}};
}

/// The pupil from the form's fields, without the password's hash; nullopt
/// when a field is missing or invalid.
std::optional<NewPupil> newPupil(const ServiceContext& context, const FormFields& fields, std::string& password) {
    const char* names[] = {form::userName,   form::classNumber, form::fullName, form::birthDate,   form::schoolCode,
                           form::classLabel, form::newEmail,    form::password, form::teacherCode, form::country};
    const std::string* c[11] = {};
    for (int i = 0; i < 10; ++i) {
        c[i + 1] = field(fields, names[i]);
        if (!c[i + 1]) return std::nullopt;
    }
    auto userName = givenUserName(*c[1]);
    auto number = wire::rules::wholeNumber(*c[2], 40);
    auto email = wire::rules::normalisedEmail(*c[7]);
    bool valid = userName && isNewUserName(*userName) && number && *number >= 1 && wire::rules::isPersonName(*c[3]) &&
                 wire::rules::isBirthDate(*c[4]) && wire::rules::isCode(*c[5]) && wire::rules::isClassLabel(*c[6]) && email &&
                 wire::rules::isNewPassword(*c[8]) && wire::rules::isCode(*c[9]) && wire::rules::isCountry(*c[10]);
    if (!valid) return std::nullopt;

    NewPupil pupil;
    pupil.userName = *userName;
    pupil.classNumber = *number;
    pupil.fullName = *c[3];
    pupil.birthDate = *c[4];
    pupil.schoolCode = *c[5];
    pupil.classLabel = *c[6];
    pupil.email = *email;
    password = *c[8];
    pupil.teacherCode = *c[9];
    pupil.country = *c[10];
    pupil.createdAt = context.now();
    return pupil;
}

/// The hash is made on the hash pool; a registration the pool is too busy
/// for is refused and can be sent again.
void registerPupil(const ServiceContext& context, const ScriptCall& call, const Answer& answer) {
    const FormFields& fields = call.fields;
    std::string password;
    auto pupil = newPupil(context, fields, password);
    // Hashing is the expensive part: not for a name that is already taken.
    if (!pupil || context.storage.userNameTaken(pupil->userName)) return answer(uOK(false));
    answerFromHashPool(
        context, call.clientAddress, answer,
        [context, pupil = std::move(*pupil), password = std::move(password)]() mutable {
            pupil.passwordHash = context.passwords.hash(password);
            return uOK(context.storage.addPupil(pupil) == RegisterResult::Registered);
        },
        [](std::chrono::seconds) { return uOK(false); });
}

}  // namespace

void answerRegistration(const ServiceContext& context, const ScriptCall& call, const Answer& answer) {
    const FormFields& fields = call.fields;
    const std::string* action = field(fields, wire::action);
    if (!action) return answer(uOK(false));
    if (*action == form::checkUser) return answer(checkUser(context, fields));
    if (*action == form::uniqueEmail) return answer(uniqueEmail(context, fields));
    if (*action == form::checkTeacher) return answer(checkTeacher(context, fields));
    if (*action == form::teacherClasses) return answer(teacherClasses(context, fields));
    if (*action == form::registerPupil) return registerPupil(context, call, answer);
    answer(uOK(false));
}

}  // namespace server
