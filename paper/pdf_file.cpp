/*
 * Streams cairo's PDF output into an atomic writer, so the document takes its final name only when
 * finish commits it. A caller checks ok after construction, draws on page, closes each page with
 * endPage and calls finish last. Drawing errors collect in the surface's status and file errors in
 * the writer, and both are consulted.
 */
#include "paper/pdf_file.h"

#include <cairo-pdf.h>
#include <sys/stat.h>

#include <cstring>

namespace paper {

namespace {

cairo_status_t writeTo(void* closure, const unsigned char* data, unsigned int length) {
    auto* writer = static_cast<platform::files::AtomicWriter*>(closure);
    // A refused write becomes a cairo error, which then stays in the surface's status.
    return writer->write(reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS
                                                                       : CAIRO_STATUS_WRITE_ERROR;
}

/// The mode a new file of the user gets: 0666 less the umask.
unsigned usualMode() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~unsigned(mask);
}

}  // namespace

PdfFile::PdfFile(const std::string& path, double width, double height, const std::string& title)
    : path_(path), writer_(path, usualMode()) {
    // Leaves the surface null, which ok tests before asking cairo for its status.
    if (!writer_.ok()) return;
    surface_.reset(cairo_pdf_surface_create_for_stream(writeTo, &writer_, width, height));
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Múltiplos e Divisores");
}

PdfFile::~PdfFile() {
    page_.reset();
    if (surface_) cairo_surface_finish(surface_.get());  // into the temporary, which the writer removes
}

std::string PdfFile::failure() const {
    int error = writer_.error();
    return "cannot write " + path_ + (error ? std::string(": ") + std::strerror(error) : std::string());
}

bool PdfFile::ok(std::string& message) const {
    if (writer_.ok() && surface_ && cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS) return true;
    message = failure();
    return false;
}

cairo_t* PdfFile::page() {
    if (!page_) page_ = render::contextOn(surface_.get());
    return page_.get();
}

void PdfFile::endPage() {
    // Going through page() makes a context if none exists, so a page with nothing drawn on it is
    // still put out.
    cairo_show_page(page());
    ++pages_;
}

bool PdfFile::finish(std::string& message) {
    page_.reset();
    // Finishing sends the remaining bytes through writeTo, so both statuses are read after it, and
    // the surface's before it is released.
    cairo_surface_finish(surface_.get());
    bool drawn = cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
    surface_.reset();
    if (!drawn || !writer_.ok() || !writer_.commit(platform::files::rename)) {
        message = failure();
        return false;
    }
    return true;
}

}  // namespace paper
