#include "account/registration.h"

#include <algorithm>

#include "account/class_list.h"
#include "account/countries.h"
#include "account/reply_values.h"
#include "account/within.h"
#include "common/panel_keys.h"
#include "stage/stage.h"
#include "wire/protocol.h"

namespace account {

namespace {

namespace form = wire::registration;

// Where the school's name would be, after a refused teacher code.
constexpr const char* noSchool = "-----------------------------------------------";

bool isOne(const platform::FormFields& reply, const char* name) { return readsAs(variable(reply, name), 1); }

void onClick(stage::Node& n, const char* key, std::function<void()> f) {
    n.on(stage::EventType::Click, [f = std::move(f)](stage::Event&) { f(); }, key);
}

}  // namespace

// The click listeners and the reply handlers capture `this`, so the object has to live as long as
// clicks or replies can still arrive.
Registration::Registration(stage::Clip& form, common::Services& services, PlatformClient& client)
    : form_(form), services_(services), client_(client) {
    onClick(form.get<stage::Node>("sendINFO"), "sendInfo_F", [this] { sendInfo_F(); });
    onClick(form.get<stage::Node>("registerD"), "registerD_F", [this] { registerD_F(); });
    onClick(successPanel().get<stage::Node>("btfechar"), "sucessoReg_close_F", [this] { sucessoReg_close_F(); });
    common::keepKeysIn(successPanel(), successPanel().get<stage::Node>("btfechar"));
    // The defaults of the build, also what the reset after a registration writes.
    text("campo7").setText(services.settings.teacherCode);
    text("cLang12").setText(services.settings.schoolName);
}

// Shows the cover, so the next successful sending counts as a first pass. What has been typed into
// the fields is left alone.
void Registration::initReg() {
    text("campo3").setMasked(true);
    text("campo4").setMasked(true);
    text("regInfo").setMouseEnabled(false);
    cover().show();
    successPanel().hide();
    language_ = 1;
    preencheReg(language_);
}

void Registration::preencheReg(int language) {
    // Only Portuguese texts exist; the language number is kept for the form's sake.
    (void)language;
    auto& number = combo("numberCB");
    number.removeAll();
    for (int n = 1; n <= 40; ++n) number.addItem({std::to_string(n), std::to_string(n)});
    auto& countries = combo("paisesCB");
    countries.removeAll();
    for (const auto& name : countriesPT()) countries.addItem({name, name});
    countries.setSelectedIndex(portugalIndex);

    const std::pair<const char*, const char*> labels[] = {
        {"cLang1", "Utilizador*:"},
        {"cLang2", "Nome*:"},
        {"cLang3", "Palavra-passe*:"},
        {"cLang4", "Repete a palavra-passe*:"},
        {"cLang5", "Data de nascimento (dd/mm/aaaa)*:"},
        {"cLang6", "País*:"},
        {"cLang7", "Código do professor*:"},
        {"cLang8", "Ano/Turma*:"},
        {"cLang11", "Escola:"},
        {"TOPtxt", "Registo"},
        {"regInfo", "Registo"},
    };
    for (const auto& [name, label] : labels) text(name).setText(label);
}

// The fields are passed by position, so campo1 to campo7 must keep the order of the members of
// Entries.
Entries Registration::entries() {
    return {text("campo1").text(), text("campo2").text(), text("campo3").text(), text("campo4").text(),
            text("campo5").text(), text("campo6").text(), text("campo7").text()};
}

void Registration::clearMessages() {
    for (int line = 1; line <= 6; ++line) info(line).setText("");
}

bool Registration::messagesEmpty() {
    for (int line = 1; line <= 6; ++line)
        if (!info(line).text().empty()) return false;
    return true;
}

// Takes the focus away only when it lies inside this form; a focus elsewhere on the stage stays.
void Registration::blur() {
    stage::Stage* stage = form_.stage();
    if (stage && isWithin(stage->focus(), form_)) stage->setFocus(nullptr);
}

void Registration::sendInfo_F() {
    Verdict verdict = checkEntries(entries());
    for (int line = 1; line <= 6; ++line) info(line).setText(verdict.messages[std::size_t(line - 1)]);
    if (verdict.send) check_user();
}

// ---- The request chain --------------------------------------------------------

void Registration::check_user() {
    // postPlain() takes no error handler, so a transport error here or in a later request ends the
    // chain without a change, and sending the form again starts it from this step.
    client_.postPlain(form::script, {{wire::action, form::checkUser}, {form::name, text("campo1").text()}},
                      [this](const platform::FormFields& reply) {
                          if (isOne(reply, form::yes)) {
                              info(1).setText(registeredAlready);
                              return;
                          }
                          info(1).setText("");
                          check_email();
                      });
}

void Registration::check_email() {
    client_.postPlain(form::script, {{wire::action, form::uniqueEmail}, {form::email, text("campo6").text()}},
                      [this](const platform::FormFields& reply) {
                          if (!isOne(reply, form::yes)) {
                              info(5).setText(emailTaken);
                              return;
                          }
                          info(5).setText("");
                          check_prof();
                      });
}

void Registration::check_prof() {
    client_.postPlain(form::script, {{wire::action, form::checkTeacher}, {form::name, text("campo7").text()}},
                      [this](const platform::FormFields& reply) {
                          blur();
                          // The classes are asked for on every pass, even for a refused code.
                          // Their reply is handled later, so on a second pass registo_na_bd()
                          // below still reads the class the pupil chose before the list is
                          // rebuilt.
                          da_turmas();
                          if (!isOne(reply, form::yes)) {
                              // With the cover back, the next accepted code counts as a first
                              // pass, and the class has to be chosen anew before anything is
                              // registered.
                              cover().show();
                              info(6).setText(badTeacherCode);
                              text("cLang12").setText(noSchool);
                              return;
                          }
                          text("cLang12").setText(textOf(reply, form::school));
                          // Kept for registo_na_bd(), which sends it as the school code.
                          codEscolaRegisto_ = textOf(reply, form::teacherSchool);
                          // Messages that checkEntries() gave along with permission to send stop
                          // the pass here: the service has been asked, but the cover stays as it
                          // is and nothing is registered.
                          if (!messagesEmpty()) return;
                          // A hidden cover means that the class has been chosen: register.
                          if (!cover().visible()) registo_na_bd();
                          // This has to follow the test above; hiding the cover first would make a
                          // first pass register at once, before a class could be chosen. On a
                          // second pass it changes nothing.
                          cover().hide();
                      });
}

void Registration::da_turmas() {
    client_.postPlain(form::script, {{wire::action, form::teacherClasses}, {form::name, text("campo7").text()}},
                      [this](const platform::FormFields& reply) {
                          const std::string* joined = variable(reply, form::classes);
                          if (!joined) return;
                          // The class chosen stays chosen while the teacher still offers it:
                          // a send after a refusal must register the pupil where they chose.
                          auto& classes = combo("anoturmasCB");
                          std::string chosen = classes.selectedLabel();
                          classes.removeAll();
                          auto offered = classesOfYear(*joined, schoolYearCode(services_.calendar.today()));
                          for (const auto& name : offered) classes.addItem({name, name});
                          auto kept = std::find(offered.begin(), offered.end(), chosen);
                          if (kept != offered.end()) classes.setSelectedIndex(int(kept - offered.begin()));
                      });
}

void Registration::registo_na_bd() {
    // Every accepted teacher code gets the ten fields: the service decides
    // whether the code, school and class belong together.
    platform::FormFields fields = {
        {wire::action, form::registerPupil},
        {form::userName, text("campo1").text()},
        {form::classNumber, combo("numberCB").selectedLabel()},
        {form::fullName, text("campo2").text()},
        {form::birthDate, text("campo5").text()},
        {form::schoolCode, codEscolaRegisto_},
        {form::classLabel, combo("anoturmasCB").selectedLabel()},
        {form::newEmail, text("campo6").text()},
        {form::password, text("campo3").text()},
        {form::teacherCode, text("campo7").text()},
        {form::country, combo("paisesCB").selectedLabel()},
    };
    client_.postPlain(form::script, fields, [this](const platform::FormFields& reply) {
        // The platform says no more than no: the fields it holds to its rules
        // were checked before, so what is left is a change since the checks
        // (the name or address taken meanwhile, a class no longer offered)
        // or a platform too busy to register now.
        if (!isOne(reply, form::yes)) {
            info(6).setText(notRegistered);
            return;
        }
        successPanel().show();
        blur();
        successPanel().get<stage::TextField>("txt").setText(successText);
        if (registered_) registered_();
    });
}

void Registration::sucessoReg_close_F() {
    successPanel().hide();
    // Without the cover, the first sending of the next registration would pass for a second one
    // and register before a class was chosen.
    cover().show();
    clearMessages();
    for (const char* name : {"campo1", "campo2", "campo3", "campo4", "campo5", "campo6"}) text(name).setText("");
    // The teacher code and the school name return to the configured defaults rather than to blank,
    // which is why campo7 is not in the loop above.
    text("campo7").setText(services_.settings.teacherCode);
    text("cLang12").setText(services_.settings.schoolName);
    for (const char* name : {"numberCB", "anoturmasCB", "paisesCB"}) combo(name).setSelectedIndex(0);
}

}  // namespace account
