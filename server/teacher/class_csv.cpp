// A class as a CSV file to take away: one row per pupil in the class's
// order, with their totals, the days of their first and last answer (as the
// class page dates them) and the thirty question flags. Dates are written as 2026-03-04, which every
// spreadsheet reads as a date. The file starts with a byte order mark, by
// which spreadsheets know that it is UTF-8 and show the accents.
#include <algorithm>
#include <cstdio>

#include "server/teacher/csv.h"
#include "server/teacher/formatting.h"
#include "server/teacher/page_frame.h"
#include "server/teacher/page_handlers.h"
#include "server/teacher/pupil_order.h"

namespace server::pages {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isPlain(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

/// The file's name, "turma-5A-2025-26.csv", as the Content-Disposition
/// value: in ASCII with "_" for anything but letters and digits, and in
/// UTF-8 (RFC 6266) for the browsers that read it, so that "5.º B" keeps
/// its name.
std::string disposition(const ClassInfo& info) {
    std::string year = format::schoolYear(info.yearCode);
    std::replace(year.begin(), year.end(), '/', '-');
    std::string ascii = "turma-";
    std::string utf8 = "turma-";
    for (char c : info.code) {
        bool continuing = (static_cast<unsigned char>(c) & 0xC0) == 0x80;  // of a character beyond ASCII
        if (!continuing) ascii += isPlain(c) ? c : '_';
        if (isPlain(c) || c == '-' || c == '.') {
            utf8 += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            utf8 += escaped;
        }
    }
    std::string rest = "-" + year + ".csv";
    return "attachment; filename=\"" + ascii + rest + "\"; filename*=UTF-8''" + utf8 + rest;
}

}  // namespace

std::string classCsvText(const ClassReport& report, const AnswerSummary& answers) {
    csv::Writer out;
    out.text("N.º").text("Nome").text("Utilizador").text("Certas").text("Respostas").text("Percentagem de certas");
    out.text("Sessões").text("Primeira resposta").text("Última resposta");
    for (int question = 1; question <= questionCount; ++question) out.text(questionLabel(question));
    out.end();
    for (const ClassRow& row : classRows(report, {}, answers)) {
        const ClassPupil& pupil = *row.pupil;
        const PupilTotals& totals = row.totals;
        auto first = row.answers.firstAnsweredAt ? row.answers.firstAnsweredAt : totals.firstReportAt;
        out.maybeNumber(pupil.classNumber > 0 ? std::optional<std::int64_t>(pupil.classNumber) : std::nullopt);
        out.text(pupil.fullName).text(pupil.userName).number(totals.right).number(totals.answers);
        out.maybeNumber(format::percent(totals.right, totals.answers)).number(totals.runs);
        out.text(format::isoDay(first)).text(format::isoDay(row.lastAnswerAt));
        for (bool answered : totals.answered) out.number(answered ? 1 : 0);
        out.end();
    }
    return std::string(byteOrderMark) + out.contents();
}

HttpResponse classCsv(const TeacherCall& call, std::int64_t classId) {
    auto report = call.context.storage.classReport(call.teacher.teacherId, classId);
    if (!report) return notFound(&call.teacher);
    auto answers = call.context.storage.classAnswers(call.teacher.teacherId, classId, call.context.now());
    if (!answers) return notFound(&call.teacher);
    HttpResponse response;
    response.contentType = "text/csv; charset=utf-8; header=present";
    response.body = classCsvText(*report, *answers);
    response.headers.emplace_back("Content-Disposition", disposition(report->info));
    addPrivacyHeaders(response);
    return response;
}

}  // namespace server::pages
