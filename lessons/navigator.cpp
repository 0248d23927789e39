/*
 * Runs the lesson clip page by page. The constructor puts a script on each page, and enterPage
 * sets that page's controls, checks and practice answers before it decides whether the clip holds.
 * The button handlers move the clip or switch the views of page 1, and rely on the entry of the
 * page they reach for the rest. The buttons are wired on the first entry of page 1, so the clip
 * has to pass there before they respond.
 */
#include "lessons/navigator.h"

#include <string>

#include "lessons/controls.h"
#include "lessons/lesson_pages.h"
#include "stage/text_field.h"

namespace lessons {

using stage::EventType;

namespace {

void onClick(stage::Node& control, const std::string& key, std::function<void()> action) {
    control.on(EventType::Click, [action = std::move(action)](stage::Event&) { action(); }, key);
}

}  // namespace

Navigator::Navigator(stage::Clip& lesson, common::ShellApi& shell)
    : lesson_(lesson), shell_(shell), checks_(lesson), practice_(lesson) {
    // The page number is captured by value, so each script keeps its own after the loop ends.
    for (int page = 1; page <= pageCount; ++page) lesson_.setFrameScript(page, [this, page] { enterPage(page); });
}

void Navigator::show(std::string_view name) const { setShown(lesson_, name, true); }
void Navigator::hide(std::string_view name) const { setShown(lesson_, name, false); }

void Navigator::wire() {
    // Page 1 is entered again by the back and summary buttons; the flag keeps the wiring to the
    // first time.
    if (wired_) return;
    wired_ = true;
    onClick(lesson_.get<stage::Node>("av"), "avF", [this] { avF(); });
    onClick(lesson_.get<stage::Node>("re"), "reF", [this] { reF(); });
    onClick(lesson_.get<stage::Node>("quadroResumoVBT"), "quadroResumoVBTF", [this] { quadroResumoVBTF(); });
    onClick(lesson_.get<stage::Node>("avancarResumo"), "avancarResumoF", [this] { avancarResumoF(); });
    auto& sections = lesson_.get<stage::Clip>("paginasNav");
    for (int section = 1; section <= int(sectionStarts.size()); ++section) {
        std::string n = std::to_string(section);
        onClick(sections.get<stage::Node>("bp" + n), "bt_F" + n, [this, section] { bt_F(section); });
    }
    onClick(lesson_.get<stage::Node>("retmenu"), "retmenu_F", [this] { shell_.retmenu_F(); });
    checks_.wire();
}

void Navigator::enterPage(int page) {
    lesson_.get<stage::TextField>("paginasT").setText(std::to_string(page));
    switch (page) {
        case 1:
            wire();
            show("av");
            show("re");
            hide("quadroResumoVBT");
            hide("pipoIni");
            hide("paginasNav");
            checks_.close(true);
            break;
        case 2: show("pipoIni"); break;
        case 37:
        case 46: checks_.close(false); break;
        case 38: checks_.setUpQuestion(AnswerChecks::Placement::Page38); break;
        case 47:
        case 50: checks_.setUpQuestion(AnswerChecks::Placement::Pages47And50); break;
        case 39:
        case 48:
        case 51: checks_.judge(page); break;
        default: break;
    }
    practice_.enter();
    // A clip that plays into page 38 runs on through 39 and holds at 40, the next page for which
    // letsPlayOn is false.
    if (!letsPlayOn(page)) lesson_.stop();
}

void Navigator::avF() {
    // Forward paging ends on the lesson's last page; beyond it (pages that
    // only the summary board reaches) the button just goes away.
    if (page() >= lastLessonPage) {
        hide("av");
        return;
    }
    lesson_.nextFrame();
    // The page is read again after the move: from 79 the clip now stands on 80, so the button goes
    // at once and not on a further click.
    if (page() == lastLessonPage) hide("av");
    show("re");
}

void Navigator::reF() {
    if (page() > 2) {
        lesson_.prevFrame();
        show("av");
        show("quadroResumoVBT");
    } else if (page() == 2) {
        lesson_.gotoAndStop(1);
        // This comes after the move because the entry of page 1 hides the same button.
        show("quadroResumoVBT");
        show("av");
        hide("quadroResumo");
        hide("avancarResumo");
    } else {
        hide("quadroResumoVBT");
        show("re");
        show("quadroResumo");
        show("avancarResumo");
        hide("pipoIni");
        hide("paginasNav");
    }
}

void Navigator::quadroResumoVBTF() {
    show("avancarResumo");
    hide("paginasNav");
    if (page() == 1) {
        hide("pipoIni");
        show("quadroResumo");
        hide("quadroResumoVBT");
    } else {
        // Page 1's entry and its fresh board make the summary view.
        lesson_.gotoAndStop(1);
    }
}

void Navigator::avancarResumoF() {
    show("quadroResumoVBT");
    hide("quadroResumo");
    hide("avancarResumo");
    show("pipoIni");
    show("paginasNav");
    show("re");
}

void Navigator::bt_F(int section) {
    if (section < 1 || section > int(sectionStarts.size())) return;
    checks_.close(false);
    // Sections count from 1 and the array from 0: section 4 reads index 3 and lands on page 30.
    // The range check above keeps the index inside the array.
    lesson_.gotoAndStop(sectionStarts[std::size_t(section - 1)]);
}

// The controls are set before the move, so whatever the entry of the new page does to them has the
// last word.
void Navigator::goToTopic(std::string_view label, bool playing) {
    show("paginasNav");
    hide("avancarResumo");
    show("quadroResumoVBT");
    if (playing)
        lesson_.gotoAndPlay(label);
    else
        lesson_.gotoAndStop(label);
}

}  // namespace lessons
