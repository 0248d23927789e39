/*
 * Turns each line of JSON into one command on the running stage or its services, and the outcome
 * into one line of JSON. The line goes from runAutomation to handle, which parses it, and on to
 * run, which picks a method by the text of "cmd". A method that cannot go on throws Refused, and
 * handle makes that an answer with "ok" false, so the session continues. Commands that aim work
 * out a stage point first and then send ordinary pointer input. Among the commands, advance alone
 * polls the web transport and moves the stage's clock, so a script decides when time passes.
 */
#include "app/automation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "common/look.h"
#include "platform/curl_http.h"
#include "render/snapshot.h"
#include "stage/field_writer.h"
#include "stage/popup.h"
#include "utf8/utf8.h"

namespace app {

namespace {

using json = nlohmann::json;

/// A command that cannot be carried out; its message goes into the answer.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The mask keeps the text to six digits, which with the closing zero fit in out. Digits are
// lowercase and padded, so 0xFF00 gives "00ff00"; pick compares palette values against this form.
std::string hex6(std::uint32_t rgb) {
    char out[8];
    std::snprintf(out, sizeof out, "%06x", rgb & 0xFFFFFFu);
    return out;
}

/// A number argument within [low, high]; `whole` refuses fractions.
double number(const json& r, const char* field, double low, double high, bool whole = false) {
    const std::string name = std::string("'") + field + "'";
    // contains must come first: reading a missing key of a const json object with [] is undefined.
    if (!r.contains(field) || !r[field].is_number()) throw Refused(name + " must be a number");
    double v = r[field].get<double>();
    // NaN would slip through the range test below, since both of its comparisons come out false.
    if (!std::isfinite(v)) throw Refused(name + " must be finite");
    if (whole && v != std::floor(v)) throw Refused(name + " must be a whole number");
    if (v < low || v > high) {
        char range[96];
        // %.15g writes plain whole limits without trailing zeros, so a coordinate is refused with
        // "must be from -1000000 to 1000000".
        std::snprintf(range, sizeof range, " must be from %.15g to %.15g", low, high);
        throw Refused(name + range);
    }
    return v;
}

/// Points of the pointer commands: far enough off the stage for any test,
/// near enough that a drag's steps stay few.
constexpr double coordinateLimit = 1e6;
/// The longest `advance`: one day.
constexpr double longestAdvance = 24 * 3600;
/// Request ids are counted from 1 and stay exact in a JSON number.
constexpr double largestId = 9007199254740992.0;  // 2^53
/// A drag moves in steps of at most 8 pixels, and in at most this many.
constexpr int mostDragSteps = 300;

stage::Point point(const json& r) {
    return {number(r, "x", -coordinateLimit, coordinateLimit), number(r, "y", -coordinateLimit, coordinateLimit)};
}

std::string text(const json& r, const char* field) {
    if (!r.contains(field) || !r[field].is_string()) throw Refused(std::string("'") + field + "' must be a text");
    return r[field].get<std::string>();
}

json rectJson(const stage::Rect& b) { return {{"x", b.x}, {"y", b.y}, {"width", b.width}, {"height", b.height}}; }

// What Stage::keyDown is given for a key name. charCode stays 0 except for Character keys.
struct NamedKey {
    stage::Key key;
    std::uint32_t charCode = 0;
    bool shift = false, alt = false;
};

std::optional<NamedKey> keyNamed(const std::string& name) {
    // Names match exactly, case included. Each entry fills NamedKey in field order, so the bare 0
    // in "shift+tab" is the charCode that has to stand before the shift flag.
    static const std::pair<const char*, NamedKey> names[] = {
        {"back", {stage::Key::Back}},
        {"menu", {stage::Key::Menu}},
        {"search", {stage::Key::Search}},
        {"enter", {stage::Key::Enter}},
        {"tab", {stage::Key::Tab}},
        {"shift+tab", {stage::Key::Tab, 0, true}},
        {"escape", {stage::Key::Escape}},
        {"backspace", {stage::Key::Backspace}},
        {"space", {stage::Key::Character, ' '}},
        {"up", {stage::Key::Up}},
        {"down", {stage::Key::Down}},
        {"alt+down", {stage::Key::Down, 0, false, true}},
        {"left", {stage::Key::Left}},
        {"right", {stage::Key::Right}},
        {"pageup", {stage::Key::PageUp}},
        {"pagedown", {stage::Key::PageDown}},
        {"home", {stage::Key::Home}},
        {"end", {stage::Key::End}},
        {"f11", {stage::Key::F11}},
    };
    for (auto& [n, k] : names)
        if (name == n) return k;
    // A single character (one UTF-8 code point). The name comes out of the
    // JSON parser, which lets nothing but well-formed UTF-8 through.
    if (auto character = utf8::decode(name); character && character->length == name.size())
        return NamedKey{stage::Key::Character, character->value};
    // Longer text that the table lacks, such as "ab", ends here: its first code point is one byte
    // long and the name has two.
    return std::nullopt;
}

/// Writes a node's own fields into its JSON description.
class JsonFields : public stage::FieldWriter {
public:
    // Only a pointer to the object is kept, so it must outlive the writer. It stays at the bottom
    // of open_ as the place for fields outside any list.
    explicit JsonFields(json& into) : open_{&into} {}

