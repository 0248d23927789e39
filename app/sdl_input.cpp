#include "app/sdl_input.h"

#include "app/letterbox.h"

namespace app {

namespace {

stage::Key keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_AC_BACK: return stage::Key::Back;
        // Closes the topmost panel or list, and otherwise stands in for the back key.
        case SDLK_ESCAPE: return stage::Key::Escape;
        case SDLK_MENU:
        case SDLK_APPLICATION: return stage::Key::Menu;
        case SDLK_AC_SEARCH: return stage::Key::Search;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return stage::Key::Enter;
        case SDLK_TAB: return stage::Key::Tab;
        case SDLK_BACKSPACE: return stage::Key::Backspace;
        case SDLK_DELETE: return stage::Key::Delete;
        case SDLK_LEFT: return stage::Key::Left;
        case SDLK_RIGHT: return stage::Key::Right;
        case SDLK_UP: return stage::Key::Up;
        case SDLK_DOWN: return stage::Key::Down;
        case SDLK_HOME: return stage::Key::Home;
        case SDLK_END: return stage::Key::End;
        case SDLK_PAGEUP: return stage::Key::PageUp;
        case SDLK_PAGEDOWN: return stage::Key::PageDown;
        default: return code >= 32 && code < 127 ? stage::Key::Character : stage::Key::Other;
    }
}

stage::Point toStage(SDL_Window* window, int x, int y) {
    // Mouse coordinates come in window points, the surface is in pixels.
    // The fit is worked out from the surface as it is now: after a resize
    // the next frame is drawn with it, so the pointer must be read with
    // it too, not with the fit of the frame before.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    int sw = surface ? surface->w : ww, sh = surface ? surface->h : wh;
    return pointerToStage(x, y, ww, wh, sw, sh);
}

}  // namespace

Delivered deliver(const SDL_Event& e, SDL_Window* window, stage::Stage& s) {
    Delivered out;
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                s.markChanged();
                out.exposed = true;
            }
            // The pointer left the window: what it was over is left too
            // (a lit button, a stroke on the board), as at any edge.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && !s.pointerIsDown()) s.pointerMove(-1, -1);
            break;
        case SDL_MOUSEMOTION: {
            auto p = toStage(window, e.motion.x, e.motion.y);
            s.pointerMove(p.x, p.y);
            out.pointerMoved = true;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                auto p = toStage(window, e.button.x, e.button.y);
                s.pointerMove(p.x, p.y);
                s.pointerDown(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                auto p = toStage(window, e.button.x, e.button.y);
                s.pointerUp(p.x, p.y);
            }
            break;
        case SDL_MOUSEWHEEL: s.wheel(-e.wheel.y); break;
        case SDL_TEXTINPUT: s.textInput(e.text.text); break;
        case SDL_KEYDOWN: {
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (e.key.keysym.sym == SDLK_F11) {
                out.toggleFullscreen = true;
                break;
            }
            // Window managers close the window on Alt+F4 themselves; without
            // one (a kiosk session) the app does it.
            if (e.key.keysym.sym == SDLK_F4 && alt) {
                out.quit = true;
                break;
            }
            stage::Key k = keyOf(e.key.keysym.sym);
            std::uint32_t ch = k == stage::Key::Character ? std::uint32_t(e.key.keysym.sym) : 0;
            bool prevented = s.keyDown(k, ch, (e.key.keysym.mod & KMOD_SHIFT) != 0, alt);
            // The back key's own action leaves the app, unless the app
            // prevents it (the shell always does).
            if ((k == stage::Key::Back || k == stage::Key::Escape) && !prevented) out.quit = true;
            break;
        }
        default: break;
    }
    return out;
}

}  // namespace app
