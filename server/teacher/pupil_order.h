// The order of the rows of a class page, as its column links ask for it
// ("?ordem=nome&sentido=desc"): by any column, up or down. Rows without a
// value in the column (no number in class, no answers, no report yet) come
// last either way; ties keep the class's order (number, then name).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/class_records.h"
#include "server/teacher/pupil_totals.h"

namespace server {

enum class PupilColumn { Number, Name, UserName, Right, Answers, Share, Runs, LastReport };

struct PupilOrder {
    PupilColumn column = PupilColumn::Number;
    bool descending = false;
};

/// A row of the class page: the pupil and their totals.
struct ClassRow {
    const ClassPupil* pupil = nullptr;
    PupilTotals totals;
};

/// The column's name in links ("nome").
std::string_view columnKey(PupilColumn column);

/// The order a query asks for; the class's order for anything it does not know.
PupilOrder orderFromQuery(const std::map<std::string, std::string>& query);

/// The query string of a link that orders by `order`: "ordem=nome&sentido=desc".
std::string orderQuery(PupilOrder order);

void sortRows(std::vector<ClassRow>& rows, PupilOrder order);

/// The rows of a class's pupils with their totals, in `order`.
std::vector<ClassRow> classRows(const ClassReport& report, PupilOrder order);

}  // namespace server
