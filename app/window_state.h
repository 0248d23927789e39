// The window's size and fullscreen state, remembered between runs in the
// user's configuration folder ($XDG_CONFIG_HOME/multiplos/, else
// ~/.config/multiplos/), readable by the user alone. The local store keeps
// its own place; this file holds nothing but the window.
#pragma once

#include <string>

namespace app {

struct WindowState {
    int width = 1024;
    int height = 600;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

/// The folder of the app's settings for these environment values (either
/// may be null or empty); empty when neither gives a place.
std::string configFolder(const char* xdgConfigHome, const char* home);

/// What the file says; anything missing, unreadable or malformed reads as
/// the defaults (each field on its own).
WindowState readWindowState(const std::string& folder);
/// Writes the state (the folder made with mode 0700, the file 0600,
/// replaced atomically); false when it could not.
bool writeWindowState(const std::string& folder, const WindowState& state);

/// A size that fits the screen (and is no smaller than the window allows).
WindowState fitToScreen(WindowState state, int screenWidth, int screenHeight);

}  // namespace app
