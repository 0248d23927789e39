#include "lessons/summary_board.h"

#include <array>

#include "common/panel_keys.h"

namespace lessons {

using stage::EventType;

namespace {

struct Topic {
    const char* button;     ///< opens the panel
    const char* panel;
    const char* goButton;   ///< inside the panel
    const char* label;      ///< the lesson's frame label
    bool playing;           ///< the lesson plays on from the label
    const char* openKey;
    const char* closeKey;
    const char* goKey;
};

constexpr std::array<Topic, 3> topics{{
    {"botaoP1", "propriedadesMC", "propriedadesB", "propriedades", true, "botaoP1_F", "Closevertabuada_F2",
     "propriedadesB_F2"},
    {"botaoP2", "mdcMC", "mdcB", "mdcpos", false, "botaoP2_F", "Closevertabuada_F3", "mdcB_F2"},
    {"botaoP3", "mmcMC", "mmcB", "mmcpos", false, "botaoP3_F", "Closevertabuada_F4", "mmcB_F2"},
}};

bool known(int topic) { return topic >= 1 && topic <= int(topics.size()); }
const Topic& topicAt(int topic) { return topics[std::size_t(topic - 1)]; }

}  // namespace

SummaryBoard::SummaryBoard(stage::Clip& board, LessonTopics* lesson) : board_(board), lesson_(lesson) {
    board_.setFrameScript(1, [this] { setUp(); });
}

stage::Clip& SummaryBoard::panel(int topic) const { return board_.get<stage::Clip>(topicAt(topic).panel); }

void SummaryBoard::setUp() {
    for (int topic = 1; topic <= int(topics.size()); ++topic) {
        const Topic& t = topicAt(topic);
        auto& p = panel(topic);
        board_.get<stage::Node>(t.button).on(EventType::Click, [this, topic](stage::Event&) { botaoP_F(topic); },
                                             t.openKey);
        auto& close = p.get<stage::Node>("botaoClose");
        close.on(EventType::Click, [this, topic](stage::Event&) { Closevertabuada_F(topic); }, t.closeKey);
        common::keepKeysIn(p, close);
        p.get<stage::Node>(t.goButton).on(EventType::Click, [this, topic](stage::Event&) { goButton_F(topic); },
                                          t.goKey);
        p.hide();
    }
}

void SummaryBoard::botaoP_F(int topic) {
    if (!known(topic)) return;
    auto& p = panel(topic);
    p.show();
    // Panels lie over one another; the one just asked for comes on top, so
    // that it is the one seen while others stay open beneath it.
    if (board_.indexOf(p) + 1 != board_.children().size()) board_.addChild(p.shared_from_this());
}

void SummaryBoard::Closevertabuada_F(int topic) {
    if (known(topic)) panel(topic).hide();
}

void SummaryBoard::goButton_F(int topic) {
    if (!known(topic) || !lesson_) return;
    const Topic& t = topicAt(topic);
    // Leaving page 1 takes the board away: nothing of it is used after this.
    lesson_->goToTopic(t.label, t.playing);
}

}  // namespace lessons
