/*
 * Hands the library a way to build the behaviour of each lesson clip class. A summary board looks
 * up its lesson through its parent clip when its behaviour is made; a grid needs nothing but its
 * own clip.
 */
#include "lessons/register.h"

#include "lessons/colouring_grid.h"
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

std::shared_ptr<common::ActivitySlot<Navigator>> registerLessons(stage::Library& library, common::ShellApi& shell) {
    // The shell is captured by reference, so it must outlive the lessons that are made later.
    auto slot = common::attachActivity<Navigator>(
        library, "recorda", [&shell](stage::Clip& lesson) { return std::make_shared<Navigator>(lesson, shell); });
    library.setBehaviour("quadroResumo", [](stage::Clip& board) {
        board.setBehaviour(std::make_shared<SummaryBoard>(board, lessonOf(board)));
    });
    library.setBehaviour("quadriculas", [](stage::Clip& grid) {
        grid.setBehaviour(std::make_shared<ColouringGrid>(grid));
    });
    return slot;
}

}  // namespace lessons
