// A PDF document written page by page through cairo's PDF surface into a
// file that appears whole when it is finished, or not at all; only ever a
// regular file (paper/output_target.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "paper/output_target.h"
#include "platform/atomic_file.h"
#include "render/cairo_handles.h"

namespace paper {

/// The dates a document carries, as cairo's metadata takes them: the time
/// of SOURCE_DATE_EPOCH when it is set to a whole number, else a fixed one
/// when `fixed` (a print from a given seed gives the same bytes every time),
/// else none (cairo writes the time of the print).
std::optional<std::string> documentDate(bool fixed);

class PdfFile {
public:
    /// Opens the temporary beside `path`'s file; pages are `width` × `height`
    /// points. `fixedDates`: see documentDate.
    PdfFile(const std::string& path, double width, double height, const std::string& title, bool fixedDates);
    ~PdfFile();

    /// False, with a message, when the file cannot be written.
    bool ok(std::string& message) const;
    /// The page being drawn, begun when first asked for.
    cairo_t* page();
    /// Ends the page being drawn.
    void endPage();
    int pages() const { return pages_; }
    /// Ends the document and puts the file in place; false, with a message
    /// and nothing left behind, when a step fails.
    bool finish(std::string& message);

private:
    std::string failure() const;

    std::string path_;
    OutputTarget target_;
    std::unique_ptr<platform::files::AtomicWriter> writer_;
    std::unique_ptr<TemporaryGuard> guard_;
    render::SurfacePtr surface_;
    render::ContextPtr page_;
    int pages_ = 0;
};

}  // namespace paper
