#include "app/window.h"

#include <SDL.h>
#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "app/frame_log.h"
#include "app/letterbox.h"
#include "app/loop_pacing.h"
#include "app/sdl_input.h"
#include "app/window_state.h"
#include "app/warm_ahead.h"
#include "loader/layout_loader.h"
#include "platform/curl_http.h"
#include "platform/flag_exit.h"
#include "platform/process_clock.h"
#include "platform/sound_sdl.h"
#include "render/cairo_handles.h"

namespace app {

namespace {

constexpr double stageWidth = stage::Stage::width;
constexpr double stageHeight = stage::Stage::height;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
    Window(Core& core, LayoutLoad& load, WindowServices services, const WindowOptions& options)
        : core_(core), load_(load), services_(services), options_(options), frameLog_(options.frameLog) {}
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
        // The size and state of the last run, no larger than the screen.
        WindowState last = readWindowState(options_.configFolder);
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) last = fitToScreen(last, usable.w, usable.h);
        else last = fitToScreen(last, 0, 0);
        windowed_ = last;
        windowed_.fullscreen = false;
        window_ = SDL_CreateWindow("Múltiplos e Divisores", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   last.width, last.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return cannotOpen(SDL_GetError());
        if (!SDL_GetWindowSurface(window_)) return cannotOpen(std::string("no surface to draw on: ") + SDL_GetError());
        // The window's surface keeps each frame: the renderer paints only
        // what changed onto it.
        core_.renderer().setTarget(render::Renderer::Target::KeepsFrame);
        SDL_SetWindowMinimumSize(window_, 320, 188);
        if (last.fullscreen) setFullscreen(true);
        SDL_StopTextInput();
        return true;
    }

    /// Keeps the size and state for the next run.
    void remember() {
        if (!window_ || options_.configFolder.empty()) return;
        WindowState state = windowed_;
        if (!fullscreen_) SDL_GetWindowSize(window_, &state.width, &state.height);
        state.fullscreen = fullscreen_;
        writeWindowState(options_.configFolder, state);  // a folder that cannot be written only forgets
    }

    /// Loads the start screen, which stands in for the app until its layout
    /// is loaded. False (its errors printed) when it is broken.
    bool showStartScreen() {
        auto loaded = loader::loadLibrary(options_.layoutDir + "/start.xml", startScreen_.library());
        if (!loaded.ok() || loaded.rootClass.empty()) {
            if (loaded.errors.empty()) loaded.errors.push_back(options_.layoutDir + "/start.xml: no root class");
            printLayoutErrors(loaded.errors);
            return false;
        }
        // Held on its first frame: the app's own spinner goes on from there.
        startScreen_.setRoot(loaded.rootClass);
        shown_ = &startScreen_;
        return true;
    }

    /// One turn after another until the app exits or the window closes:
    /// sleep for what is pending, take the events, poll the web, start the
    /// stage once its layout is in, or prepare ahead while nothing moves,
    /// move the clock and show what changed.
    int run() {
        last_ = Clock::now();
        while (!quit_ && !services_.exit.exited()) {
            const Turn turn = lookAhead();
            // Animating: what a screen to come needs is prepared in the time
            // left before the next frame.
            if (turn.animating && turn.warming) warmUntil(nextFrame_ - lastDraw_ - frameMargin);
            SDL_Event e;
            const bool hadEvents = waitForEvent(e, sleepMilliseconds(pendingWork(turn)));
            const auto stepStart = Clock::now();
            nextFrame_ = stepStart + frameInterval;
            if (turn.waitsOnly) countTimeSlept(stepStart);
            handleEvents(e, hadEvents, stepStart);
            services_.http.poll();
            if (loaded()) {
                if (!startCore()) return 2;
            } else if (!hadEvents && !turn.animating && prepareAhead(turn, stepStart)) {
                continue;
            }
            advanceClock();
            if (presentChanges(stepStart) && frameLimitReached()) break;
            updateCursor();
            updateTextInput();
        }
        return status_;
    }

    /// What a run with a frame limit prints as it ends (a benchmark aid).
    void report() const {
        std::printf("presented %d frames; first present %.1f ms after exec, peak memory %ld KiB\n", frames_,
                    firstPresentMs_, firstPresentKiB_);
    }

private:
    /// What the turn about to start has before it.
    struct Turn {
        std::optional<double> waitsOnly;  ///< only one-shot waits run: the next is due in so many seconds
        bool animating = false;
        bool warming = false;             ///< screens to come are still to be prepared
    };

