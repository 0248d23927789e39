/*
 * Judges the app after one event and returns a sentence for the first rule found broken, or an
 * empty string when all hold. check() hands the event, the stage and the shell fields to a list of
 * private checks. Most of them look at the present state alone, but the total and the reports are
 * compared with tallies kept from event to event. One object must therefore see every event of a
 * run, once and in order. Both tallies take a "certo" or "wrong" sound as one answer given.
 */
#include "soak/invariants.h"

#include <cmath>

#include "soak/event_generator.h"

namespace soak {

namespace {

constexpr const char* activities[] = {"recorda", "qN1", "qN3"};
constexpr const char* menuParts[] = {"nivel0", "nivel1", "nivel3", "subBT"};

// The node itself counts as inside its ancestor. A null node, as from a press that hits nothing,
// gives false.
bool within(const stage::Node* node, const stage::Node& ancestor) {
    for (; node; node = node->parent())
        if (node == &ancestor) return true;
    return false;
}

/// Every point a press could reach the node at: its corners, edges' middles
/// and centre, slightly inside.
std::vector<stage::Point> probes(const stage::Rect& b) {
    // For a box at x 100 with width 200 the columns are 110, 200 and 290; three rows likewise make
    // nine points.
    std::vector<stage::Point> out;
    for (double fx : {0.05, 0.5, 0.95})
        for (double fy : {0.05, 0.5, 0.95}) out.push_back({b.x + fx * b.width, b.y + fy * b.height});
    return out;
}

}  // namespace

// The user is taken from the start too, so that the logout of a pupil who was already logged in is
// noticed.
Invariants::Invariants(const common::ShellFields& start)
    : baseTotal_(start.globalTotal), user_(start.globalCodUser) {}

std::string Invariants::check(const EventResult& event, const stage::Stage& stage, const common::ShellFields& fields) {
    bool activityShown = false;
    // The whole list is built, left to right, before the loop reads it. So oneActivity has set
    // activityShown before the menu's entry tests it, and the tallies move on even when an earlier
    // check has failed.
    for (std::string broken : {answered(event), oneActivity(stage, activityShown),
                               activityShown ? menuDeaf(stage) : std::string(), barFollowsTheCounters(stage, fields),
                               totalFollowsTheSounds(event, fields), flagsAreZerosAndOnes(fields),
                               reportsOnlyWhileLoggedIn(event, fields)})
        if (!broken.empty()) return broken;
    return "";
}

std::string Invariants::answered(const EventResult& event) {
    // An answer that did not parse is no object, and must be caught here because value() below
    // would throw on it. A command refused with "ok" false passes; "internal" is what marks a
    // failure of the app.
    if (!event.answer.is_object() || !event.answer.contains("ok")) return "no answer to the command";
    if (event.answer.value("internal", false)) return "the app failed: " + event.answer.value("error", std::string());
    return "";
}

std::string Invariants::oneActivity(const stage::Stage& stage, bool& activityShown) {
    int shown = 0;
    std::string which;
    for (const char* name : activities) {
        const stage::Node* clip = stage.find(name);
        if (!clip || !clip->onStage() || !(clip->alpha() > 0)) continue;
        stage::Rect b = clip->stageBounds();
        // A clip parked outside the stage is not on screen, even when it touches the edge.
        if (b.empty() || b.x >= stage::Stage::width || b.right() <= 0 || b.y >= stage::Stage::height || b.bottom() <= 0)
            continue;
        ++shown;
        which += std::string(which.empty() ? "" : " and ") + name;
    }
    activityShown = shown > 0;
    return shown > 1 ? "two activities on screen: " + which : "";
}

std::string Invariants::menuDeaf(const stage::Stage& stage) {
    for (const char* name : menuParts) {
        const stage::Node* part = stage.find(name);
        if (!part || !part->onStage()) continue;
        // The hit may be a node deep inside the part, so its ancestors are searched for the part.
        for (stage::Point p : probes(part->stageBounds()))
            if (within(stage.hitTest(p), *part))
                return std::string("the menu's ") + name + " takes a press over an activity at " +
                       std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    return "";
}

std::string Invariants::barFollowsTheCounters(const stage::Stage& stage, const common::ShellFields& fields) {
    const stage::Node* bar = stage.find("liveIndicator.barra");
    if (!bar) return "no score bar";
    // The width is rounded to a whole number: 3 of 4 gives 124.875 and so 125, and a full score
    // gives 167. A total of 0 has its own case, as the division would give no number.
    double expected = fields.globalTotal == 0
                          ? 0
                          : std::floor(double(fields.globalScore) * 166.5 / double(fields.globalTotal) + 0.5);
    double width = bar->boundsInParent().width;
    if (std::abs(width - expected) > 1e-6)
        return "the score bar is " + std::to_string(width) + " wide for " + std::to_string(fields.globalScore) +
               " of " + std::to_string(fields.globalTotal) + " (" + std::to_string(expected) + " expected)";
    return "";
}

std::string Invariants::totalFollowsTheSounds(const EventResult& event, const common::ShellFields& fields) {
    for (const std::string& sound : event.sounds) answersHeard_ += sound == "certo" || sound == "wrong";
    // A fetch's reply and a logout set the total anew; counting starts again there.
    bool loggedOut = !user_.empty() && fields.globalCodUser.empty();
    // Updated after the comparison above, which needs the user as the previous event left it.
    user_ = fields.globalCodUser;
    if (event.deliveredFetch || loggedOut) {
        // The total read here already holds whatever this event did to it, so this event's sounds
        // are dropped with the older ones. From a base of 10, three later answers must give 13.
        baseTotal_ = fields.globalTotal;
        answersHeard_ = 0;
        return "";
    }
    if (fields.globalTotal != baseTotal_ + answersHeard_)
        return "the total is " + std::to_string(fields.globalTotal) + " after " + std::to_string(answersHeard_) +
               " answer sounds from " + std::to_string(baseTotal_);
    return "";
}

std::string Invariants::flagsAreZerosAndOnes(const common::ShellFields& fields) {
    if (fields.globalProblems.size() != 30) return "there are " + std::to_string(fields.globalProblems.size()) + " flags";
    for (std::size_t i = 0; i < fields.globalProblems.size(); ++i) {
        int flag = fields.globalProblems[i];
        if (flag != 0 && flag != 1) return "flag " + std::to_string(i) + " is " + std::to_string(flag);
    }
    return "";
}

std::string Invariants::reportsOnlyWhileLoggedIn(const EventResult& event, const common::ShellFields& fields) {
    // Reports may wait in the outbox and go after their pupil has logged
    // out, again and again under one id: what is never allowed is a report
    // of an answer given while logged out. So there are never more reports
    // (told apart by their ids) than answers given while logged in, and
    // each is a pupil's who was logged in.
    if (!fields.globalCodUser.empty()) {
        // Done before the requests are looked at, so that a login and a report in the same event
        // pass.
        loggedInUsers_.insert(fields.globalCodUser);
        for (const std::string& sound : event.sounds) answersLoggedIn_ += sound == "certo" || sound == "wrong";
    }
    for (const auto& request : event.requests) {
        if (!EventGenerator::isReport(request)) continue;
        auto user = request.fields.find("user");
        if (user == request.fields.end() || !loggedInUsers_.count(user->second))
            return "a report was sent for a pupil who never logged in";
        auto id = request.fields.find("rid");
        // A report sent again under its id adds nothing to the set. One without an id gets a name
        // made from the set's size, which grows with each insertion, so that it counts as a report
        // of its own.
        reportIds_.insert(id == request.fields.end() ? "report " + std::to_string(reportIds_.size()) : id->second);
    }
    if (reportIds_.size() > answersLoggedIn_)
        return std::to_string(reportIds_.size()) + " reports were sent for " + std::to_string(answersLoggedIn_) +
               " answers given while logged in";
    return "";
}

}  // namespace soak
