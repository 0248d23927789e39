// The summary board `quadroResumo` of page 1: three topic buttons, each
// opening a panel whose go button takes the lesson to that topic.
#pragma once

#include <string>

#include "lessons/lesson_topics.h"
#include "stage/clip.h"

namespace lessons {

class SummaryBoard {
public:
    /// `lesson` may be null (a board outside the lessons): its go buttons
    /// then do nothing.
    SummaryBoard(stage::Clip& board, LessonTopics* lesson);

    /// A topic button (1 properties, 2 m.d.c., 3 m.m.c.) shows its panel.
    void botaoP_F(int topic);
    /// A panel's close button hides that panel.
    void Closevertabuada_F(int topic);
    /// A panel's go button: the lesson goes to the topic's page.
    void goButton_F(int topic);

private:
    /// Wires the nine controls and closes every panel; the board's only
    /// frame runs it each time a board is made.
    void setUp();
    stage::Clip& panel(int topic) const;

    stage::Clip& board_;
    LessonTopics* lesson_;
};

}  // namespace lessons