    Turn lookAhead() const {
        Turn turn;
        if (shown_ == &core_.stage()) {
            // Waits alone (the outbox's backoff) need no steps: the loop
            // sleeps until the next is due.
            turn.waitsOnly = core_.stage().onlyWaitingFor();
            turn.animating = !turn.waitsOnly && core_.stage().animating();
        }
        turn.warming = warm_ && warm_->pending();
        return turn;
    }

    PendingWork pendingWork(const Turn& turn) const {
        PendingWork work;
        if (turn.animating) work.frameDueMs = millisecondsUntil(nextFrame_);
        work.readyNow = dirty_ || !idle_.empty() || turn.warming || loaded();
        work.waitDueSeconds = turn.waitsOnly;
        work.requestInFlight = services_.http.inFlight();
        // Asking closes the device once it is due.
        if (auto untilClose = services_.sound.closeWhenSilent())
            work.soundClosesMs = int(std::chrono::ceil<std::chrono::milliseconds>(*untilClose).count());
        return work;
    }

    /// Sleeps until an event comes, or at most `sleepMs`; true with an event in `e`.
    static bool waitForEvent(SDL_Event& e, std::optional<int> sleepMs) {
        return sleepMs ? SDL_WaitEventTimeout(&e, *sleepMs) != 0 : SDL_WaitEvent(&e) != 0;
    }

    /// While only waits run, the whole time slept counts, so that the waits
    /// end in wall time; it counts before the events that woke the loop are
    /// handled, so that what they start begins afresh.
    void countTimeSlept(Clock::time_point stepStart) {
        core_.stage().advance(std::min(std::chrono::duration<double>(stepStart - last_).count(), longestSleepSeconds));
        last_ = stepStart;
    }

    /// The event that woke the loop and every one queued behind it. After a
    /// pointer move the screen is drawn at once, so that a pen line follows
    /// the pointer whatever else is going on.
    void handleEvents(SDL_Event& e, bool got, Clock::time_point stepStart) {
        while (got) {
            if (deliverEvent(e) && shown_->version() != drawn_) present(stepStart);
            got = SDL_PollEvent(&e) != 0;
        }
    }

    /// While nothing moves and no input came: one idle step, or else a slice
    /// of warming ahead; true when it did one. One at a time, so that input
    /// is never kept waiting long; no frame was due meanwhile, and the next
    /// one is timed from its own step.
    bool prepareAhead(const Turn& turn, Clock::time_point stepStart) {
        if (!idle_.empty()) {
            auto step = std::move(idle_.front());
            idle_.pop_front();
            step();
        } else if (turn.warming) {
            warmUntil(stepStart + idleSlice);
        } else {
            return false;
        }
        last_ = Clock::now();
        return true;
    }

    /// Moves the stage's clock by the real time passed since the last turn.
    void advanceClock() {
        auto now = Clock::now();
        if (shown_ == &core_.stage()) {
            double dt = std::chrono::duration<double>(now - last_).count();
            core_.stage().advance(std::min(dt, 0.25));  // a stalled machine skips, not races
        }
        last_ = now;
    }

    /// Presents when the shown stage changed since it was last drawn (or
    /// nothing was drawn yet); true when it did.
    bool presentChanges(Clock::time_point stepStart) {
        if (shown_->version() == drawn_ && !dirty_) return false;
        present(stepStart);
        dirty_ = false;
        return true;
    }

    /// True once a run with a frame limit has presented that many frames.
    bool frameLimitReached() { return options_.frameLimit > 0 && ++frames_ >= options_.frameLimit; }

    bool loaded() const { return !coreStarted_ && load_.done(); }

    /// Starts the app's stage on the loaded layout, and lines up what is
    /// prepared before it is shown and while it runs.
    bool startCore() {
        coreStarted_ = true;
        if (!core_.start(load_.take())) {
            printLayoutErrors(core_.errors());
            return false;
        }
        idle_.push_back([this] { core_.renderer().warmUp(); });
        idle_.push_back([this] {
            // Its first frame is drawn ahead, off screen, so that showing it
            // only copies pixels; the clock starts when it shows.
            drawAhead(core_.stage());
            shown_ = &core_.stage();
            warm_ = std::make_unique<WarmAhead>(core_.stage(), core_.renderer());
        });
        // What the load and the first drawing freed (the parsed layout, the
        // pictures' documents being read) goes back to the system.
        idle_.push_back([] { malloc_trim(0); });
        idle_.push_back([this] { services_.sound.warmUp(); });
        idle_.push_back([this] { makeCursors(); });
        return true;
    }

