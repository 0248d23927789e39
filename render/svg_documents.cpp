/*
 * Reads each picture file once and answers from the stored entry whether it is readable, how large
 * it is and how to draw it. A file is first parsed as a circle picture, and librsvg is loaded only
 * when that fails. The public calls all go through document(), so they can come in any order.
 */
#include "render/svg_documents.h"

#include <fstream>
#include <iterator>

#include "render/rsvg_library.h"

namespace render {

void SvgDocuments::HandleRelease::operator()(RsvgHandle* handle) const {
    if (handle) g_object_unref(handle);
}

SvgDocuments::SvgDocuments() = default;
SvgDocuments::~SvgDocuments() = default;

const SvgDocuments::Document& SvgDocuments::document(const std::string& file) {
    auto it = documents_.find(file);
    if (it != documents_.end()) return it->second;
    Document document;
    {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Buffer iterators do not change the stream's state, so this tests whether the file could
        // be opened.
        if (in) document.circles = CirclePicture::parse(text);
    }
    if (!document.circles) {
        const RsvgLibrary* rsvg = rsvgLibrary();
        GError* error = nullptr;
        RsvgHandle* handle = rsvg ? rsvg->newFromFile(file.c_str(), &error) : nullptr;
        if (!handle) {
            problems_.report("cannot read the picture " + file + ": " +
                             (error ? error->message : rsvg ? "unknown error" : "librsvg is missing"));
            if (error) g_error_free(error);
        }
        document.handle.reset(handle);
    }
    // Failures are stored as well, so a missing picture is not looked for on every frame.
    return documents_.emplace(file, std::move(document)).first->second;
}

bool SvgDocuments::find(const std::string& file) { return document(file).readable(); }

bool SvgDocuments::render(const std::string& file, cairo_t* cr, double x, double y,
                          double width, double height) {
    const Document& found = document(file);
    if (found.circles) {
        found.circles->render(cr, x, y, width, height);
        return true;
    }
    // document() has already reported why there is no handle.
    if (!found.handle) return false;
    RsvgRectangle viewport{x, y, width, height};
    GError* error = nullptr;
    // The library cannot be null here, since a handle exists only once it was loaded.
    if (rsvgLibrary()->renderDocument(found.handle.get(), cr, &viewport, &error)) return true;
    problems_.report("cannot draw the picture " + file + ": " +
                     (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return false;
}

bool SvgDocuments::intrinsicSize(const std::string& file, double& width, double& height) {
    const Document& found = document(file);
    if (found.circles) {
        width = found.circles->width();
        height = found.circles->height();
        return true;
    }
    // A size of zero counts as none. The outputs may have been written even then, so they are
    // valid only on true.
    return found.handle && rsvgLibrary()->intrinsicSizeInPixels(found.handle.get(), &width, &height) &&
           width > 0 && height > 0;
}

}  // namespace render
