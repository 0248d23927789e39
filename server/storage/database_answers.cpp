// What the teachers' pages read of the answers table, as every database
// keeps it: a class's or a pupil's answers in their class's school year,
// each page's reads seeing one moment. A class or a pupil is looked for
// together with its teacher, so that another teacher's ids find nothing.
#include "server/storage/database_storage.h"

namespace server {

namespace {

std::optional<AnswerSummary> answersIn(Tables& tables, AnswersOf whose, std::int64_t teacherId, std::int64_t id,
                                       std::int64_t hoursFrom) {
    tables.prepareAnswerReads();
    auto year = tables.answersYear(whose, teacherId, id);
    if (!year) return std::nullopt;
    return AnswerSummary{*year, tables.answerTallies(whose, id, *year), tables.answerHours(whose, id, *year, hoursFrom)};
}

}  // namespace

std::optional<AnswerSummary> DatabaseStorage::classAnswers(std::int64_t teacherId, std::int64_t classId,
                                                           std::int64_t hoursFrom) {
    return readingTogether(
        [&](Tables& tables) { return answersIn(tables, AnswersOf::Class, teacherId, classId, hoursFrom); });
}

std::optional<AnswerSummary> DatabaseStorage::pupilAnswers(std::int64_t teacherId, std::int64_t pupilId,
                                                           std::int64_t hoursFrom) {
    return readingTogether(
        [&](Tables& tables) { return answersIn(tables, AnswersOf::Pupil, teacherId, pupilId, hoursFrom); });
}

}  // namespace server
