// The practice pages: each part ends with a few questions whose worked
// answers a button shows and hides, before the part's summary; nothing is
// judged or scored.
#include <gtest/gtest.h>

#include "lessons/lesson_pages.h"
#include "lessons_app.h"

using lessons_test::Pupil;

namespace {

// The first line of the page's text, markup included. When there is no line break, find gives npos
// and substr returns the whole text.
std::string title(Pupil& pupil) {
    const std::string& text = pupil.app.at<stage::TextField>("recorda.txtPagina").text();
    return text.substr(0, text.find('\n'));
}

std::string buttonLabel(Pupil& pupil) { return pupil.app.at<stage::TextField>("recorda.btRespostas.label").text(); }

}  // namespace

TEST(PracticePages, EveryPartHasOnePracticePageAndThenItsSummary) {
    Pupil pupil;
    auto& lesson = pupil.lesson();
    const auto& starts = lessons::sectionStarts;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        // A part ends one page before the next one starts, and the last part ends at
        // lastLessonPage. With starts 2 and 10, the first part covers pages 2 to 9.
        int first = starts[s], last = s + 1 < starts.size() ? starts[s + 1] - 1 : lessons::lastLessonPage;
        std::vector<int> practice, summary;
        for (int page = first; page <= last; ++page) {
            lesson.gotoAndStop(page);
            std::string t = title(pupil);
            // The brackets belong to the markup round the title, so the word must fill its
            // element; the summary's search below leaves the end open and accepts a longer
            // heading.
            if (t.find(">Prática<") != std::string::npos) {
                practice.push_back(page);
                EXPECT_TRUE(pupil.lesson().child("btRespostas") && pupil.lesson().child("txtRespostas")) << page;
            }
            if (t.find(">Em resumo") != std::string::npos) summary.push_back(page);
        }
        // These two must stop the test on failure, because the lines below read the first entry of
        // each list.
        ASSERT_EQ(practice.size(), 1u) << "part " << s + 1;
        ASSERT_EQ(summary.size(), 1u) << "part " << s + 1;
        // For pages 40 to 49 the middle is (40 + 49 + 1) / 2 = 45, so a practice page on 45 just
        // passes.
        EXPECT_GE(practice[0], (first + last + 1) / 2) << "part " << s + 1 << ": practice near the part's end";
        EXPECT_LT(practice[0], summary[0]) << "part " << s + 1;
    }
}

TEST(PracticePages, TheButtonShowsAndHidesTheAnswersWhichStartHiddenOnEveryVisit) {
    struct Case {
        int page;
        const char* show;
        const char* hide;
    } cases[] = {{8, "Ver as respostas", "Esconder as respostas"},
                 {45, "Ver as respostas", "Esconder as respostas"},
                 {77, "Ver a resposta", "Esconder a resposta"}};
    for (const auto& c : cases) {
        Pupil pupil;
        pupil.goTo(c.page);
        EXPECT_FALSE(pupil.shown("txtRespostas")) << c.page;
        EXPECT_EQ(buttonLabel(pupil), c.show);
        pupil.tap("btRespostas");
        EXPECT_TRUE(pupil.shown("txtRespostas")) << c.page;
        EXPECT_EQ(buttonLabel(pupil), c.hide);
        pupil.tap("btRespostas");
        EXPECT_FALSE(pupil.shown("txtRespostas")) << c.page;
        EXPECT_EQ(buttonLabel(pupil), c.show);

        // The answers are opened before leaving, so finding them hidden on return shows that the
        // visit resets them and not that they were never shown.
        pupil.tap("btRespostas");
        pupil.tap("av");
        pupil.tap("re");
        ASSERT_EQ(pupil.page(), c.page);
        EXPECT_FALSE(pupil.shown("txtRespostas")) << "a new visit starts with the answers hidden";
        // The button is tried once more because a page entered again must have its button
        // connected again.
        pupil.tap("btRespostas");
        EXPECT_TRUE(pupil.shown("txtRespostas")) << "the new page's button is wired";
    }
}

TEST(PracticePages, ShowingTheAnswersCountsForNothing) {
    Pupil pupil;
    pupil.goTo(17);
    // Empties the record of sounds played on the way here, so the loop below judges those of the
    // button alone.
    pupil.app.sound.takePlayed();
    pupil.tap("btRespostas");
    EXPECT_EQ(pupil.app.shell().fields().globalTotal, 0);
    for (const auto& sound : pupil.app.sound.takePlayed()) {
        EXPECT_NE(sound, "certo");
        EXPECT_NE(sound, "wrong");
    }
}
