#include "render/svg_documents.h"

#include <librsvg/rsvg.h>

namespace render {

void SvgDocuments::HandleRelease::operator()(RsvgHandle* handle) const {
    if (handle) g_object_unref(handle);
}

SvgDocuments::SvgDocuments() = default;
SvgDocuments::~SvgDocuments() = default;

RsvgHandle* SvgDocuments::find(const std::string& file) {
    auto it = handles_.find(file);
    if (it != handles_.end()) return it->second.get();
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        problems_.report("cannot read the picture " + file + ": " +
                         (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
    }
    handles_.emplace(file, std::unique_ptr<RsvgHandle, HandleRelease>(handle));
    return handle;
}

bool SvgDocuments::render(const std::string& file, cairo_t* cr, double x, double y,
                          double width, double height) {
    RsvgHandle* handle = find(file);
    if (!handle) return false;
    RsvgRectangle viewport{x, y, width, height};
    GError* error = nullptr;
    if (rsvg_handle_render_document(handle, cr, &viewport, &error)) return true;
    problems_.report("cannot draw the picture " + file + ": " +
                     (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return false;
}

bool SvgDocuments::intrinsicSize(const std::string& file, double& width, double& height) {
    RsvgHandle* handle = find(file);
    return handle && rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) &&
           width > 0 && height > 0;
}

}  // namespace render
