/*
 * Turns the query of a class page into an order, and a class's report and answers into rows in
 * that order. `orderFromQuery` and `orderQuery` are inverses over one table of keys, so a link
 * written by one is read back by the other. `classRows` joins each pupil with totals and answers,
 * then calls `sortRows`, which compares through `compareIn` and falls back on `classOrderBefore`.
 */
#include "server/teacher/pupil_order.h"

#include <algorithm>
#include <array>
#include <utility>

#include "server/teacher/name_order.h"

namespace server {

namespace {

// Read in both directions, so keys must be unique. A column left out would get an empty key in its
// links, which `orderFromQuery` reads as Number.
constexpr std::array<std::pair<PupilColumn, std::string_view>, 8> columnKeys{{
    {PupilColumn::Number, "numero"},
    {PupilColumn::Name, "nome"},
    {PupilColumn::UserName, "utilizador"},
    {PupilColumn::Right, "certas"},
    {PupilColumn::Answers, "respostas"},
    {PupilColumn::Share, "percentagem"},
    {PupilColumn::Runs, "sessoes"},
    {PupilColumn::LastReport, "ultima"},
}};

constexpr std::string_view orderKey = "ordem";
constexpr std::string_view directionKey = "sentido";
constexpr std::string_view descendingValue = "desc";

/// The class's own order: by number in class (pupils without one last), then by name.
bool classOrderBefore(const ClassRow& a, const ClassRow& b) {
    int numberA = a.pupil->classNumber;
    int numberB = b.pupil->classNumber;
    if (numberA != numberB) {
        // Number 0 means none. With 3 against 0, `numberB == 0` is true and 3 goes first; with 0
        // against 3 it is false. Two zeros never get here and go by name.
        if (numberA == 0 || numberB == 0) return numberB == 0;
        return numberA < numberB;
    }
    return nameBefore(a.pupil->fullName, b.pupil->fullName);
}

/// -1, 0 or 1 as `a` comes before, with or after `b` in `column`, going up;
/// `missing` tells which rows have no value there.
struct Comparison {
    int order = 0;
    bool aMissing = false;
    bool bMissing = false;
};

template <typename T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The flags are set only for Number, Share and LastReport; the other columns have a value in every
// row. Where a flag is set, `order` means nothing and the caller must look at the flag first.
Comparison compareIn(PupilColumn column, const ClassRow& a, const ClassRow& b) {
    const PupilTotals& x = a.totals;
    const PupilTotals& y = b.totals;
    switch (column) {
    case PupilColumn::Number:
        return {compareValues(a.pupil->classNumber, b.pupil->classNumber), a.pupil->classNumber == 0,
                b.pupil->classNumber == 0};
    case PupilColumn::Name:
        // `nameBefore` is false both ways for equal names, so without this test they would compare
        // as 1 in both directions, which is no valid order for a sort.
        if (a.pupil->fullName == b.pupil->fullName) return {};
        return {nameBefore(a.pupil->fullName, b.pupil->fullName) ? -1 : 1};
    case PupilColumn::UserName:
        if (a.pupil->userName == b.pupil->userName) return {};
        return {nameBefore(a.pupil->userName, b.pupil->userName) ? -1 : 1};
    case PupilColumn::Right: return {compareValues(x.right, y.right)};
    case PupilColumn::Answers: return {compareValues(x.answers, y.answers)};
    case PupilColumn::Share:
        // right/answers against right'/answers', without division.
        return {compareValues(x.right * y.answers, y.right * x.answers), x.answers == 0, y.answers == 0};
    case PupilColumn::Runs: return {compareValues(x.runs, y.runs)};
    case PupilColumn::LastReport:
        return {compareValues(a.lastAnswerAt.value_or(0), b.lastAnswerAt.value_or(0)), !a.lastAnswerAt,
                !b.lastAnswerAt};
    }
    return {};
}

}  // namespace

std::string_view columnKey(PupilColumn column) {
    for (const auto& [known, key] : columnKeys) {
        if (known == column) return key;
    }
    return {};
}

PupilOrder orderFromQuery(const std::map<std::string, std::string>& query) {
    PupilOrder order;
    auto column = query.find(std::string(orderKey));
    if (column == query.end()) return order;
    // An unknown key matches nothing and leaves the default, Number. Without "ordem" the function
    // has already returned, and "sentido" is not looked at.
    for (const auto& [known, key] : columnKeys) {
        if (key == column->second) order.column = known;
    }
    auto direction = query.find(std::string(directionKey));
    order.descending = direction != query.end() && direction->second == descendingValue;
    return order;
}

std::string orderQuery(PupilOrder order) {
    std::string query = std::string(orderKey) + "=" + std::string(columnKey(order.column));
    // Going up is the default when read back, so it is left out of the link.
    if (order.descending) query += "&" + std::string(directionKey) + "=" + std::string(descendingValue);
    return query;
}

void sortRows(std::vector<ClassRow>& rows, PupilOrder order) {
    // This sort settles the ties of the next one: being stable, the second keeps this order among
    // rows it finds equal.
    std::stable_sort(rows.begin(), rows.end(), classOrderBefore);
    std::stable_sort(rows.begin(), rows.end(), [&](const ClassRow& a, const ClassRow& b) {
        Comparison comparison = compareIn(order.column, a, b);
        // Decided before the direction, so that going down does not bring the empty rows to the
        // top: shares of 50 %, none and 75 % become 75, 50, none. Two empty rows count as equal.
        if (comparison.aMissing || comparison.bMissing) return !comparison.aMissing && comparison.bMissing;
        // Going down asks for `> 0` and does not reverse the result, which would turn the ties
        // round as well.
        return order.descending ? comparison.order > 0 : comparison.order < 0;
    });
}

std::vector<ClassRow> classRows(const ClassReport& report, PupilOrder order, const AnswerSummary& answers) {
    auto byPupil = answersByPupil(answers);
    std::vector<ClassRow> rows;
    rows.reserve(report.pupils.size());
    for (const ClassPupil& pupil : report.pupils) {
        // The row points into `report.pupils`, so the report must outlive the rows and its pupils
        // must not move.
        ClassRow row{&pupil, totalsOf(pupil.progress), {}, {}};
        if (auto found = byPupil.find(pupil.id); found != byPupil.end()) row.answers = found->second;
        row.answers = withFlags(row.answers, row.totals.answered);
        // The answers' own time wins; the arrival of the last report stands in when there is none.
        // With neither, the row counts as empty in the LastReport column.
        row.lastAnswerAt = row.answers.lastAnsweredAt ? row.answers.lastAnsweredAt : row.totals.lastReportAt;
        rows.push_back(std::move(row));
    }
    sortRows(rows, order);
    return rows;
}

}  // namespace server