    /// Prepares what the screens to come need, until `deadline`.
    void warmUntil(Clock::time_point deadline) {
        if (Clock::now() < deadline) warm_->step(scale(), deadline);
    }

    static int millisecondsUntil(Clock::time_point t) {
        return int(std::max<long>(0, std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count()));
    }

    void makeCursors() {
        cursors_[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        cursors_[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        cursors_[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    }

    /// Hands an event to the shown stage and does the window's own part of
    /// it; true when the pointer moved.
    bool deliverEvent(const SDL_Event& e) {
        Delivered d = deliver(e, window_, *shown_);
        if (d.quit) quit_ = true;
        if (d.exposed) showAll_ = true;
        if (d.toggleFullscreen) setFullscreen(!fullscreen_);
        return d.pointerMoved;
    }

    void setFullscreen(bool on) {
        // The windowed size is what the next run opens with when it leaves fullscreen.
        if (on && !fullscreen_) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
        fullscreen_ = on;
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    /// The surface cairo draws into: the window's own when it is 32-bit,
    /// else a back buffer that SDL converts.
    SDL_Surface* drawingSurface(SDL_Surface* windowSurface) {
        if (windowSurface != lastWindowSurface_) {
            lastWindowSurface_ = windowSurface;
            showAll_ = true;
        }
        Uint32 format = windowSurface->format->format;
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) return windowSurface;
        if (!backBuffer_ || backBuffer_->w != windowSurface->w || backBuffer_->h != windowSurface->h) {
            if (backBuffer_) SDL_FreeSurface(backBuffer_);
            backBuffer_ = SDL_CreateRGBSurfaceWithFormat(0, windowSurface->w, windowSurface->h, 32,
                                                         SDL_PIXELFORMAT_RGB888);
        }
        return backBuffer_;
    }

    double scale() const {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        return surface ? Letterbox::of(surface->w, surface->h).scale : 1;
    }

    /// Draws `stage` letterboxed onto `surface`, which keeps what was drawn
    /// on it before: only what changed is painted, and noted for the next
    /// present.
    void drawInto(SDL_Surface* surface, const stage::Stage& stage) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        {
            render::SurfacePtr target(cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                          CAIRO_FORMAT_RGB24, surface->w, surface->h,
                                                                          surface->pitch));
            const Letterbox fit = Letterbox::of(surface->w, surface->h);
            render::ContextPtr owned = render::contextOn(target.get());
            cairo_t* cr = owned.get();
            if (!sameSurface(surface)) {
                // A new surface (the first, a resize): the bars, and then the
                // whole stage.
                drawnOn_ = {surface, surface->pixels, surface->w, surface->h};
                core_.renderer().invalidate();
                cairo_set_source_rgb(cr, 0.12, 0.16, 0.27);
                cairo_paint(cr);
                showAll_ = true;
            }
            cairo_translate(cr, fit.left, fit.top);
            cairo_rectangle(cr, 0, 0, stageWidth * fit.scale, stageHeight * fit.scale);
            cairo_clip(cr);
            cairo_scale(cr, fit.scale, fit.scale);
            core_.renderer().draw(cr, stage, fit.scale);
            const auto& painted = core_.renderer().lastPainted();
            unshown_.insert(unshown_.end(), painted.begin(), painted.end());
            cairo_surface_flush(target.get());
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }

    /// The surface to draw on now, or null.
    SDL_Surface* currentSurface() {
        SDL_Surface* windowSurface = SDL_GetWindowSurface(window_);
        return windowSurface ? drawingSurface(windowSurface) : nullptr;
    }

    /// Draws `stage` as the window would without presenting it: what the
    /// next present needs is then in the renderer's caches, and on the
    /// surface.
    void drawAhead(const stage::Stage& stage) {
        if (SDL_Surface* surface = currentSurface()) drawInto(surface, stage);
    }

    void present(Clock::time_point stepStart) {
        const auto drawStart = Clock::now();
        struct Timed {
            Clock::time_point start;
            Clock::duration& into;
            ~Timed() { into = Clock::now() - start; }
        } timed{drawStart, lastDraw_};
        SDL_Surface* windowSurface = SDL_GetWindowSurface(window_);
        if (!windowSurface) {
            // The surface went with the display: nothing can be shown any more.
            std::fprintf(stderr, "multiplos: the window can no longer be drawn: %s\n", SDL_GetError());
            quit_ = true;
            status_ = 1;
            return;
        }
        SDL_Surface* surface = drawingSurface(windowSurface);
        if (!surface) return;
        drawInto(surface, *shown_);
        show(surface, windowSurface);
        drawn_ = shown_->version();
        if (!firstPresent_) {
            firstPresent_ = true;
            firstPresentMs_ = platform::millisecondsSinceExec();
            firstPresentKiB_ = platform::peakMemoryKiB();
        }
        frameLog_.add(millisecondsSince(stepStart), millisecondsSince(drawStart),
                      core_.renderer().lastRedrawnPixels());
    }

    /// Puts on the screen what was drawn since the last time (all of it
    /// after an expose or a new surface).
    void show(SDL_Surface* surface, SDL_Surface* windowSurface) {
        std::vector<SDL_Rect> rects;
        if (showAll_) rects.push_back({0, 0, surface->w, surface->h});
        else
            for (const render::PixelRect& r : unshown_) rects.push_back({r.x, r.y, r.width, r.height});
        unshown_.clear();
        showAll_ = false;
        if (rects.empty()) return;
        if (surface != windowSurface)
            for (SDL_Rect& r : rects) SDL_BlitSurface(surface, &r, windowSurface, &r);
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }

    bool sameSurface(SDL_Surface* s) const {
        return drawnOn_.surface == s && drawnOn_.pixels == s->pixels && drawnOn_.width == s->w &&
               drawnOn_.height == s->h;
    }

    void updateCursor() {
        int which = 0;
        switch (shown_->cursor()) {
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
        bool wanted = shown_->input().wantsText();
        if (wanted == typing_) return;
        typing_ = wanted;
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

    Core& core_;
    LayoutLoad& load_;
    WindowServices services_;
    const WindowOptions& options_;
    FrameLog frameLog_;
    stage::Stage startScreen_;
    stage::Stage* shown_ = &startScreen_;
    bool coreStarted_ = false;
    std::deque<std::function<void()>> idle_;
    std::unique_ptr<WarmAhead> warm_;
    // The pace of animation frames, and what a warm slice leaves for the
    // next frame's drawing: as long as the last one took, and a margin.
    static constexpr Clock::duration frameInterval = std::chrono::microseconds(16667);
    static constexpr Clock::duration frameMargin = std::chrono::milliseconds(3);
    static constexpr Clock::duration idleSlice = std::chrono::milliseconds(12);
    Clock::time_point nextFrame_{};
    Clock::time_point last_ = Clock::now();  // when the clock was last moved, or a step done
    std::uint64_t drawn_ = 0;                // the shown stage's version last presented
    bool dirty_ = true;                      // a present is due whatever the version
    Clock::duration lastDraw_{};
    SDL_Window* window_ = nullptr;
    SDL_Surface* backBuffer_ = nullptr;
    SDL_Surface* lastWindowSurface_ = nullptr;
    // What the renderer last drew on: a new surface is drawn on in full.
    struct DrawnOn {
        SDL_Surface* surface = nullptr;
        void* pixels = nullptr;
        int width = 0, height = 0;
    } drawnOn_;
    std::vector<render::PixelRect> unshown_;  // drawn, not yet put on the screen
    bool showAll_ = true;
    SDL_Cursor* cursors_[3] = {};
    int cursor_ = -1;
    bool quit_ = false;
    bool fullscreen_ = false;
    WindowState windowed_;
    bool typing_ = false;
    int frames_ = 0;
    int status_ = 0;
    bool firstPresent_ = false;
    double firstPresentMs_ = 0;
    long firstPresentKiB_ = 0;
};

}  // namespace

int runWindow(Core& core, LayoutLoad& load, WindowServices services, const WindowOptions& options) {
    Window window(core, load, services, options);
    if (!window.open()) return 1;
    if (!window.showStartScreen()) return 2;
    int code = window.run();
    window.remember();
    if (options.frameLimit > 0) window.report();
    return code;
}

}  // namespace app
