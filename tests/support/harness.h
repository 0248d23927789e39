// The whole app on the real layout, with recording services, a seeded
// generator and the manual clock: what the behaviour tests drive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/core.h"
#include "support/paths.h"
#include "platform/recording.h"
#include "shell/shell.h"
#include "stage/stage.h"

namespace support {

class Harness : public platform::RecordingServices {
public:
    /// `beforeStart` may fill the device's store, as an earlier run left it.
    explicit Harness(std::uint64_t seed = 1, std::string layoutDir = LAYOUT_DIR,
                     const std::function<void(platform::MemoryStore&)>& beforeStart = {})
        : random(seed) {
        if (beforeStart) beforeStart(store);
        started = core.start(layoutDir);
    }

    common::Random random;
    common::Settings settings{"https://velkaria.test/", "https://www.example.org/", "https://social.example.org/m",
                              "https://apps.example.org/m", "velkri"};
    common::Services services{sound, http, store, browser, exit, calendar, random, settings, documents};
    app::Core core{services};
    bool started = false;

    stage::Stage& stage() { return core.stage(); }
    shell::Shell& shell() { return *core.hooks().shell; }
    account::Login& account() { return *core.hooks().account; }
    /// The level-1 sheet (made with the shell's children).
    level1::Sheet& sheet() { return *core.hooks().level1->current(); }

    stage::Node& at(const std::string& path) { return nodeAt(stage(), path); }
    template <class T>
    T& at(const std::string& path) {
        return nodeAt<T>(stage(), path);
    }

    /// A pupil's click at the centre of a node; returns the path hit.
    std::string click(const std::string& path) { return tap(at(path).stageBounds().centre(), false); }
    /// A pointer press and release at the centre of a node.
    std::string press(const std::string& path) { return tap(at(path).stageBounds().centre(), true); }
    std::string tap(stage::Point p, bool) {
        stage().pointerMove(p.x, p.y);
        stage::Node* hit = stage().hitTest(p);
        std::string path = hit ? hit->path() : "-";
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
        return path;
    }
    void advance(double seconds) { stage().advance(seconds); }

    /// Waits until the main menu is fully shown.
    void toMenu() { advance(10); }
    /// From the menu into an activity ("nivel0", "nivel1", "nivel3").
    void enter(const std::string& button) {
        click(button);
        advance(3);
    }
};

}  // namespace support
