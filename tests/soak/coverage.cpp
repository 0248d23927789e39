/*
 * Counts, event by event, which of a fixed list of screens are showing, and turns the counts into
 * percentages. Each call of note adds at most one to a screen, and summary divides by the number
 * of calls. Several screens can show at once, so the shares need not add up to 100.
 */
#include "soak/coverage.h"

#include <cstdio>

#include "stage/combo_box.h"

namespace soak {

namespace {

/// The activities, the pen layer and every panel, and the registration
/// form's lists open.
constexpr const char* screens[] = {"recorda",    "qN1",       "qN3",        "lapis",           "autenticacao",
                                   "login2",     "mensagens", "creditosMC", "menuAndroid",     "registroVelkaria",
                                   "registroVelkaria.numberCB", "registroVelkaria.anoturmasCB",
                                   "registroVelkaria.paisesCB"};

bool showing(const stage::Stage& stage, const char* name) {
    const stage::Node* n = stage.find(name);
    if (!n || !n->onStage()) return false;
    if (auto* combo = dynamic_cast<const stage::ComboBox*>(n)) return combo->isOpen();
    return n->alpha() > 0;
}

}  // namespace

void Coverage::note(const stage::Stage& stage, const nlohmann::json& command, const nlohmann::json& answer) {
    ++events_;
    // A list that was picked from may be closed again by now, so a choose that succeeded counts
    // for its path even if the list isn't open.
    bool chosen = command.value("cmd", "") == "choose" && answer.value("ok", false);
    for (const char* name : screens)
        if (showing(stage, name) || (chosen && command.value("path", "") == name)) ++seen_[name];
}

std::string Coverage::summary() const {
    std::string out;
    for (const char* name : screens) {
        auto found = seen_.find(name);
        // With no events the share is 0 instead of a division by zero; 31 of 200 gives 15.5.
        double share = events_ ? 100.0 * double(found == seen_.end() ? 0 : found->second) / double(events_) : 0;
        char item[96];
        std::snprintf(item, sizeof item, "%s%s %.1f%%", out.empty() ? "" : ", ", name, share);
        out += item;
    }
    return out;
}

}  // namespace soak