    void flag(std::string_view name, bool value) override { put(name, value); }
    void whole(std::string_view name, long long value) override { put(name, value); }
    void number(std::string_view name, double value) override { put(name, value); }
    void text(std::string_view name, std::string_view value) override { put(name, std::string(value)); }
    void colour(std::string_view name, std::uint32_t rgb) override { put(name, hex6(rgb)); }
    void beginList(std::string_view name) override {
        json& list = (*open_.back())[std::string(name)];
        // Made an array at once, so that a list without records is written as [] and not as null.
        list = json::array();
        open_.push_back(&list);
    }
    void beginRecord() override {
        open_.back()->push_back(json::object());
        // The pointer is taken after the push, which may move the earlier records. It then holds
        // until endRecord, because only the innermost value grows while it is open.
        open_.push_back(&open_.back()->back());
    }
    // Begin and end calls must pair up. One end too many would take the node's own object off
    // open_ and leave the next field no place to go.
    void endRecord() override { open_.pop_back(); }
    void endList() override { open_.pop_back(); }

private:
    // Needs an object on top of open_: inside a list, a named field has to stand between
    // beginRecord and endRecord, as a JSON array takes no names.
    void put(std::string_view name, json value) { (*open_.back())[std::string(name)] = std::move(value); }

    std::vector<json*> open_;  // the object or list being written, innermost last
};

json accessibleJson(const stage::Accessible& a) {
    json states = json::array();
    // Walking allStates gives the names a fixed order; a node with no state gets an empty list.
    for (stage::State s : stage::allStates)
        if (a.states.has(s)) states.push_back(stage::stateName(s));
    return {{"role", stage::roleName(a.role)}, {"name", a.name}, {"value", a.value}, {"states", states}};
}

/// The popup of the node at `path` when it offers these choices, or a refusal.
stage::Popup& chooser(stage::Node* node, const std::string& path, stage::Popup::Offers offers, const char* what) {
    // The cast gives null for a node that is no popup, so a wrong kind of node and a popup with
    // the other sort of choices get the same refusal.
    auto* popup = dynamic_cast<stage::Popup*>(node);
    if (!popup || popup->offers() != offers) throw Refused("'" + path + "' is not " + what);
    return *popup;
}

}  // namespace

// The services struct is copied, but it holds references and pointers, so the services themselves
// must outlive this object, and so must the core.
Automation::Automation(Core& core, AutomationServices services, double settleSeconds)
    : core_(core), services_(services), settleSeconds_(settleSeconds) {}

std::string Automation::handle(const std::string& line) {
    json answer;
    // The handlers go from narrow to wide. parse_error is a json::exception, and that and Refused
    // are both std::exceptions, so with the last handler first every failure would be marked
    // "internal".
    try {
        json request = json::parse(line);
        if (!request.is_object()) throw Refused("a request must be a JSON object");
        answer = run(request);
    } catch (const json::parse_error& e) {
        answer = {{"ok", false}, {"error", std::string("malformed JSON: ") + e.what()}};
    } catch (const Refused& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    } catch (const json::exception& e) {
        // Covers what the JSON library rejects other than bad syntax, for example a number too
        // large for a double, such as 1e999.
        answer = {{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    } catch (const std::exception& e) {
        // Not the request's fault: the app itself failed while carrying it out.
        answer = {{"ok", false}, {"error", e.what()}, {"internal", true}};
    }
    // This runs outside the try, so dump must not throw over ill-formed UTF-8 in an answer; the
    // replace handler puts a substitute character there. Indent -1 keeps the answer on one line,
    // as the protocol needs.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json Automation::run(const json& r) {
    std::string cmd = text(r, "cmd");
    if (cmd == "advance") return advance(r);
    if (cmd == "click") return click(r);
    if (cmd == "press" || cmd == "release" || cmd == "move") return pointer(r, cmd);
    if (cmd == "drag") return drag(r);
    if (cmd == "wheel") return wheel(r);
    if (cmd == "choose") return choose(r);
    if (cmd == "pick") return pick(r);
    if (cmd == "key") return key(r);
    if (cmd == "type") return type(r);
    if (cmd == "get") return get(r);
    if (cmd == "tree") return tree(r);
    if (cmd == "shell") return shell(r);
    if (cmd == "sounds") return {{"ok", true}, {"sounds", services_.sound.takePlayed()}};
    if (cmd == "opened") {
        json list = json::array();
        for (auto& p : services_.browser.takeOpened())
            list.push_back({{"url", p.url}, {"window", p.window == platform::Window::New ? "new" : "self"}});
        return {{"ok", true}, {"opened", list}};
    }
    if (cmd == "exited") return {{"ok", true}, {"exited", services_.exit.exited()}};
    if (cmd == "requests") return requests(r);
    if (cmd == "respond") return respond(r);
    if (cmd == "store") return store(r);
    if (cmd == "outbox") return outbox(r);
    if (cmd == "screenshot") return screenshot(r);
    if (cmd == "quit") {
        // Only sets the flag: this command still gets its answer, and runAutomation stops before
        // it reads another line.
        quit_ = true;
        return {{"ok", true}};
    }
    throw Refused("unknown command '" + cmd + "'");
}

// ---- Time --------------------------------------------------------------------

void Automation::settleHttp() {
    // A recorded transport has no network to wait for, so one poll is enough.
    if (services_.recordedHttp) {
        services_.recordedHttp->poll();
        return;
    }
    if (!services_.realHttp) return;
    // The limit counts real time, not the stage's clock. It is fixed before the loop, so requests
    // that start meanwhile share it and cannot prolong the wait beyond measure.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(settleSeconds_);
    services_.realHttp->poll();
    // Ends as soon as nothing is in flight. The limit is tested between waits, so the last wait
    // may run a little past it; a request still open then is left for a later advance.
    while (services_.realHttp->inFlight() && std::chrono::steady_clock::now() < until) {
        services_.realHttp->waitForActivity(50);
        services_.realHttp->poll();
    }
}

json Automation::advance(const json& r) {
    double seconds = r.contains("seconds") ? number(r, "seconds", 0, longestAdvance) : 0;
    // Polled before the clock moves, so the stage time that follows already runs with whatever the
    // replies changed. Without "seconds" the stage advances by 0.
    settleHttp();
    core_.stage().advance(seconds);
    return {{"ok", true}};
}

// ---- Pointer -------------------------------------------------------------------

stage::Node* Automation::node(const json& r, const char* field) {
    std::string path = text(r, field);
    stage::Node* n = core_.stage().find(path);
    if (!n) throw Refused("nothing answers to '" + path + "'");
    return n;
}

stage::Point Automation::pointOf(const json& r) {
    // A path wins over x and y when a request has both.
    if (r.contains("path")) {
        stage::Node* n = node(r);
        stage::Rect b = n->stageBounds();
        if (!n->onStage()) throw Refused("'" + n->path() + "' is not shown");
        // An empty box has no inside, so its centre would aim at something else or at nothing.
        if (b.empty()) throw Refused("'" + n->path() + "' draws nothing to aim at");
        // Another node may cover this point. The click is sent all the same, and "hit" in the
        // answer names what was really met.
        return b.centre();
    }
    return point(r);
}

json Automation::hitAnswer(stage::Node* hit) {
    json answer = {{"ok", true}};
    // A miss is written as null, so the key is present either way. Both arms are wrapped in json
    // because the conditional needs one common type.
    answer["hit"] = hit ? json(hit->path()) : json(nullptr);
    return answer;
}

json Automation::pointer(const json& r, const std::string& what) {
    stage::Point p = pointOf(r);
    auto& s = core_.stage();
    // Tested before the event goes out, so "hit" names the node that was under the point when the
    // input arrived.
    json answer = hitAnswer(s.hitTest(p));
    // No move goes ahead of a press or release, unlike in tapAt; a script that needs one sends
    // "move" first. run passes three words only, so the last branch is "move".
    if (what == "press") s.pointerDown(p.x, p.y);
    else if (what == "release") s.pointerUp(p.x, p.y);
    else s.pointerMove(p.x, p.y);
    return answer;
}

json Automation::tapAt(stage::Point p) {
    auto& s = core_.stage();
    // The pointer arrives before it presses, as a mouse does, so changes made by hovering are in
    // place when the hit is tested.
    s.pointerMove(p.x, p.y);
    json answer = hitAnswer(s.hitTest(p));  // read before the press may change the tree
    s.pointerDown(p.x, p.y);
    s.pointerUp(p.x, p.y);
    return answer;
}

// pointOf may refuse, and does so before tapAt starts, so a refused click sends no input.
json Automation::click(const json& r) { return tapAt(pointOf(r)); }

json Automation::drag(const json& r) {
    stage::Point from = pointOf(r);
    // Both ends are settled before the first pointer event: a bad target leaves the stage
    // untouched, and a target that shifts during the drag is not followed.
    stage::Point to;
    if (r.contains("to_path")) {
        stage::Node* target = node(r, "to_path");
        to = target->stageBounds().centre();
    } else if (r.contains("to") && r["to"].is_object()) {
        to = point(r["to"]);
    } else {
        throw Refused("drag needs 'to' {x, y} or 'to_path'");
    }
    auto& s = core_.stage();
    s.pointerMove(from.x, from.y);
    json answer = hitAnswer(s.hitTest(from));
    s.pointerDown(from.x, from.y);
    double distance = std::hypot(to.x - from.x, to.y - from.y);
    // 100 pixels give 12.5, so 13 steps of about 7.7 pixels. No distance still gives 1 step, and
    // 8000 pixels would need 1000 but get 300 of about 27 pixels. Clamping before the cast keeps
    // the value within int.
    int steps = int(std::clamp(std::ceil(distance / 8), 1.0, double(mostDragSteps)));
    for (int i = 1; i <= steps; ++i) {
        // Counts from 1 because the press has already happened at the start; at the last step t is
        // exactly 1.
        double t = double(i) / steps;
        s.pointerMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    s.pointerUp(to.x, to.y);
    return answer;
}

json Automation::wheel(const json& r) {
    // At most a few screens' worth of rows at once, either way.
    double rows = number(r, "rows", -1000, 1000);
    // Giving one of x and y makes both required, since point refuses a missing one. With neither,
    // no move is sent before the wheel.
    if (r.contains("x") || r.contains("y")) {
        stage::Point p = point(r);
        core_.stage().pointerMove(p.x, p.y);
    }
    core_.stage().wheel(rows);
    return {{"ok", true}};
}

json Automation::choose(const json& r) {
    stage::Node* n = node(r);
    stage::Popup& combo = chooser(n, text(r, "path"), stage::Popup::Offers::Items, "a combo box");
    // Without a choice there is no valid index, and the count less one below would be no usable
    // limit.
    if (combo.choiceCount() == 0) throw Refused("'" + n->path() + "' has no items");
    // Indexes count from 0: five items allow 0 to 4, and 1.5 is refused.
    int index = int(number(r, "index", 0, double(combo.choiceCount() - 1), true));
    // Opened by a click on the box itself, as a pupil would, so a covered or disabled box shows up
    // as a list that stays closed.
    json opened = click({{"path", text(r, "path")}});
    if (!combo.isOpen()) throw Refused("the list of '" + n->path() + "' did not open (switched off or covered)");
    // Asked for only once the list is open. This tap's own answer is dropped; the script gets the
    // "hit" of the opening click.
    tapAt(combo.revealChoice(std::size_t(index)).centre());
    return opened;
}

json Automation::pick(const json& r) {
    stage::Node* n = node(r);
    stage::Popup& picker = chooser(n, text(r, "path"), stage::Popup::Offers::Colours, "a colour picker");
    std::string wanted = text(r, "color");
    if (!wanted.empty() && wanted[0] == '#') wanted.erase(0, 1);
    char* end = nullptr;
    unsigned long rgb = std::strtoul(wanted.c_str(), &end, 16);
    // strtoul stops at the first character it cannot use, so a nonzero *end means leftovers, as in
    // ff00zz. Empty text leaves none and needs its own test, and digits past the sixth would be
    // lost in hex6.
    if (wanted.empty() || *end || wanted.size() > 6) throw Refused("'color' must be hexadecimal text such as ff0000");
    // Brings the wanted colour to the palette's written form before comparing text: "#FF0000"
    // becomes "ff0000", and "ff" becomes "0000ff".
    const std::string colour = hex6(std::uint32_t(rgb));
    std::size_t index = 0;
    while (index < picker.choiceCount() && picker.choiceValue(index) != colour) ++index;
    // The search ran off the end. Refusing before the click leaves the palette closed.
    if (index == picker.choiceCount()) throw Refused("the palette has no colour " + colour);
    json opened = click({{"path", text(r, "path")}});
    if (!picker.isOpen()) throw Refused("the palette of '" + n->path() + "' did not open");
    tapAt(picker.revealChoice(index).centre());
    return opened;
}

// ---- Keys --------------------------------------------------------------------

json Automation::key(const json& r) {
    auto k = keyNamed(text(r, "key"));
    if (!k) throw Refused("unknown key '" + text(r, "key") + "'");
    // The fullscreen key is the window's own: a headless run keeps the
    // state a window would be in.
    if (k->key == stage::Key::F11) {
        fullscreen_ = !fullscreen_;
        return {{"ok", true}, {"prevented", false}, {"fullscreen", fullscreen_}};
    }
    // Sends a key down and no text; "type" is the command that calls textInput.
    bool prevented = core_.stage().keyDown(k->key, k->charCode, k->shift, k->alt);
    return {{"ok", true}, {"prevented", prevented}};
}

json Automation::type(const json& r) {
    // The whole text goes over in one call, without a key down for each character.
    core_.stage().textInput(text(r, "text"));
    return {{"ok", true}};
}

// ---- Reading the screen ----------------------------------------------------------

json Automation::describe(const stage::Node& n, bool recursive) {
    json d;
    d["kind"] = stage::kindName(n.kind());
    d["visible"] = n.visible();
    d["onStage"] = n.onStage();
    // Only the size comes from this box. x and y are the node's own position, which need not be
    // the box's corner, so x plus width is not always its right edge; "bounds" gives the box on
    // the stage.
    stage::Rect inParent = n.boundsInParent();
    d["x"] = n.x();
    d["y"] = n.y();
    d["width"] = inParent.width;
    d["height"] = inParent.height;
    d["scaleX"] = n.scaleX();
    d["scaleY"] = n.scaleY();
    d["alpha"] = n.alpha();
    // With amount 0 a tint has no effect, so its colour is given as null.
    d["tint"] = n.tint().amount > 0 ? json(common::getColor(n)) : json(nullptr);
    d["tintAmount"] = n.tint().amount;
    d["mouseEnabled"] = n.mouseEnabled();
    d["handCursor"] = n.handCursor();
    d["bounds"] = rectJson(n.stageBounds());
    // A node without a stage has no input to ask, so that is tested first.
    d["focused"] = n.stage() && n.stage()->input().focus() == &n;
    if (auto* clip = dynamic_cast<const stage::Clip*>(&n)) {
        json children = json::array();
        for (auto& c : clip->children()) {
            // tree asks for whole descriptions all the way down, get for the children's names
            // alone. describe leaves out the node's own name, so whoever calls it for a tree adds
            // it.
            if (recursive) {
                json child = describe(*c, true);
                child["name"] = c->name();
                children.push_back(child);
            } else {
                children.push_back(c->name());
            }
        }
        d["children"] = children;
    }
    // Written after the common fields, so a node's own field of the same name replaces the common
    // one.
    JsonFields own(d);
    n.writeFields(own);
    d["accessible"] = accessibleJson(n.accessible());
    return d;
}

json Automation::get(const json& r) {
    std::string path = text(r, "path");
    stage::Node* n = core_.stage().find(path);
    // Absence is a proper answer here, not a refusal as in node, so a script can check that
    // something is gone.
    if (!n) return {{"ok", true}, {"exists", false}};
    json answer = describe(*n, false);
    answer["ok"] = true;
    answer["exists"] = true;
    return answer;
}

json Automation::tree(const json&) {
    stage::Clip* root = core_.stage().root();
    if (!root) throw Refused("no root");
    json t = describe(*root, true);
    t["name"] = root->name();
    return {{"ok", true}, {"tree", t}};
}

json Automation::shell(const json&) {
    auto fields = core_.hooks().shellFields();
    if (!fields) throw Refused("the shell does not exist yet");
    json answer = {{"ok", true},
                   {"globalScore", fields->globalScore},
                   {"globalTotal", fields->globalTotal},
                   {"globalFreq", fields->globalFreq},
                   {"globalProblems", fields->globalProblems},
                   {"globalCodUser", fields->globalCodUser},
                   {"soundOnOff", fields->soundOn ? 1 : 0}};
    // null means no text is set, which differs from an empty text.
    answer["globalBoxText"] = fields->globalBoxText ? json(*fields->globalBoxText) : json(nullptr);
    const stage::InputRouter& input = core_.stage().input();
    answer["focus"] = input.focus() ? json(input.focus()->path()) : json(nullptr);
    answer["focusShown"] = input.focusShown() != nullptr;
    return answer;
}

// ---- The outside world ---------------------------------------------------------

json Automation::requests(const json&) {
    if (!services_.recordedHttp) throw Refused("requests are sent to the platform (--platform-url), not recorded");
    json list = json::array();
    for (auto& q : services_.recordedHttp->takeRequests()) {
        json fields = json::object();
        // In a JSON object the fields come out sorted by name, not in the order they had in the
        // request.
        for (auto& [k, v] : q.fields) fields[k] = v;
        list.push_back({{"id", q.id}, {"url", q.url}, {"fields", fields}});
    }
    return {{"ok", true}, {"requests", list}};
}

json Automation::respond(const json& r) {
    if (!services_.recordedHttp) throw Refused("requests are sent to the platform (--platform-url), not recorded");
    // Whole and at most 2^53, so the casts to a 64-bit id below are exact.
    double id = number(r, "id", 1, largestId, true);
    bool queued;
    // Only a JSON true counts as a failure, and "body" is then ignored; false or 1 goes to
    // respond, where "body" is required.
    if (r.contains("error") && r["error"] == true) queued = services_.recordedHttp->fail(std::uint64_t(id));
    else queued = services_.recordedHttp->respond(std::uint64_t(id), text(r, "body"));
    if (!queued) throw Refused("request " + std::to_string(std::uint64_t(id)) + " is unknown or already answered");
    return {{"ok", true}};
}

json Automation::store(const json&) {
    json values = json::object();
    for (auto& [k, v] : services_.store.values()) {
        // Each value keeps its type in the answer: a stored true stays a boolean and does not
        // become a number or text.
        if (auto* b = std::get_if<bool>(&v)) values[k] = *b;
        else if (auto* d = std::get_if<double>(&v)) values[k] = *d;
        else if (auto* s = std::get_if<std::string>(&v)) values[k] = *s;
    }
    return {{"ok", true}, {"store", values}};
}

json Automation::outbox(const json&) {
    if (!core_.hooks().account) throw Refused("the account does not exist yet");
    const account::Outbox& kept = core_.hooks().account->outbox().outbox();
    return {{"ok", true}, {"pending", kept.pending()}, {"dead", kept.dead()}};
}

json Automation::screenshot(const json& r) {
    std::string path = text(r, "path");
    double scale = r.contains("scale") ? number(r, "scale", 0, 4) : 1;
    // The range in number includes its ends, so 0 passes there and has to be refused here.
    if (!(scale > 0)) throw Refused("'scale' must be above 0 and at most 4");
    // Here "path" names the file to write, not a node as in the other commands.
    if (!render::writePng(core_.renderer(), core_.stage(), path, scale)) throw Refused("could not write " + path);
    return {{"ok", true}, {"path", path}};
}

int runAutomation(Automation& automation, std::istream& in, std::ostream& out) {
    std::string line;
    // quitting is tested before getline, so after "quit" the loop does not wait for more input.
    while (!automation.quitting() && std::getline(in, line)) {
        // Blank lines get no answer. The \r covers an empty line that ends in CRLF.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Flushed each time, because a script that waits for the answer before its next command
        // would otherwise hang.
        out << automation.handle(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace app
