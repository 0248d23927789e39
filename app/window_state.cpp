/*
 * Stores a window's size and fullscreen flag as a small JSON object. Reading begins with the
 * struct's defaults and replaces a field only when its stored value passes a check. Neither
 * reading nor writing knows the screen, so fitting a size to it is a separate step.
 */
#include "app/window_state.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"

namespace app {

namespace {

const char* const fileName = "window.json";
constexpr int smallestWidth = 320, smallestHeight = 188;
/// Far above any screen, far below what an int holds.
constexpr int largestSide = 100000;

// Checked as a long long before narrowing, so 5000000000 gives the fallback, not a wrapped int; so
// do 0, 100001 and 800.0.
int side(const nlohmann::json& j, const char* key, int fallback) {
    if (!j.contains(key) || !j[key].is_number_integer()) return fallback;
    auto v = j[key].get<long long>();
    return v >= 1 && v <= largestSide ? int(v) : fallback;
}

}  // namespace

std::string configFolder(const char* xdgConfigHome, const char* home) {
    // Only an absolute folder is a place to keep settings; a relative one is ignored.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/multiplos";
    if (home && home[0] == '/') return std::string(home) + "/.config/multiplos";
    return "";
}

WindowState readWindowState(const std::string& folder) {
    WindowState state;
    std::string text;
    if (folder.empty() || !platform::files::readSmallFile(folder + "/" + fileName, 4096, text)) return state;
    // With exceptions off, a syntax error gives a discarded value, which is no object and so
    // leaves by the next return.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return state;
    state.width = side(j, "width", state.width);
    state.height = side(j, "height", state.height);
    if (j.contains("fullscreen") && j["fullscreen"].is_boolean()) state.fullscreen = j["fullscreen"].get<bool>();
    return state;
}

bool writeWindowState(const std::string& folder, const WindowState& state) {
    if (folder.empty() || !platform::files::ensureDirectory(folder)) return false;
    nlohmann::json j = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    return platform::files::replaceAtomically(folder, folder + "/" + fileName, j.dump(2) + "\n",
                                             platform::files::rename);
}

WindowState fitToScreen(WindowState state, int screenWidth, int screenHeight) {
    // The minimum comes last and wins: on a 300-wide screen 1024 becomes 300, then 320. A screen
    // side of 0 or less sets no cap.
    if (screenWidth > 0) state.width = std::min(state.width, screenWidth);
    if (screenHeight > 0) state.height = std::min(state.height, screenHeight);
    state.width = std::max(state.width, smallestWidth);
    state.height = std::max(state.height, smallestHeight);
    return state;
}

}  // namespace app
