// The registration form `registroVelkaria`: the pupil's data, checked on
// the device, then a chain of questions to the platform (is the user name
// free, is the e-mail address unused, is the teacher code valid). The first
// send that passes shows the teacher's school and opens the class part; the
// next one registers the pupil.
#pragma once

#include <functional>
#include <string>

#include "account/platform_client.h"
#include "account/registration_checks.h"
#include "common/services.h"
#include "stage/clip.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"

namespace account {

class Registration {
public:
    // The platform's verdicts, on the message line of the field they concern.
    static constexpr const char* registeredAlready = "Este utilizador já está registado.";
    static constexpr const char* emailTaken = "Este e-mail já existe!";
    static constexpr const char* badTeacherCode = "Código do professor inválido!";
    /// A registration the platform refused after every check had passed.
    static constexpr const char* notRegistered = "O registo não foi aceite. Revê os dados e tenta outra vez.";
    static constexpr const char* successText =
        "Utilizador inserido com sucesso. Vais receber um e-mail para confirmar o registo (por favor verifica o "
        "spam da tua caixa de correio).";

    Registration(stage::Clip& form, common::Services& services, PlatformClient& client);

    /// Prepares the form each time before it is shown.
    void initReg();
    void preencheReg(int language);

    void sendInfo_F();
    void registerD_F() { sendInfo_F(); }
    void sucessoReg_close_F();

    // The request chain, one request each.
    void check_user();
    void check_email();
    void check_prof();
    void da_turmas();
    void registo_na_bd();

    const std::string& codEscolaRegisto() const { return codEscolaRegisto_; }
    /// Runs after each registration the platform accepts.
    void whenRegistered(std::function<void()> done) { registered_ = std::move(done); }

private:
    stage::TextField& text(const char* name) { return form_.get<stage::TextField>(name); }
    stage::TextField& info(int line) { return text(infoNames[line - 1]); }
    stage::ComboBox& combo(const char* name) { return form_.get<stage::ComboBox>(name); }
    stage::Clip& cover() { return form_.get<stage::Clip>("tapaFundoB"); }
    stage::Clip& successPanel() { return form_.get<stage::Clip>("sucessoReg"); }
    Entries entries();
    void clearMessages();
    bool messagesEmpty();
    /// Takes the keyboard focus away from the form's fields (a soft keyboard closes).
    void blur();

    static constexpr const char* infoNames[6] = {"info1", "info2", "info3", "info4", "info5", "info6"};

    stage::Clip& form_;
    common::Services& services_;
    PlatformClient& client_;
    std::string codEscolaRegisto_;
    int language_ = 1;
    std::function<void()> registered_;
};

}  // namespace account
