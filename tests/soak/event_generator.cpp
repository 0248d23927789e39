/*
 * Makes the random input of a soak run: each call of next returns one JSON command, based on what
 * the stage shows and which requests wait for a reply. A command comes from a weighted roll or
 * from a queue. While the registration form is open, a whole filling-in may be queued, and the
 * queue then goes first, with a few random events let in between. Answering a request takes it out
 * of the caller's list, so it is answered once.
 */
#include "soak/event_generator.h"

#include <cstdio>
#include <functional>

#include "stage/color_picker.h"
#include "stage/combo_box.h"
#include "stage/text_field.h"

namespace soak {

using json = nlohmann::json;

namespace {

const stage::Rect screen{0, 0, stage::Stage::width, stage::Stage::height};

bool onScreen(const stage::Node& n) {
    // A rectangle that merely touches an edge is off the screen, as is an empty one.
    stage::Rect b = n.stageBounds();
    return !b.empty() && b.x < screen.right() && b.right() > 0 && b.y < screen.bottom() && b.bottom() > 0;
}

/// What a pupil sees and may press: buttons, lists, the picker, boxes and
/// anything that answers a press or a click.
bool isControl(const stage::Node& n) {
    using stage::Kind;
    // Commands address a control by its path, so a node without a name is left out.
    if (n.name().empty()) return false;
    if (n.kind() == Kind::Button || n.kind() == Kind::Combo || n.kind() == Kind::Picker) return true;
    if (n.kind() == Kind::Text) return n.mouseEnabled();
    return n.handCursor() || n.listens(stage::EventType::Click) || n.listens(stage::EventType::Press);
}

/// The shown nodes of the tree, depth first, that `keep` takes.
std::vector<const stage::Node*> shown(const stage::Stage& stage, const std::function<bool(const stage::Node&)>& keep) {
    std::vector<const stage::Node*> out;
    std::function<void(const stage::Node&)> walk = [&](const stage::Node& n) {
        // A hidden node ends the walk for its whole subtree, while one merely outside the screen
        // is left out itself but still has its children looked at.
        if (!n.visible()) return;
        if (keep(n) && onScreen(n)) out.push_back(&n);
        if (auto* clip = dynamic_cast<const stage::Clip*>(&n))
            for (const auto& child : clip->children()) walk(*child);
    };
    if (stage.root()) walk(*stage.root());
    return out;
}

std::string hex32() {
    static const char digits[] = "0123456789abcdef";
    std::string token;
    // 7 and 16 share no factor, so sixteen steps visit each digit once; the token begins 3a18f6d4
    // and is the same on every call.
    for (int i = 0; i < 32; ++i) token += digits[(i * 7 + 3) % 16];
    return token;
}

std::string action(const platform::RecordedRequest& r) {
    auto found = r.fields.find("action");
    return found == r.fields.end() ? "" : found->second;
}

bool addressed(const platform::RecordedRequest& r, const char* script) {
    return r.url.find(script) != std::string::npos;
}

}  // namespace

// Fetches and reports go to the same script, so only the action field tells them apart.
bool EventGenerator::isFetch(const platform::RecordedRequest& r) {
    return addressed(r, "appsinfophp.php") && action(r) == "devolveD";
}

bool EventGenerator::isReport(const platform::RecordedRequest& r) {
    return addressed(r, "appsinfophp.php") && action(r) == "insere";
}

json EventGenerator::next(const stage::Stage& stage, std::vector<platform::RecordedRequest>& pending) {
    // Cleared on each call, so that the flag speaks only of the command this call returns; answer
    // sets it.
    answeredAFetch_ = false;
    const stage::Node* form = stage.find("registroVelkaria");
    if (planned_.empty() && form && form->onStage() && chance(0.02)) fillTheForm();
    // About one event in thirty-three cuts in between planned ones; the queue keeps its place and
    // goes on afterwards.
    if (!planned_.empty() && chance(0.97)) {
        json command = planned_.front();
        planned_.pop_front();
        // A planned answer goes to whatever request waits by then.
        if (command["cmd"] == "answer") return pending.empty() ? advance() : answer(pending);
        return command;
    }
    // In percent: 32 controls, 10 clicks, 8 other pointer events, 4 drags, 8 keys, 7 texts, 2
    // wheel turns, 15 time steps, 13 answers and 1 malformed command. With no request waiting, the
    // 13 for answers become time steps.
    int roll = between(1, 100);
    if (roll <= 32) return controlCommand(stage);
    if (roll <= 42) return point("click");
    if (roll <= 50) return point(oneOf(std::vector<std::string>{"press", "release", "move"}));
    if (roll <= 54) {
        json drag = point("drag");
        drag["to"] = {{"x", within(-20, 1044)}, {"y", within(-20, 620)}};
        return drag;
    }
    if (roll <= 62) return key();
    if (roll <= 69) return text();
    if (roll <= 71) {
        json wheel = point("wheel");
        wheel["rows"] = between(-6, 6);
        return wheel;
    }
    if (roll <= 86) return advance();
    if (roll <= 99 && !pending.empty()) return answer(pending);
    if (roll == 100) return malformed();
    return advance();
}

// Seven boxes of 14 commands each, the send button, five pairs of answer and advance, and the
// class list make 98 + 1 + 10 + 1 = 110 queued commands.
void EventGenerator::fillTheForm() {
    const char* entries[][2] = {{"campo1", "ana.silva"},  {"campo2", "Ana Silva"},     {"campo3", "segredo1"},
                                {"campo4", "segredo1"},   {"campo5", "31/12/2010"},    {"campo6", "ana@escola.pt"},
                                {"campo7", "velkri"}};
    for (auto& [field, text] : entries) {
        planned_.push_back({{"cmd", "click"}, {"path", std::string("registroVelkaria.") + field}});
        for (int i = 0; i < 12; ++i) planned_.push_back({{"cmd", "key"}, {"key", "backspace"}});
        planned_.push_back({{"cmd", "type"}, {"text", text}});
    }
    planned_.push_back({{"cmd", "click"}, {"path", "registroVelkaria.sendINFO"}});
    // The chain of checks answered as it comes, then the class list.
    for (int i = 0; i < 5; ++i) {
        // Only a placeholder, since the request's id isn't known yet: next swaps it for a real
        // respond command, or for a time step if nothing waits.
        planned_.push_back({{"cmd", "answer"}});
        planned_.push_back({{"cmd", "advance"}, {"seconds", 0}});
    }
    planned_.push_back({{"cmd", "click"}, {"path", "registroVelkaria.anoturmasCB"}});
}

json EventGenerator::point(const std::string& cmd) {
    // The range runs 20 units past each edge of the 1024 × 600 stage, so some points lie off it.
    return {{"cmd", cmd}, {"x", within(-20, 1044)}, {"y", within(-20, 620)}};
}

// Two times in ten a list is chosen from and one time in ten a colour is picked. If none is shown,
// or the one drawn is empty, a press on some control takes its place, and without controls a click
// at a random point.
json EventGenerator::controlCommand(const stage::Stage& stage) {
    int roll = between(1, 10);
    if (roll <= 2) {
        auto combos = shown(stage, [](const stage::Node& n) { return n.kind() == stage::Kind::Combo; });
        if (!combos.empty()) {
            // The filter on the kind above is what makes this cast valid; the picker's cast below
            // rests on its own filter.
            auto* combo = static_cast<const stage::ComboBox*>(oneOf(combos));
            if (combo->length() > 0)
                return {{"cmd", "choose"}, {"path", combo->path()}, {"index", between(0, int(combo->length()) - 1)}};
        }
    } else if (roll == 3) {
        auto pickers = shown(stage, [](const stage::Node& n) { return n.kind() == stage::Kind::Picker; });
        if (!pickers.empty()) {
            auto* picker = static_cast<const stage::ColorPicker*>(oneOf(pickers));
            if (!picker->palette().empty()) {
                char hex[8];
                // The mask keeps the low 24 bits, so six digits and the terminator fit the eight
                // characters.
                std::snprintf(hex, sizeof hex, "%06x", oneOf(picker->palette()) & 0xFFFFFFu);
                return {{"cmd", "pick"}, {"path", picker->path()}, {"color", hex}};
            }
        }
    }
    auto controls = shown(stage, isControl);
    if (controls.empty()) return point("click");
    return {{"cmd", chance(0.85) ? "click" : "press"}, {"path", oneOf(controls)->path()}};
}

json EventGenerator::key() {
    static const std::vector<std::string> keys = {"back", "menu",  "search", "enter", "tab", "escape", "backspace",
                                                  "0",    "5",     "9",      ";",     ",",   ".",      "a",
                                                  " ",    "\xC3\xA7"};
    return {{"cmd", "key"}, {"key", oneOf(keys)}};
}

json EventGenerator::text() {
    // The digits 0 to 5, the semicolon and the comma stand twice and so come up twice as often as
    // the others; 16 of the 25 characters are digits.
    static const std::string characters = "0123456789012345;,;,.e -a";
    std::string typed;
    for (int i = between(1, 6); i > 0; --i) typed += characters[std::size_t(between(0, int(characters.size()) - 1))];
    return {{"cmd", "type"}, {"text", typed}};
}

json EventGenerator::advance() {
    // Mostly a moment, sometimes a hand-over's length, now and then long.
    int roll = between(1, 10);
    double seconds = roll <= 7 ? within(0, 0.5) : roll <= 9 ? within(0.5, 3) : within(3, 12);
    return {{"cmd", "advance"}, {"seconds", seconds}};
}

// Needs at least one waiting request, which both callers check; an empty list would ask for an
// index from 0 to -1. The pick is random, so replies can come out of order.
json EventGenerator::answer(std::vector<platform::RecordedRequest>& pending) {
    std::size_t index = std::size_t(between(0, int(pending.size()) - 1));
    // Copied before the erase, which would invalidate a reference into the list.
    platform::RecordedRequest request = pending[index];
    pending.erase(pending.begin() + std::ptrdiff_t(index));
    if (chance(0.08)) return {{"cmd", "respond"}, {"id", request.id}, {"error", true}};
    // Reached only when no error was sent, so 0.92 × 3 = 2.8 % of answers have this body and about
    // 89 % get a reply made for the request.
    if (chance(0.03)) return {{"cmd", "respond"}, {"id", request.id}, {"body", "%%%not a form%"}};
    // Set after the two failures, so it is true only for a fetch that got a form from replyTo,
    // erro=1 included.
    answeredAFetch_ = isFetch(request);
    return {{"cmd", "respond"}, {"id", request.id}, {"body", replyTo(request)}};
}

json EventGenerator::malformed() {
    switch (between(1, 5)) {
        case 1: return {{"cmd", "click"}, {"x", 1e300}, {"y", 5}};
        case 2: return {{"cmd", "advance"}, {"seconds", -1}};
        case 3: return {{"cmd", "drag"}, {"x", 10}, {"y", 10}, {"to", {{"x", 1e8}, {"y", 0}}}};
        case 4: return {{"cmd", "respond"}, {"id", 1e300}, {"body", ""}};
        default: return {{"cmd", "fly"}};
    }
}

std::string EventGenerator::flagsText() {
    std::string text;
    // One text in ten has 0 to 35 items instead of 30, so both short and overlong ones occur. Of
    // the items, 17 in 20 are 0 or 1; the rest are 2, empty or x.
    int items = chance(0.9) ? 30 : between(0, 35);
    for (int i = 0; i < items; ++i) {
        if (i) text += ",";
        int roll = between(1, 20);
        text += roll <= 17 ? std::to_string(between(0, 1)) : roll == 18 ? "2" : roll == 19 ? "" : "x";
    }
    return text;
}

std::string EventGenerator::replyTo(const platform::RecordedRequest& r) {
    const std::string act = action(r);
    if (addressed(r, "newSamdVelkar.php") || addressed(r, "gera_exames.php")) {
        int roll = between(1, 10);
        if (roll <= 5)
            return "onome=Ana+Maria+Silva&aescola=Escola+do+Velkaria&codEscola=VELKARIA&cturma=5A-26&token=" + hex32();
        if (roll <= 8) return "onome=&aescola=Escola";
        return "aescola=Escola";
    }
    if (isFetch(r)) {
        if (chance(0.25)) return "erro=1";
        // The second number is drawn no higher than the first, so dbc never exceeds dbt; a total
        // of 0 makes both 0.
        int total = between(0, 40), right = between(0, total);
        return "erro=0&dbc=" + std::to_string(right) + "&dbt=" + std::to_string(total) + "&dbp=" + flagsText();
    }
    if (isReport(r)) return "erro=0";
    if (addressed(r, "registerLog.php")) {
        // This check leans the other way from its neighbours: seven in ten get uOK=0, where
        // uniqueemail, checkprof and registoBD get uOK=1 as often.
        if (act == "checkuser") return chance(0.7) ? "uOK=0" : "uOK=1";
        if (act == "uniqueemail") return chance(0.7) ? "uOK=1" : "uOK=0";
        if (act == "checkprof") return chance(0.7) ? "uOK=1&esc=Escola+Bonita&codEscolaB=EB" : "uOK=0";
        // The classes of the school year of the harness's day, 23 December 2026.
        if (act == "daTurmas") return chance(0.8) ? "tr=5A-27,5B-27,6A-27" : "tr=";
        if (act == "registoBD") return chance(0.7) ? "uOK=1" : "uOK=0";
    }
    return "erro=0";
}

}  // namespace soak
