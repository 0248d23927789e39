// The account: the login panel and the second prompt, the session of the
// logged-in pupil, the remembered login, the logout, the reports and the
// fetch of the counters and question flags the platform keeps.
#pragma once

#include <memory>
#include <string>

#include "account/login_store.h"
#include "account/platform_client.h"
#include "account/progress.h"
#include "account/registration.h"
#include "account/relogin.h"
#include "account/session.h"
#include "account/write_retry.h"
#include "common/peers.h"
#include "common/services.h"
#include "common/shell_api.h"
#include "stage/clip.h"
#include "stage/text_field.h"

namespace account {

class Login : public common::AccountPort {
public:
    static constexpr const char* wrongLogin = "Utilizador ou palavra-chave incorreto(s).";
    static constexpr const char* transportError = "Ocorreu um erro. Feche esta janela e tente de novo.";
    static constexpr const char* loginNotKept = "Não foi possível guardar o início de sessão neste computador.";
    static constexpr const char* loginExpired = "Este início de sessão já não é válido. Entra outra vez.";
    /// A login the platform was too busy to check; it is sent once more by
    /// itself.
    static constexpr const char* serverBusy = "O servidor está ocupado. Tenta outra vez daqui a pouco.";

    Login(common::Services& services, common::ShellApi& shell);

    // ---- Called by the shell ---------------------------------------------------
    void wire(stage::Clip& root) override;
    void imLogged() override;
    void saveDados(const common::AnswerReport& answer) override;
    void closePanels() override;

    /// Fetches the logged-in pupil's counters and flags.
    void devolveDados();

    // ---- Handlers ------------------------------------------------------------
    void loginButton_F();
    void loginEntrar_F();
    void btfechar_F();
    void assinalaLoginBT_F();
    void loginSim_F();
    void loginNao_F();
    void jogarSemRegisto_F();
    void jogarRegisto_F();
    void logout_F();
    void mensagensClose_F();

    Registration& registration() { return *registration_; }
    /// The reports kept until the platform has them.
    const OutboxSender& outbox() const { return progress_.outbox(); }
    Session& session() { return session_; }
    const Session& session() const { return session_; }

private:
    /// Posts a login; `retryWhenBusy` sends it once more by itself when the
    /// platform answers that it is busy.
    void sendLogin(const std::string& user, const std::string& password, bool retryWhenBusy);
    void loginReply(const std::string& user, const std::string& password, bool retryWhenBusy,
                    const platform::FormFields& reply);
    void reloginReply(const std::string& user, const std::string& token, const platform::FormFields& reply);
    void reloginUnreached(const std::string& user, const std::string& token);
    void reloginRefused(const std::string& user);
    /// The remembered pupil's badge and bar, over the menu.
    void showRemembered(const std::string& fullName);
    void showLoggedOut();
    /// The menu's bar for a logged-in pupil: the badge with the first name, the logout button.
    void showLoggedIn(const std::string& fullName);
    void showActivityButtons();
    /// The remembered login written to the local store, or forgotten there;
    /// a write the device refuses is tried again until it succeeds.
    bool remember(const std::string& user, const std::string& token, const std::string& name);
    void forget();
    /// A login to remember could not be written to the device: the panel
    /// stays over the menu and says so.
    void sayLoginNotKept();
    void showTransportError();

    stage::Node& child(const char* name) { return root_->get<stage::Node>(name); }
    stage::Clip& panel() { return root_->get<stage::Clip>("autenticacao"); }
    stage::Clip& prompt() { return root_->get<stage::Clip>("login2"); }
    stage::Clip& menuBar() { return root_->get<stage::Clip>("subBT"); }
    stage::TextField& panelText(const char* name) { return panel().get<stage::TextField>(name); }

    common::Services& services_;
    common::ShellApi& shell_;
    Session session_;
    PlatformClient client_;
    LoginStore store_;
    WriteRetry storeWrites_;
    Relogin relogin_;
    Progress progress_;
    Schedule schedule_;
    /// The login sent again after the platform said it was busy.
    stage::PendingStep busyRetry_;
    stage::Clip* root_ = nullptr;
    std::shared_ptr<Registration> registration_;
};

}  // namespace account
