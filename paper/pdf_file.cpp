/*
 * Streams a cairo PDF into an atomic writer's temporary, so the target changes only when finish()
 * commits. The constructor resolves the target, then makes the guard, the writer and the surface,
 * stopping at the first failure with the later handles null; ok() must therefore pass before
 * page() is called. Teardown goes from context to surface to writer to guard, because ending the
 * surface still writes and the temporary stays guarded until it is gone.
 */
#include "paper/pdf_file.h"

#include <cairo-pdf.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace paper {

namespace {

cairo_status_t writeTo(void* closure, const unsigned char* data, unsigned int length) {
    auto* writer = static_cast<platform::files::AtomicWriter*>(closure);
    // A write error returned here puts the surface in an error status, which ok() and finish()
    // then see.
    return writer->write(reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS
                                                                       : CAIRO_STATUS_WRITE_ERROR;
}

/// The mode a new file of the user gets: 0666 less the umask.
unsigned usualMode() {
    // The mask can be read only by setting it, so the next call puts it back. A mask of 022 gives
    // 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~unsigned(mask);
}

}  // namespace

std::optional<std::string> documentDate(bool fixed) {
    std::time_t when = 946684800;  // 2000-01-01 00:00:00 UTC
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // At most 12 digits and nothing else, so strtoll cannot overflow: "1700000000" counts, "-5" or
    // an empty value is treated as not set.
    bool given = epoch && *epoch && std::strspn(epoch, "0123456789") == std::strlen(epoch) && std::strlen(epoch) <= 12;
    if (given) when = std::time_t(std::strtoll(epoch, nullptr, 10));
    else if (!fixed) return std::nullopt;
    std::tm utc {};
    if (!::gmtime_r(&when, &utc)) return std::nullopt;
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text);
}

PdfFile::PdfFile(const std::string& path, double width, double height, const std::string& title, bool fixedDates)
    : path_(path), target_(resolveOutput(path)) {
    if (!target_.error.empty()) return;
    removeStaleTemporaries(target_.path);
    guard_ = std::make_unique<TemporaryGuard>();  // before the temporary: no signal falls between
    writer_ = std::make_unique<platform::files::AtomicWriter>(target_.path, target_.mode.value_or(usualMode()),
                                                              printTemporaryName);
    // A signal held since the guard was made ends the program inside watch(), once the temporary
    // is unlinked.
    if (writer_->ok()) guard_->watch(writer_->temporary());
    if (!writer_->ok()) return;
    surface_.reset(cairo_pdf_surface_create_for_stream(writeTo, writer_.get(), width, height));
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Múltiplos e Divisores");
    if (auto date = documentDate(fixedDates)) {
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATE_DATE, date->c_str());
        cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_MOD_DATE, date->c_str());
    }
}

PdfFile::~PdfFile() {
    page_.reset();
    if (surface_) cairo_surface_finish(surface_.get());  // into the temporary, which the writer removes
    writer_.reset();
    guard_.reset();
}

std::string PdfFile::failure() const {
    if (!target_.error.empty()) return target_.error;
    // Stays 0 when cairo failed and not the writer; the message then ends at the path.
    int error = writer_ ? writer_->error() : 0;
    return "cannot write " + path_ + (error ? std::string(": ") + std::strerror(error) : std::string());
}

bool PdfFile::ok(std::string& message) const {
    if (writer_ && writer_->ok() && surface_ && cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS) return true;
    message = failure();
    return false;
}

cairo_t* PdfFile::page() {
    if (!page_) page_ = render::contextOn(surface_.get());
    return page_.get();
}

void PdfFile::endPage() {
    cairo_show_page(page());
    ++pages_;
}

bool PdfFile::finish(std::string& message) {
    page_.reset();
    // Sends the last bytes through writeTo, so the writer must still be alive and is asked for its
    // state only afterwards.
    cairo_surface_finish(surface_.get());
    bool drawn = cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
    surface_.reset();
    if (!drawn || !writer_->ok() || !writer_->commit(platform::files::rename)) {
        message = failure();
        return false;
    }
    guard_.reset();
    return true;
}

}  // namespace paper
