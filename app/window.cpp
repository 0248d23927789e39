#include "app/window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/letterbox.h"
#include "app/sdl_input.h"
#include "platform/curl_http.h"
#include "platform/flag_exit.h"
#include "render/cairo_handles.h"

namespace app {

namespace {

constexpr double stageWidth = stage::Stage::width;
constexpr double stageHeight = stage::Stage::height;

/// A window that cannot be had ends the app at once with this message
/// (run.sh then stops the platform it started).
bool cannotOpen(const std::string& reason) {
    std::fprintf(stderr,
                 "multiplos: cannot open a window: %s\n"
                 "  Run it from a desktop session, or give it a virtual display: xvfb-run -a scripts/run.sh\n",
                 reason.c_str());
    return false;
}

/// Why SDL found no display: none named, or the one named did not answer.
std::string noDisplay() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* value = SDL_getenv(variable); value && *value && named.empty())
            named = std::string(variable) + "=" + value;
    if (named.empty()) return "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return "the display " + named + " does not answer or refuses the window";
}

/// SDL falls back to drawing nowhere when it finds no display; that is a
/// window nobody sees, unless SDL_VIDEODRIVER asked for it.
bool drawsNowhere(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

class Window {
public:
    Window(Core& core, WindowServices services) : core_(core), services_(services) {}
    ~Window() {
        for (auto* c : cursors_)
            if (c) SDL_FreeCursor(c);
        if (backBuffer_) SDL_FreeSurface(backBuffer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool open() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // we draw with cairo: no GL context to start
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return cannotOpen(SDL_GetError());
        if (drawsNowhere(SDL_GetCurrentVideoDriver())) return cannotOpen(noDisplay());
        window_ = SDL_CreateWindow("Múltiplos e Divisores", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   int(stageWidth), int(stageHeight),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return cannotOpen(SDL_GetError());
        if (!SDL_GetWindowSurface(window_)) return cannotOpen(std::string("no surface to draw on: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(window_, 320, 188);
        cursors_[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        cursors_[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        cursors_[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
        SDL_StopTextInput();
        return true;
    }

    int run(int frameLimit) {
        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        std::uint64_t drawn = 0;
        bool dirty = true;
        while (!quit_ && !services_.exit.exited()) {
            bool busy = core_.stage().animating() || services_.http.inFlight();
            SDL_Event e;
            // Idle: sleep until input comes. Animating: about 60 steps a second.
            int waitMs = busy ? 16 : (dirty ? 0 : -1);
            if (services_.http.inFlight() && !core_.stage().animating()) waitMs = 50;
            bool got = waitMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, waitMs);
            while (got) {
                // After a pointer move the screen is drawn at once, so a pen
                // line follows the pointer whatever else is going on.
                if (deliverEvent(e) && core_.stage().version() != drawn) present(drawn);
                got = SDL_PollEvent(&e);
            }
            services_.http.poll();
            auto now = clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            core_.stage().advance(std::min(dt, 0.25));  // a stalled machine skips, not races
            if (core_.stage().version() != drawn || dirty) {
                present(drawn);
                dirty = false;
                if (frameLimit > 0 && ++frames_ >= frameLimit) {
                    std::printf("presented %d frames\n", frames_);
                    break;
                }
            }
            updateCursor();
            updateTextInput();
        }
        return status_;
    }

private:
    /// Hands an event to the stage and does the window's own part of it;
    /// true when the pointer moved.
    bool deliverEvent(const SDL_Event& e) {
        Delivered d = deliver(e, window_, core_.stage());
        if (d.quit) quit_ = true;
        if (d.toggleFullscreen) {
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        return d.pointerMoved;
    }

    void present(std::uint64_t& drawn) {
        SDL_Surface* windowSurface = SDL_GetWindowSurface(window_);
        if (!windowSurface) {
            // The surface went with the display: nothing can be shown any more.
            std::fprintf(stderr, "multiplos: the window can no longer be drawn: %s\n", SDL_GetError());
            quit_ = true;
            status_ = 1;
            return;
        }
        // cairo draws straight into a 32-bit window surface; any other
        // format gets a back buffer that SDL converts.
        SDL_Surface* surface = windowSurface;
        Uint32 format = windowSurface->format->format;
        if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
            if (!backBuffer_ || backBuffer_->w != windowSurface->w || backBuffer_->h != windowSurface->h) {
                if (backBuffer_) SDL_FreeSurface(backBuffer_);
                backBuffer_ = SDL_CreateRGBSurfaceWithFormat(0, windowSurface->w, windowSurface->h, 32,
                                                             SDL_PIXELFORMAT_RGB888);
            }
            if (!backBuffer_) return;
            surface = backBuffer_;
        }
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const Letterbox fit = Letterbox::of(surface->w, surface->h);
        render::SurfacePtr target(cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w, surface->h, surface->pitch));
        {
            render::ContextPtr owned = render::contextOn(target.get());
            cairo_t* cr = owned.get();
            cairo_set_source_rgb(cr, 0.12, 0.16, 0.27);  // the letterbox bars
            cairo_paint(cr);
            cairo_translate(cr, fit.left, fit.top);
            cairo_rectangle(cr, 0, 0, stageWidth * fit.scale, stageHeight * fit.scale);
            cairo_clip(cr);
            cairo_scale(cr, fit.scale, fit.scale);
            core_.renderer().draw(cr, core_.stage(), fit.scale);
        }
        cairo_surface_flush(target.get());
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (surface != windowSurface) SDL_BlitSurface(surface, nullptr, windowSurface, nullptr);
        SDL_UpdateWindowSurface(window_);
        drawn = core_.stage().version();
    }

    void updateCursor() {
        int which = 0;
        switch (core_.stage().cursor()) {
            case stage::Cursor::Arrow: which = 0; break;
            case stage::Cursor::Hand: which = 1; break;
            case stage::Cursor::Text: which = 2; break;
        }
        if (which != cursor_ && cursors_[which]) {
            SDL_SetCursor(cursors_[which]);
            cursor_ = which;
        }
    }

    // Typing reaches a focused input field or a keypad that is shown; a
    // soft keyboard opens with them.
    void updateTextInput() {
        bool wanted = core_.stage().input().wantsText();
        if (wanted == typing_) return;
        typing_ = wanted;
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

    Core& core_;
    WindowServices services_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* backBuffer_ = nullptr;
    SDL_Cursor* cursors_[3] = {};
    int cursor_ = -1;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool typing_ = false;
    int frames_ = 0;
    int status_ = 0;
};

}  // namespace

int runWindow(Core& core, WindowServices services, int frameLimit) {
    Window window(core, services);
    if (!window.open()) return 1;
    return window.run(frameLimit);
}

}  // namespace app
