// The shell: the outermost clip of the app. It runs the start-up, reveals
// the main menu when the spinner ends, hands over to the three activities
// and back, and owns what outlives one screen: the score, the level-3
// flags, the sound switch, the login state and its keypad.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/keypad.h"
#include "common/services.h"
#include "common/shell_api.h"
#include "common/shell_fields.h"
#include "shell/score.h"
#include "stage/clip.h"
#include "stage/tween.h"

namespace shell {

/// The account subsystem's side of the shell: it wires the login panels at
/// start-up, checks the remembered login and sends the reports.
class AccountPart {
public:
    virtual ~AccountPart() = default;
    virtual void wire(stage::Clip& root) = 0;
    virtual void imLogged() = 0;
    virtual void saveDados(int first, int right, int count, const std::string& flags) = 0;
};

/// Who is logged in, besides the user code: the details of the last login
/// or re-login reply, and the session token that the reports and fetches
/// carry.
struct LoginDetails {
    std::string globalCodEscola;
    std::string globalCodTurma;
    std::string globalName;
    std::string nomeDaEscola;
    std::string token;
};

class Shell : public common::ShellApi {
public:
    explicit Shell(common::Services& services) : services_(services) {}

    /// Becomes the behaviour of the root clip: the start-up runs on its
    /// only frame.
    void attach(stage::Clip& root);
    void setAccount(AccountPart* account) { account_ = account; }

    // ---- Offered to the activities -----------------------------------------
    void saveScore(const std::string& sign) override;
    std::vector<int>& globalProblems() override { return score_.globalProblems(); }
    stage::Clip& keypad() override { return *tecladoVirtual_; }
    void setGlobalBoxText(int box) override { globalBoxText_ = box; }
    std::optional<int> globalBoxText() const override { return globalBoxText_; }
    void retmenu_F() override;

    // ---- The shell's own operations -----------------------------------------
    void liveIndic(int n);
    void playSound1();
    /// The end of the spinner's fade: the menu appears.
    void FX();
    void F_nivel0();
    void F_nivel1();
    void F_nivel3();
    void f_ativaLapis();
    void buttonAction(const std::string& key) { keypadRouting_->buttonAction(key); }

    // ---- State ---------------------------------------------------------------
    Score& score() { return score_; }
    const Score& score() const { return score_; }
    common::ShellFields fields() const;
    const std::string& globalCodUser() const { return globalCodUser_; }
    void setGlobalCodUser(std::string code) { globalCodUser_ = std::move(code); }
    LoginDetails& login() { return login_; }
    const LoginDetails& login() const { return login_; }
    int soundOnOff() const { return soundOnOff_; }
    /// Sets the score bar's width from the counters.
    void updateBar();
    stage::Clip& root() { return *root_; }
    /// True once the root clip is the shell's.
    bool attached() const { return root_ != nullptr; }
    common::Services& services() { return services_; }

private:
    void startUp();
    void wireMenu();
    void wireDeviceKeys();
    void wireCredits();
    void wireOutsideLinks();
    /// Starts a hand-over unless one is under way.
    bool beginHandOver();
    void handOverTweens(double subBTSeconds, void (Shell::*done)());
    void inv000();
    void inv01();
    void inv03();
    void ts();
    void showPenToggle(double y, double packY);
    stage::TextField* shellKeypadBox();

    template <class T = stage::Node>
    T& child(std::string_view name) {
        return root_->get<T>(name);
    }
    stage::Stage& stage();

    common::Services& services_;
    stage::Clip* root_ = nullptr;
    stage::Clip* tecladoVirtual_ = nullptr;
    std::unique_ptr<common::Keypad> keypadRouting_;
    AccountPart* account_ = nullptr;

    Score score_;
    int soundOnOff_ = 1;
    std::string globalCodUser_;
    LoginDetails login_;
    std::optional<int> globalBoxText_;
    int qual_a_LN_ = 1;
    bool handingOver_ = false;
};

/// The positions the shell gives the pen toggle and the colour pack.
namespace places {
inline constexpr double penToggleX = 996.75;
inline constexpr double penToggleTop = 27.25;
inline constexpr double penToggleBottom = 575;
inline constexpr double packX = 1539.2;
inline constexpr double packTop = -235.35;
inline constexpr double packBottom = 312.65;
inline constexpr double penLayerX = -655;
inline constexpr double penLayerY = 263;
}  // namespace places

}  // namespace shell
