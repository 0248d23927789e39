// The automation protocol: JSON commands in, JSON answers out, one per line.
//
// Drives the real app as a pupil would (pointer, keys, typing) on a virtual
// clock, and reads back what a pupil would see and what the app asked of
// the outside world. The protocol is documented in docs/automation.md.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core.h"
#include "platform/recording.h"

namespace platform {
class CurlHttp;
}

namespace app {

/// The services of a headless run: recorded, except for a real web
/// transport when one is given.
struct AutomationServices {
    platform::RecordingSound& sound;
    platform::RecordingHttp* recordedHttp;  ///< null with a real transport
    platform::CurlHttp* realHttp;           ///< null when requests are recorded
    platform::RecordingBrowser& browser;
    platform::RecordingExit& exit;
    platform::Store& store;
};

class Automation {
public:
    Automation(Core& core, AutomationServices services, double settleSeconds = 5);

    /// Handles one request line and returns its answer line (no newline).
    std::string handle(const std::string& line);
    /// True after a "quit" command.
    bool quitting() const { return quit_; }

private:
    using json = nlohmann::json;
    json run(const json& request);

    json advance(const json& r);
    json pointer(const json& r, const std::string& what);
    json click(const json& r);
    json drag(const json& r);
    json wheel(const json& r);
    json choose(const json& r);
    json pick(const json& r);
    json key(const json& r);
    json type(const json& r);
    json get(const json& r);
    json tree(const json& r);
    json shell(const json& r);
    json requests(const json& r);
    json respond(const json& r);
    json store(const json& r);
    json outbox(const json& r);
    json screenshot(const json& r);

    stage::Node* node(const json& r, const char* field = "path");
    stage::Point pointOf(const json& r);
    json hitAnswer(stage::Node* hit);
    /// A move, press and release at one stage point.
    json tapAt(stage::Point p);
    json describe(const stage::Node& n, bool recursive);
    void settleHttp();

    Core& core_;
    AutomationServices services_;
    double settleSeconds_;
    bool quit_ = false;
    bool fullscreen_ = false;
};

/// Reads commands from `in` until its end or "quit", answering on `out`.
int runAutomation(Automation& automation, std::istream& in, std::ostream& out);

}  // namespace app
