#include "lessons/register.h"

#include "lessons/colouring_grid.h"
#include "lessons/navigator.h"
#include "lessons/summary_board.h"

namespace lessons {

namespace {

/// The lesson a summary board sits in, or null when it sits elsewhere.
LessonTopics* lessonOf(const stage::Clip& board) {
    stage::Clip* parent = board.parent();
    if (!parent || parent->className() != "recorda") return nullptr;
    return parent->behaviour<Navigator>();
}

}  // namespace

void registerLessons(stage::Library& library, common::Services&, common::ShellApi& shell) {
    library.setBehaviour("recorda", [&shell](stage::Clip& lesson) {
        lesson.setBehaviour(std::make_shared<Navigator>(lesson, shell));
    });
    library.setBehaviour("quadroResumo", [](stage::Clip& board) {
        board.setBehaviour(std::make_shared<SummaryBoard>(board, lessonOf(board)));
    });
    library.setBehaviour("quadriculas", [](stage::Clip& grid) {
        grid.setBehaviour(std::make_shared<ColouringGrid>(grid));
    });
}

}  // namespace lessons
