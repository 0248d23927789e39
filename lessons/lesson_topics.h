// What the summary board asks of the lesson: to go to a topic's page.
#pragma once

#include <string_view>

namespace lessons {

class LessonTopics {
public:
    virtual ~LessonTopics() = default;
    /// Shows the page navigator and the summary button, hides the button
    /// that leaves the board, and moves to the page of a frame label: held
    /// there, or playing on from it until a page holds.
    virtual void goToTopic(std::string_view label, bool playing) = 0;
};

}  // namespace lessons
