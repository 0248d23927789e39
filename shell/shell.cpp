#include "shell/shell.h"

#include "common/panel_keys.h"
#include "shell/score_texts.h"
#include "stage/stage.h"
#include "stage/text_field.h"
#include "wire/protocol.h"

namespace shell {

using stage::EventType;

namespace {

void onClick(stage::Node& n, const char* key, std::function<void()> f) {
    n.on(EventType::Click, [f = std::move(f)](stage::Event&) { f(); }, key);
}

}  // namespace

stage::Stage& Shell::stage() { return *root_->stage(); }

void Shell::attach(stage::Clip& root) {
    root_ = &root;
    gate_ = std::make_unique<MenuGate>(root);
    root.setFrameScript(1, [this] { startUp(); });
}

void Shell::startUp() {
    // One frame, held; sound on. (A desktop has no player context menu whose
    // play and rewind items would need switching off.)
    root_->stop();
    soundOn_ = true;

    if (peers_.pen) peers_.pen->wire(*root_);

    // Nobody is logged in yet: the menu bar shows the login button only, and
    // the login panels stay hidden until asked for (the account wires them).
    auto& bar = child<stage::Clip>("subBT");
    bar.get<stage::Node>("logout").hide();
    child("login2").hide();
    bar.get<stage::Node>("nomeUserLG").hide();
    if (peers_.account) peers_.account->wire(*root_);
    child("autenticacao").hide();
    child("mensagens").hide();

    // The flags start clear; the store opens and a remembered login is sent.
    clearFlags();
    services_.store.open("fatorlab0001");
    if (peers_.account) peers_.account->imLogged();

    // The score bar waits for the menu; the device menu for its key.
    child("liveIndicator").hide();
    updateBar();
    wireDeviceKeys();
    child("menuAndroid").hide();

    // The return button, the credits and the sheet's cover.
    auto& retmenu = child("retmenu");
    retmenu.hide();
    // No arrow leaves an activity for the controls around it.
    for (const char* activity : {"qN1", "qN3", "recorda"}) child<stage::Clip>(activity).setArrowRegion();
    onClick(retmenu, "retmenu_F", [this] { retmenu_F(); });
    wireCredits();
    child("capa").hide();
    child("celebracao").hide();
    auto& summary = child("resumoVisita");
    summary.hide();
    onClick(summary, "resumoVisita_F", [&summary] { summary.hide(); });

    // The keypad of level 1 (the sheet routes it to its boxes).
    tecladoVirtual_ = &child<stage::Clip>("tecladoVirtual");
    tecladoVirtual_->hide();

    // The button bar appears with the menu; the sheet waits for its button.
    bar.hide();
    wireOutsideLinks();
    child("qN1").hide();
    wireMenu();
    child("titsubst").hide();
    // The cards are laid out under the spinner already; they take no press
    // before the menu fades in.
    gate_->close();
}

void Shell::wireMenu() {
    onClick(child("nivel0"), "F_nivel0", [this] { F_nivel0(); });
    onClick(child("nivel1"), "F_nivel1", [this] { F_nivel1(); });
    onClick(child("nivel3"), "F_nivel3", [this] { F_nivel3(); });
}

void Shell::wireDeviceKeys() {
    auto& menu = child<stage::Clip>("menuAndroid");
    // The listener is the stage's: it acts only while this root is shown.
    stage().onKeyDown("checkKeypress", root_->visit().bind([&menu](stage::Event& e) {
        switch (e.key) {
            case stage::Key::Back:  // never leaves the app or the activity
            case stage::Key::Escape:  // a desktop's back key
                e.preventDefault();
                menu.hide();
                break;
            case stage::Key::Menu: menu.setVisible(!menu.visible()); break;
            case stage::Key::Search: menu.hide(); break;
            default: break;
        }
    }));
    common::keepKeysIn(menu, [&menu] { menu.hide(); });
    // Its one item leaves the app: it waits for a Tab, not for the Enter
    // that may follow the menu key.
    menu.setScopeTakesFocus(false);
    auto& exitButton = menu.get<stage::Clip>("androidBT4");
    exitButton.setHandCursor(true);
    auto& label = exitButton.get<stage::TextField>("androidBT4Text");
    label.setMouseEnabled(false);
    exitButton.on(EventType::Over, [&label](stage::Event&) { label.setTextColor(0x000000); }, "over");
    exitButton.on(EventType::Out, [&label](stage::Event&) { label.setTextColor(0xFFFFFF); }, "out");
    exitButton.on(EventType::Click, [this](stage::Event& e) {
        e.preventDefault();
        services_.exit.exit();
    }, "sairAndroid");
}

void Shell::wireCredits() {
    auto& credits = child<stage::Clip>("creditosMC");
    credits.setScale(0.1);
    credits.hide();
    auto& background = credits.get<stage::Node>("fundoCr");
    onClick(child<stage::Clip>("subBT").get<stage::Node>("creditos"), "Clickbtcreditos", [this, &credits, &background] {
        playClickSound();
        credits.show();
        stage().tween(credits, 1).y(325).alpha(1).scale(1).ease(stage::Ease::ElasticInOut).onComplete([&background] {
            background.show();
        });
    });
    common::keepKeysIn(credits, credits.get<stage::Node>("btfechar"));
    onClick(credits.get<stage::Node>("btfechar"), "F_creditosMCClose", [this, &credits, &background] {
        playClickSound();
        background.hide();
        stage().tween(credits, 1).y(898).alpha(1).scale(1).ease(stage::Ease::ElasticInOut).onComplete([&credits] {
            credits.hide();
        });
    });
}

void Shell::wireOutsideLinks() {
    // A page that cannot be opened is ignored: nothing shows, the app goes on.
    auto open = [this](const std::string& url, platform::Window window) {
        try {
            services_.browser.open(url, window);
        } catch (const std::exception&) {
        }
    };
    auto& bar = child<stage::Clip>("subBT");
    auto link = [this, &bar, open](const char* button, const std::string& url) {
        onClick(bar.get<stage::Node>(button), button, [this, url, open] {
            playClickSound();
            open(url, platform::Window::New);
        });
    };
    link("facebookBT", services_.settings.socialUrl);
    link("wwwBT", services_.settings.siteUrl);
    link("moreAppsBT", services_.settings.storeUrl);
    std::string host = services_.settings.platformUrl;
    if (!host.empty() && host.back() != '/') host += '/';
    onClick(child<stage::Clip>("login2").get<stage::Node>("hiperlink"), "hiperlink",
            [open, page = host + wire::menuPage] { open(page, platform::Window::Self); });
}

void Shell::playClickSound() {
    if (soundOn_) services_.sound.play("selectionsound");
}

// ---- The menu ---------------------------------------------------------------

void Shell::FX() {
    auto& spinner = child<stage::Clip>("spinner");
    spinner.hide();
    spinner.stop();
    for (const char* card : {"nivel0", "nivel1", "nivel3"}) {
        auto& b = child(card);
        b.setY(385);
        b.setAlpha(0);
    }
    fadeInMenu();
    child("liveIndicator").setAlpha(1);
}

void Shell::fadeInMenu() {
    const double delays[] = {0, 0.15, 0.45};
    const char* cards[] = {"nivel0", "nivel1", "nivel3"};
    for (int i = 0; i < 3; ++i) {
        auto& b = child(cards[i]);
        b.show();
        stage().tween(b, 0.75).alpha(1).delay(delays[i]);
        gate_->openAfter(cards[i], delays[i]);
    }
    auto& bar = child("subBT");
    bar.show();
    bar.setAlpha(0);
    stage().tween(bar, 2).alpha(1);
    gate_->openAfter("subBT", 0);
}

bool Shell::beginHandOver() {
    // A second activity button pressed while the menu fades out would start
    // a second hand-over and leave two activities shown.
    if (handingOver_) return false;
    handingOver_ = true;
    // From here until the return, nothing of the menu takes the pointer,
    // and the account's panels go with the menu.
    gate_->close();
    if (peers_.account) peers_.account->closePanels();
    beginVisit();
    return true;
}

void Shell::beginVisit() {
    visitRight_ = score_.globalScore();
    visitAnswers_ = score_.globalTotal();
    summaryAway_.cancel();
    child("resumoVisita").hide();
}

void Shell::showVisitSummary() {
    // Counters fetched from the platform meanwhile may have moved them back.
    const int answers = score_.globalTotal() - visitAnswers_, right = score_.globalScore() - visitRight_;
    std::string text = right >= 0 && right <= answers ? visitSummary(answers, right) : "";
    if (text.empty()) return;
    auto& summary = child<stage::TextField>("resumoVisita");
    summary.setText(std::move(text));
    summary.show();
    summaryAway_ = stage::PendingStep(stage().wait(6, [&summary] { summary.hide(); }, root_->visit()));
}

void Shell::handOverTweens(double subBTSeconds, void (Shell::*done)()) {
    auto& logo = child("logoMC");
    stage().tween(logo, 1).x(122).y(44).alpha(0).scale(0.55).onComplete([this] { ts(); });
    stage().tween(child("nivel0"), 1).alpha(0).delay(0.25);
    stage().tween(child("nivel1"), 1).alpha(0).delay(0.5);
    stage().tween(child("nivel3"), 1).alpha(0).delay(1);
    stage().tween(child("subBT"), subBTSeconds).alpha(0).delay(1).onComplete([this, done] { (this->*done)(); });
    child("liveIndicator").hide();
}

void Shell::expectShown(std::initializer_list<const char*> screens) {
    // What the hand-over ends on: its pictures and texts can be made ready
    // while the menu fades.
    for (const char* name : screens) stage().expectShown(child(name));
}

void Shell::F_nivel0() {
    if (!beginHandOver()) return;
    cameFrom_ = "nivel0";
    expectShown({"recorda", "titsubst", "ativaLapis"});
    handOverTweens(1, &Shell::inv000);
    auto& lessons = child("recorda");
    lessons.setAlpha(0);
    lessons.show();
    stage().tween(lessons, 1).y(366).alpha(1).delay(1).onComplete([this] { inv000(); });
}

void Shell::F_nivel1() {
    if (!beginHandOver()) return;
    cameFrom_ = "nivel1";
    expectShown({"qN1", "capa", "retmenu", "titsubst", "ativaLapis", "liveIndicator"});
    handOverTweens(1, &Shell::inv01);
}

void Shell::F_nivel3() {
    if (!beginHandOver()) return;
    cameFrom_ = "nivel3";
    expectShown({"qN3", "retmenu", "titsubst", "ativaLapis", "liveIndicator"});
    handOverTweens(1.25, &Shell::inv03);
}

void Shell::ts() {
    child("logoMC").hide();
    child("titsubst").show();
}

void Shell::hideMenu() {
    handingOver_ = false;
    for (const char* name : {"nivel0", "nivel1", "nivel3", "subBT"}) child(name).hide();
}

void Shell::inv000() {
    hideMenu();
    if (peers_.lessons) peers_.lessons->enter();
    if (peers_.pen) peers_.pen->showToggle(false);
    liveIndic(2);
    focusInto("recorda");
}

void Shell::inv01() {
    hideMenu();
    auto& sheet = child<stage::Clip>("qN1");
    sheet.show();
    sheet.setY(180);
    if (peers_.level1) peers_.level1->enter();
    child("retmenu").show();
    child("capa").show();
    if (peers_.pen) peers_.pen->showToggle(true);
    liveIndic(1);
    focusInto("qN1");
}

void Shell::inv03() {
    hideMenu();
    auto& set = child<stage::Clip>("qN3");
    set.show();
    if (peers_.level3) peers_.level3->enter();
    set.setY(280);
    child("retmenu").show();
    child("capa").hide();
    if (peers_.pen) peers_.pen->showToggle(true);
    liveIndic(1);
    focusInto("qN3");
}

void Shell::focusInto(std::string_view activity) {
    auto& input = stage().input();
    // Only a pupil on the keys: after a pointer's touch nothing has the focus.
    if (cameFrom_.empty() || input.focus() != &child(cameFrom_)) return;
    input.focusFirstIn(child(activity));
}

void Shell::retmenu_F() {
    // A return during a hand-over drops what the hand-over still had to do:
    // the lessons' slide-in would otherwise end by hiding the menu again,
    // and a fade-out not yet begun would take over the fade-in below.
    handingOver_ = false;
    auto& lessons = child("recorda");
    for (const char* part : {"recorda", "subBT", "nivel0", "nivel1", "nivel3"}) stage().cancelTweensOf(child(part));

    if (peers_.level3) peers_.level3->leave();
    child("qN1").hide();
    liveIndic(0);
    if (peers_.level1) peers_.level1->leave();
    if (peers_.lessons) peers_.lessons->leave();
    auto& logo = child("logoMC");
    logo.show();
    stage().tween(logo, 1).x(512).y(101).alpha(1).scale(1).ease(stage::Ease::ElasticInOut);
    child("titsubst").hide();
    fadeInMenu();
    lessons.hide();
    lessons.setAlpha(0);
    lessons.setY(1120);
    for (const char* name : {"retmenu", "capa", "qN3"}) child(name).hide();
    if (peers_.pen) peers_.pen->hide();
    showVisitSummary();
    // Back on the card the pupil came from (it takes keys once it has faded in).
    if (!cameFrom_.empty()) stage().input().setFocus(&child(cameFrom_));
}

void Shell::liveIndic(int n) {
    auto& bar = child<stage::Clip>("liveIndicator");
    // The offline sign goes with the bar, at full size wherever it stands:
    // under the bar on the menu, beside the house button in an activity.
    auto& sign = bar.get<stage::Node>("semLigacao");
    if (n == 0 && loggedIn()) {
        bar.show();
        bar.setScale(0.75);
        bar.setPosition(860.95, 54);
        sign.setScale(1 / 0.75);
        sign.setPosition((1014 - 860.95) / 0.75, (94 - 54) / 0.75);
    } else if (n == 1) {
        bar.show();
        bar.setScale(1);
        bar.setPosition(923.95, 79);
        sign.setScale(1);
        sign.setPosition(944 - 923.95, 31 - 79);
    } else {
        bar.hide();
    }
}

void Shell::showOfflineSign(common::OfflineSign state) {
    auto& sign = child<stage::Clip>("liveIndicator").get<stage::Clip>("semLigacao");
    bool notSaved = state == common::OfflineSign::NotSaved;
    sign.get<stage::TextField>("msg").setText(notSaved ? notSavedText : offlineText);
    sign.setVisible(state != common::OfflineSign::Hidden);
}

// ---- The score --------------------------------------------------------------

void Shell::reportAnswer(const wire::Item& item, bool right) {
    std::string flags = score_.count(right);
    services_.sound.play(right ? "certo" : "wrong");
    celebrate(right);
    if (peers_.account) peers_.account->saveDados({item, right, std::move(flags)});
    updateBar();
}

void Shell::celebrate(bool right) {
    auto& party = child<stage::Clip>("celebracao");
    party.get<stage::TextField>("palavra").setText(right ? rightWord : wrongWord);
    party.setAlpha(1);
    party.show();
    auto& pipo = party.get<stage::Node>("pipo");
    pipo.setScale(right ? 0.6 : 0.9);
    stage().tween(pipo, right ? 0.45 : 0.3).scale(1).ease(right ? stage::Ease::BounceOut : stage::Ease::QuadOut);
    for (const char* star : {"estrela1", "estrela2", "estrela3"}) {
        auto& s = party.get<stage::Node>(star);
        s.setVisible(right);
        s.setAlpha(0);
        if (right) stage().tween(s, 0.25).alpha(1);
    }
    stage().tween(party, 0.25).alpha(0).delay(0.6);
    celebrationAway_ = stage::PendingStep(stage().wait(0.85, [&party] { party.hide(); }, root_->visit()));
}

void Shell::reportFirstAnswer(std::size_t index, bool right) {
    if (!score_.markReported(index)) return;
    reportAnswer(wire::level3Question(int(index) + 1), right);
}

void Shell::setCounters(int right, int total) {
    score_.set(right, total);
    updateBar();
}

void Shell::updateBar() {
    auto& barra = child<stage::Clip>("liveIndicator").get<stage::Node>("barra");
    double natural = barra.contentBounds().width;
    barra.setScaleX(natural > 0 ? score_.barWidth() / natural : 0);
    child<stage::Clip>("liveIndicator")
        .get<stage::TextField>("contagem")
        .setText(countText(score_.globalScore(), score_.globalTotal()));
}

common::ShellFields Shell::fields() const {
    common::ShellFields f;
    f.globalScore = score_.globalScore();
    f.globalTotal = score_.globalTotal();
    f.globalFreq = score_.globalFreq();
    f.globalProblems = score_.globalProblems();
    if (peers_.session) f.globalCodUser = peers_.session->userCode();
    f.soundOn = soundOn_;
    return f;
}

}  // namespace shell
