// The floor of the libraries: a bare SDL2 + cairo + pango window that draws
// one line of text and presents it once, on the same path as the app (no GL
// context). It prints, like `multiplos --frames 1`, the time from exec to
// the first present and the peak memory by then; bench/startup.sh runs the
// two side by side.
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

#include "platform/process_clock.h"

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 600, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                  CAIRO_FORMAT_RGB24, surface->w, surface->h,
                                                                  surface->pitch);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0.96, 0.97, 0.99);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Andika, DejaVu Sans 24px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "Múltiplos e Divisores", -1);
    cairo_set_source_rgb(cr, 0.12, 0.16, 0.27);
    cairo_move_to(cr, 380, 280);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(target);
    SDL_UpdateWindowSurface(window);
    std::printf("first present %.1f ms after exec, peak memory %ld KiB\n", platform::millisecondsSinceExec(),
                platform::peakMemoryKiB());

    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
