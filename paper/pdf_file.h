// A PDF document written page by page through cairo's PDF surface into a
// file that appears whole when it is finished, or not at all.
#pragma once

#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "render/cairo_handles.h"

namespace paper {

class PdfFile {
public:
    /// Opens the temporary file beside `path`; pages are `width` × `height` points.
    PdfFile(const std::string& path, double width, double height, const std::string& title);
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
    platform::files::AtomicWriter writer_;
    render::SurfacePtr surface_;
    render::ContextPtr page_;
    int pages_ = 0;
};

}  // namespace paper
