// Level 1 by exercise type, for a class or a pupil: each of the eleven
// types by name, how many answers it had and how many of them were right,
// and their share.
#pragma once

#include <array>

#include "server/teacher/answer_figures.h"
#include "server/teacher/html.h"

namespace server::pages {

/// `whose` says whose answers they are, in the sentence above the table:
/// "da turma", "do aluno".
html::Markup exerciseTypeTable(const std::array<Tally, exerciseTypeCount>& types, std::string_view whose);

}  // namespace server::pages
