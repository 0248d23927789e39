// The shell: the outermost clip of the app. It runs the start-up, reveals
// the main menu when the spinner ends, hands over to the three activities
// and back, and owns what outlives one screen: the score, the level-3
// flags and the sound switch. The account, the pen and the activities are
// its peers, reached through the ports of common/peers.h.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "common/peers.h"
#include "common/services.h"
#include "common/session.h"
#include "common/shell_api.h"
#include "common/shell_fields.h"
#include "shell/menu_gate.h"
#include "shell/score.h"
#include "stage/clip.h"
#include "stage/pending_step.h"
#include "stage/tween.h"

namespace shell {

/// The shell's peers, connected by the app before the root clip starts.
struct Peers {
    common::AccountPort* account = nullptr;
    const common::Session* session = nullptr;
    common::PenPort* pen = nullptr;
    common::Activity* lessons = nullptr;
    common::Activity* level1 = nullptr;
    common::Activity* level3 = nullptr;
};

class Shell : public common::ShellApi {
public:
    static constexpr const char* offlineText = "Sem ligação — as respostas ficam guardadas";
    static constexpr const char* notSavedText = "Não foi possível guardar as respostas neste computador";
    /// Pipo's words after a right and after a wrong answer.
    static constexpr const char* rightWord = "Muito bem!";
    static constexpr const char* wrongWord = "Boa tentativa!";

    explicit Shell(common::Services& services) : services_(services) {}

    /// Becomes the behaviour of the root clip: the start-up runs on its
    /// only frame.
    void attach(stage::Clip& root);
    void connect(const Peers& peers) { peers_ = peers; }
    /// Replaces the account (tests record the reports this way).
    void setAccount(common::AccountPort* account) { peers_.account = account; }

    // ---- Offered to the peers ----------------------------------------------
    void reportAnswer(const wire::Item& item, bool right) override;
    bool questionReported(std::size_t index) const override { return score_.reported(index); }
    void reportFirstAnswer(std::size_t index, bool right) override;
    void setCounters(int right, int total) override;
    void setFlags(const std::vector<int>& flags) override { score_.setFlags(flags); }
    void markAnswered(const std::vector<int>& flags) override { score_.markAnswered(flags); }
    void clearFlags() override { score_.setFlags({}); }
    /// The flags themselves, for the tests and the automation mode.
    std::vector<int>& globalProblems() { return score_.globalProblems(); }
    void liveIndic(int place) override;
    void showOfflineSign(common::OfflineSign sign) override;
    void playClickSound() override;
    stage::Clip& keypad() override { return *tecladoVirtual_; }
    void retmenu_F() override;
    bool menuShown() const override { return gate_ && gate_->isOpen(); }

    // ---- The shell's own operations -----------------------------------------
    /// The end of the spinner's fade: the menu appears.
    void FX();
    /// The three activity buttons: the lessons, level 1 and level 3.
    void F_nivel0();
    void F_nivel1();
    void F_nivel3();

    // ---- State ---------------------------------------------------------------
    Score& score() { return score_; }
    const Score& score() const { return score_; }
    /// The shell's shared fields (the user code from the session; the box
    /// selector is level 1's and not known here).
    common::ShellFields fields() const;
    bool soundOn() const { return soundOn_; }
    /// Sets the score bar's width from the counters.
    void updateBar();
    stage::Clip& root() { return *root_; }
    /// True once the root clip is the shell's.
    bool attached() const { return root_ != nullptr; }

private:
    void startUp();
    void wireMenu();
    void wireDeviceKeys();
    void wireCredits();
    void wireOutsideLinks();
    /// Tells the stage which of the shell's screens will show next.
    void expectShown(std::initializer_list<const char*> screens);
    /// Starts a hand-over unless one is under way.
    bool beginHandOver();
    void handOverTweens(double subBTSeconds, void (Shell::*done)());
    /// The ends of the three hand-overs: the lessons, level 1, level 3.
    void inv000();
    void inv01();
    void inv03();
    /// The logo has moved away: the small title takes its place.
    void ts();
    /// The menu's buttons and bar hidden at the end of a hand-over.
    void hideMenu();
    /// The keyboard's focus, on the card that started the hand-over, goes
    /// into the activity it opened (its first control).
    void focusInto(std::string_view activity);
    /// The counters noted as a visit to an activity begins.
    void beginVisit();
    /// Back on the menu: what the visit counted, for a few seconds.
    void showVisitSummary();
    /// Pipo after an answer: a jump and three stars for a right one, a
    /// gentle word for a wrong one; gone within a second, taking no input.
    void celebrate(bool right);
    /// The cards and the bar fade in, each taking the pointer once its
    /// fade has begun (the menu's reveal and the return to it).
    void fadeInMenu();
    bool loggedIn() const { return peers_.session && peers_.session->loggedIn(); }

    template <class T = stage::Node>
    T& child(std::string_view name) {
        return root_->get<T>(name);
    }
    stage::Stage& stage();

    common::Services& services_;
    Peers peers_;
    stage::Clip* root_ = nullptr;
    stage::Clip* tecladoVirtual_ = nullptr;
    std::unique_ptr<MenuGate> gate_;

    Score score_;
    bool soundOn_ = true;
    bool handingOver_ = false;
    /// The card the open activity was started from, which has the focus
    /// again back on the menu.
    std::string cameFrom_;
    /// The counters when the open activity began, for its visit's summary.
    int visitRight_ = 0, visitAnswers_ = 0;
    stage::PendingStep summaryAway_;
    stage::PendingStep celebrationAway_;
};

}  // namespace shell
