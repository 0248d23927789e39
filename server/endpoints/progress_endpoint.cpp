// Answer reports and the fetch of a pupil's counters. Both need the token
// of the pupil's login: a user name alone proves nothing.
#include "server/endpoints/endpoints.h"
#include "server/rules/answer_time.h"
#include "server/rules/school_year.h"
#include "wire/answer_items.h"
#include "wire/field_rules.h"
#include "server/rules/user_names.h"
#include "wire/question_flags.h"

namespace server {

namespace {

using wire::progress::Erro;

FormFields erro(Erro code) { return {{wire::progress::error, wire::progress::text(code)}}; }

/// Largest app and group numbers, and most answers in one report.
constexpr int maxAppNumber = 999999;
constexpr int maxAnswersPerReport = 100;

struct AppOf {
    int group;
    int app;
};

std::optional<AppOf> appOf(const FormFields& fields) {
    const std::string* group = field(fields, wire::progress::group);
    const std::string* app = field(fields, wire::progress::app);
    if (!group || !app) return std::nullopt;
    auto groupNumber = wire::rules::wholeNumber(*group, maxAppNumber);
    auto appNumber = wire::rules::wholeNumber(*app, maxAppNumber);
    if (!groupNumber || !appNumber) return std::nullopt;
    return AppOf{*groupNumber, *appNumber};
}

/// The pupil whose user name and token the request carries, if they match.
std::optional<PupilAccount> authorise(const ServiceContext& context, const FormFields& fields) {
    const std::string* user = field(fields, wire::progress::user);
    const std::string* token = field(fields, wire::progress::token);
    auto name = user ? givenUserName(*user) : std::nullopt;
    if (!name || !token || !wire::rules::isToken(*token)) return std::nullopt;
    return context.storage.findSession(*name, hashToken(*token), context.now());
}

FormFields insert(const ServiceContext& context, const FormFields& fields) {
    auto app = appOf(fields);
    const std::string* freq = field(fields, wire::progress::first);
    const std::string* right = field(fields, wire::progress::right);
    const std::string* answers = field(fields, wire::progress::answers);
    const std::string* flags = field(fields, wire::progress::flags);
    if (!app || !freq || !right || !answers || !flags) return erro(Erro::badFields);
    auto first = wire::rules::wholeNumber(*freq, 1);
    auto rightCount = wire::rules::wholeNumber(*right, maxAnswersPerReport);
    auto answerCount = wire::rules::wholeNumber(*answers, maxAnswersPerReport);
    if (!first || !rightCount || !answerCount || *rightCount > *answerCount || !wire::isFlagsText(*flags)) {
        return erro(Erro::badFields);
    }
    // Optional: a client that resends a report whose reply it lost sends the
    // same id again, and the storage counts the report once.
    const std::string* requestId = field(fields, wire::progress::requestId);
    if (requestId && !wire::rules::isRequestId(*requestId)) return erro(Erro::badFields);

    // Optional too: the item answered, which makes the report a row of the
    // answers table, and when it was answered. An item names one answer.
    auto item = field(fields, wire::progress::item);
    auto time = field(fields, wire::progress::answeredAt);
    if (item && (!wire::readItem(*item) || *answerCount != 1)) return erro(Erro::badFields);
    std::optional<std::int64_t> answeredTime;
    if (time && !(answeredTime = wire::rules::unixSeconds(*time))) return erro(Erro::badFields);

    auto pupil = authorise(context, fields);
    if (!pupil) return erro(Erro::noSession);
    std::int64_t now = context.now();
    Report report{pupil->id, app->group, app->app, *first == 1, *rightCount, *answerCount, *flags,
                  now, requestId ? *requestId : std::string(), std::nullopt};
    if (item) {
        std::int64_t at = answeredAt(answeredTime, now);
        report.answer = ReportedAnswer{*item, at, schoolYearOf(at)};
    }
    // A report counted before is acknowledged as the first sending was.
    context.storage.addReport(report);
    return erro(Erro::ok);
}

FormFields fetch(const ServiceContext& context, const FormFields& fields) {
    auto app = appOf(fields);
    if (!app) return erro(Erro::badFields);
    auto pupil = authorise(context, fields);
    if (!pupil) return erro(Erro::noSession);
    auto counters = context.storage.counters(pupil->id, app->group, app->app);
    if (!counters) return erro(Erro::noCounters);
    return {{wire::progress::error, wire::progress::text(Erro::ok)},
            {wire::progress::rightCount, std::to_string(counters->right)},
            {wire::progress::flagsText, counters->flags},
            {wire::progress::answerCount, std::to_string(counters->answers)}};
}

}  // namespace

FormFields answerProgress(const ServiceContext& context, const FormFields& fields) {
    const std::string* action = field(fields, wire::action);
    if (action && *action == wire::progress::report) return insert(context, fields);
    if (action && *action == wire::progress::fetch) return fetch(context, fields);
    return erro(Erro::unknownAction);
}

}  // namespace server
