/*
 * Loads librsvg at run time and looks up the functions the renderer calls, trying once per
 * process.
 */
#include "render/rsvg_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace render {

namespace {

const RsvgLibrary* open() {
    static RsvgLibrary rsvg;
    void* library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library) {
        rsvg.newFromFile = reinterpret_cast<decltype(rsvg.newFromFile)>(dlsym(library, "rsvg_handle_new_from_file"));
        rsvg.renderDocument =
            reinterpret_cast<decltype(rsvg.renderDocument)>(dlsym(library, "rsvg_handle_render_document"));
        rsvg.intrinsicSizeInPixels = reinterpret_cast<decltype(rsvg.intrinsicSizeInPixels)>(
            dlsym(library, "rsvg_handle_get_intrinsic_size_in_pixels"));
        // One missing function rules out the whole library, so callers need no null check on
        // single members.
        if (rsvg.newFromFile && rsvg.renderDocument && rsvg.intrinsicSizeInPixels) return &rsvg;
    }
    std::fprintf(stderr, "multiplos: cannot draw pictures (%s)\n", library ? "librsvg-2.so.2 is too old" : dlerror());
    return nullptr;
}

}  // namespace

const RsvgLibrary* rsvgLibrary() {
    // A static local is initialised once, even with several threads, so a failed load is neither
    // retried nor reported again.
    static const RsvgLibrary* loaded = open();
    return loaded;
}

}  // namespace render
