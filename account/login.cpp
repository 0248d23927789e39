#include "account/login.h"

#include "account/reply_values.h"
#include "account/within.h"
#include "common/panel_keys.h"
#include "stage/stage.h"
#include "wire/protocol.h"

namespace account {

using platform::FormFields;
using stage::EventType;

namespace {

void onClick(stage::Node& n, const char* key, std::function<void()> f) {
    n.on(EventType::Click, [f = std::move(f)](stage::Event&) { f(); }, key);
}

/// What the badge shows: the full name up to its first space.
std::string firstName(const std::string& fullName) { return fullName.substr(0, fullName.find(' ')); }

}  // namespace

Login::Login(common::Services& services, common::ShellApi& shell)
    : services_(services),
      shell_(shell),
      client_(services),
      store_(services.store),
      relogin_(client_),
      progress_(client_, services.documents, services.calendar, session_, shell) {
    storeWrites_.onChange([this](bool failing) {
        // A login kept at last is no longer "not kept".
        if (!failing && root_ && panelText("txtError").text() == loginNotKept) panelText("txtError").setText("");
    });
}

void Login::wire(stage::Clip& root) {
    root_ = &root;
    // The registration form waits for its button; its close button makes no sound.
    auto& form = root.get<stage::Clip>("registroVelkaria");
    form.hide();
    onClick(form.get<stage::Node>("btfechar"), "btfechar", [this, &form] {
        root_->stage()->setFocus(nullptr);
        form.hide();
    });

    onClick(menuBar().get<stage::Node>("logout"), "logout_F", [this] { logout_F(); });
    onClick(menuBar().get<stage::Node>("loginButton"), "loginButton_F", [this] { loginButton_F(); });

    auto& second = prompt();
    onClick(second.get<stage::Node>("loginSim"), "loginSim_F", [this] { loginSim_F(); });
    onClick(second.get<stage::Node>("loginNao"), "loginNao_F", [this] { loginNao_F(); });

    auto& login = panel();
    auto& password = panelText("passwordVelkar");
    password.setMasked(true);
    password.on(EventType::KeyDown, [this](stage::Event& e) {
        if (e.charCode == 13) loginEntrar_F();
    }, "passwordEnter");
    onClick(login.get<stage::Node>("btfechar"), "btfechar_F", [this] { btfechar_F(); });
    onClick(login.get<stage::Node>("loginEntrar"), "loginEntrar_F", [this] { loginEntrar_F(); });
    onClick(login.get<stage::Node>("jogarSemRegisto"), "jogarSemRegisto_F", [this] { jogarSemRegisto_F(); });
    onClick(login.get<stage::Node>("jogarRegisto"), "jogarRegisto_F", [this] { jogarRegisto_F(); });
    login.get<stage::Node>("assinalaLoginBT").on(EventType::Press, [this](stage::Event&) { assinalaLoginBT_F(); },
                                                 "assinalaLoginBT_F");
    common::keepKeysIn(login, login.get<stage::Node>("btfechar"));
    common::keepKeysIn(second, second.get<stage::Node>("loginNao"));
    common::keepKeysIn(form, form.get<stage::Node>("btfechar"));
    login.get<stage::Node>("queroJ").setMouseEnabled(false);
    login.get<stage::Node>("queroJ0").setMouseEnabled(false);

    auto& messages = root.get<stage::Clip>("mensagens");
    onClick(messages.get<stage::Node>("btfechar"), "mensagensClose_F", [this] { mensagensClose_F(); });
    common::keepKeysIn(messages, messages.get<stage::Node>("btfechar"));

    registration_ = std::make_shared<Registration>(form, services_, client_);
    form.setBehaviour(registration_);

    // What earlier runs could not deliver goes out now; the waits between
    // tries run on the stage's clock, as long as the shell does.
    Schedule schedule = [&root](double seconds, std::function<void()> done) {
        return stage::PendingStep(root.stage()->wait(seconds, std::move(done), root.visit()));
    };
    schedule_ = schedule;
    storeWrites_.setSchedule(schedule);
    relogin_.setSchedule(schedule);
    progress_.start(
        schedule, [&root] { return root.stage()->seconds(); },
        [this](common::OfflineSign sign) { shell_.showOfflineSign(sign); });
    // A failed attempt's message has no place beside a pupil who has since
    // registered or logged in.
    registration_->whenRegistered([this] { panelText("txtError").setText(""); });
}

// ---- The login panel and the second prompt ------------------------------------

void Login::showActivityButtons() {
    // Only over the menu: shown anywhere else, the faded-out cards would lie
    // invisible over an activity and still take presses.
    if (!shell_.menuShown()) return;
    for (const char* name : {"nivel0", "nivel1", "nivel3"}) child(name).show();
}

void Login::closePanels() {
    if (!root_) return;
    busyRetry_.cancel();
    auto& form = root_->get<stage::Node>("registroVelkaria");
    if (form.visible()) root_->stage()->setFocus(nullptr);
    form.hide();
    panel().hide();
    prompt().hide();
}

void Login::loginButton_F() {
    if (!shell_.menuShown()) return;  // the panel opens only over the menu
    shell_.playClickSound();
    panelText("userVelkar").setText("");
    panelText("passwordVelkar").setText("");
    auto& login = panel();
    login.show();
    for (const char* name : {"nivel0", "nivel1", "nivel3"}) child(name).hide();
    root_->stage()->tween(login, 1).y(410).alpha(1).scale(1).ease(stage::Ease::ElasticInOut);
    prompt().hide();
}

void Login::assinalaLoginBT_F() {
    auto& tick = panel().get<stage::Node>("keepmelogX");
    tick.setVisible(!tick.visible());
}

void Login::btfechar_F() {
    shell_.playClickSound();
    busyRetry_.cancel();
    panel().hide();
    // Logged in already (the panel stayed to say the login was not kept):
    // back to the menu, with no question about playing without a login.
    if (session_.loggedIn()) {
        showActivityButtons();
        return;
    }
    auto& second = prompt();
    second.show();
    root_->stage()->tween(second, 0.5).y(340).alpha(1).scale(1).ease(stage::Ease::ElasticInOut);
}

void Login::loginSim_F() {
    shell_.playClickSound();
    prompt().hide();
    panel().hide();
    showActivityButtons();
}

void Login::loginNao_F() {
    shell_.playClickSound();
    prompt().hide();
    panel().show();
}

void Login::jogarSemRegisto_F() {
    shell_.playClickSound();
    busyRetry_.cancel();
    panel().hide();
    prompt().show();
    showActivityButtons();
}

void Login::jogarRegisto_F() {
    shell_.playClickSound();
    registration_->initReg();
    root_->get<stage::Node>("registroVelkaria").show();
}

void Login::mensagensClose_F() {
    shell_.playClickSound();
    child("mensagens").hide();
}

// ---- Logging in and out ---------------------------------------------------------

void Login::loginEntrar_F() {
    shell_.playClickSound();
    sendLogin(panelText("userVelkar").text(), panelText("passwordVelkar").text(), true);
}

void Login::sendLogin(const std::string& user, const std::string& password, bool retryWhenBusy) {
    // A login typed now replaces one waiting to be sent again.
    busyRetry_.cancel();
    FormFields fields = {{wire::login::userName, user},
                         {wire::login::password, password},
                         {wire::action, wire::login::checkPassword}};
    // A transport error leaves everything as it is.
    client_.post(wire::login::script, fields, [this, user, password, retryWhenBusy](const FormFields& reply) {
        loginReply(user, password, retryWhenBusy, reply);
    });
}

void Login::loginReply(const std::string& user, const std::string& password, bool retryWhenBusy,
                       const FormFields& reply) {
    const std::string* fullName = variable(reply, wire::loginReply::fullName);
    if (!fullName) return;  // not an answer to a login
    auto& details = session_;
    details.globalName = *fullName;
    details.nomeDaEscola = textOf(reply, wire::loginReply::schoolName);
    // A name for an empty user code logs nobody in: being logged in is
    // having a user code, and the bar would show a logout for no one.
    bool success = !fullName->empty() && !user.empty();
    if (success) {
        showActivityButtons();
        // The code that was sent, which the token belongs to, even if the
        // field has been edited since.
        details.globalCodUser = user;
        details.globalCodEscola = textOf(reply, wire::loginReply::schoolCode);
        details.globalCodTurma = textOf(reply, wire::loginReply::classLabel);
        details.token = textOf(reply, wire::loginReply::token);
        panel().hide();
        panelText("txtError").setText("");
        showLoggedIn(*fullName);
        shell_.liveIndic(0);
    } else if (int wait = wholeNumber(variable(reply, wire::loginReply::wait)); wait > 0) {
        // Not checked, so neither right nor wrong: tried once more after
        // the wait the platform asks for.
        panelText("txtError").setText(serverBusy);
        if (retryWhenBusy && schedule_) {
            busyRetry_ = schedule_(wait, [this, user, password] { sendLogin(user, password, false); });
        }
    } else {
        panelText("txtError").setText(wrongLogin);
    }
    if (success) {
        relogin_.cancel();
        progress_.setLoginAwaitsPlatform(false);
    }
    if (success && panel().get<stage::Node>("keepmelogX").visible()) {
        if (!remember(user, details.token, *fullName)) sayLoginNotKept();
    } else {
        forget();
    }
    if (success) progress_.loggedIn(user, details.token);
    devolveDados();
}

bool Login::remember(const std::string& user, const std::string& token, const std::string& name) {
    return storeWrites_.attempt([this, user, token, name] { return store_.remember(user, token, name); });
}

void Login::forget() {
    storeWrites_.attempt([this] { return store_.forget(); });
}

void Login::sayLoginNotKept() {
    panelText("txtError").setText(loginNotKept);
    panel().show();
    for (const char* name : {"nivel0", "nivel1", "nivel3"}) child(name).hide();
}

void Login::showLoggedOut() {
    auto& bar = menuBar();
    bar.get<stage::Node>("loginButton").show();
    bar.get<stage::Node>("logout").hide();
    auto& badge = bar.get<stage::Clip>("nomeUserLG");
    badge.hide();
    badge.get<stage::TextField>("nomeUtilizador").setText("");
}

void Login::showLoggedIn(const std::string& fullName) {
    auto& bar = menuBar();
    auto& badge = bar.get<stage::Clip>("nomeUserLG");
    badge.get<stage::TextField>("nomeUtilizador").setText(firstName(fullName));
    bar.get<stage::Node>("loginButton").hide();
    bar.get<stage::Node>("logout").show();
    badge.show();
}

void Login::logout_F() {
    shell_.playClickSound();
    busyRetry_.cancel();
    relogin_.cancel();
    progress_.setLoginAwaitsPlatform(false);
    showLoggedOut();
    session_.clear();
    progress_.loggedOut();
    forget();
    shell_.liveIndic(2);
}

// ---- The remembered login ---------------------------------------------------------

void Login::imLogged() {
    if (!store_.known()) {
        forget();
        progress_.clearCounters();
    } else if (store_.remembered() && !store_.user().empty()) {
        std::string user = store_.user(), token = store_.token();
        relogin_.start(user, token,
                       {[this, user, token](const FormFields& reply) { reloginReply(user, token, reply); },
                        [this, user] { reloginRefused(user); }, [this, user, token] { reloginUnreached(user, token); }});
    } else {
        progress_.clearCounters();
    }
}

void Login::reloginReply(const std::string& user, const std::string& token, const FormFields& reply) {
    const std::string& fullName = textOf(reply, wire::loginReply::fullName);
    auto& details = session_;
    details.nomeDaEscola = textOf(reply, wire::loginReply::schoolName);
    details.globalName = fullName;
    details.globalCodUser = user;
    details.globalCodEscola = textOf(reply, wire::loginReply::schoolCode);
    details.globalCodTurma = textOf(reply, wire::loginReply::classLabel);
    details.token = token;
    progress_.setLoginAwaitsPlatform(false);
    showRemembered(fullName);
    progress_.loggedIn(user, token);
    devolveDados();
}

void Login::reloginUnreached(const std::string& user, const std::string& token) {
    // The pupil plays as the remembered login meanwhile: their answers wait
    // in the outbox under it, and the sign says the platform is not reached.
    progress_.setLoginAwaitsPlatform(true);
    if (session_.globalCodUser == user) return;  // logged in so since an earlier try
    session_.globalCodUser = user;
    session_.token = token;
    session_.globalName = store_.fullName();
    showRemembered(store_.fullName().empty() ? user : store_.fullName());
    progress_.loggedIn(user, token);
    progress_.clearCounters();
}

void Login::reloginRefused(const std::string& user) {
    progress_.setLoginAwaitsPlatform(false);
    forget();
    panelText("txtError").setText(loginExpired);
    if (session_.globalCodUser != user) return;
    // Logged in so while the platform was out of reach: logged out now,
    // and what was answered meanwhile waits for the pupil's next login.
    progress_.loginRefused(user);
    showLoggedOut();
    session_.clear();
    progress_.loggedOut();
    shell_.liveIndic(2);
}

void Login::showRemembered(const std::string& fullName) {
    // A pupil who opened the login panel meanwhile finds the menu again.
    auto& login = panel();
    if (login.visible()) showActivityButtons();
    login.hide();
    showLoggedIn(fullName);
    // The spinner's end makes the bar opaque; once it has ended, nothing
    // else would.
    bool spinnerTurning = root_->get<stage::Node>("spinner").visible();
    child("liveIndicator").setAlpha(spinnerTurning ? 0 : 1);
    shell_.liveIndic(0);
}

// ---- Reports and the fetch ----------------------------------------------------------

void Login::saveDados(const common::AnswerReport& answer) { progress_.report(answer); }

void Login::devolveDados() {
    progress_.fetch([this] { showTransportError(); });
}

void Login::showTransportError() {
    auto& messages = root_->get<stage::Clip>("mensagens");
    messages.get<stage::TextField>("msg").setText(transportError);
    messages.show();
}

}  // namespace account
