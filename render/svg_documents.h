// The SVG files of the art, each read once and kept parsed. A file that is
// missing or broken is reported once and then stays absent. Pictures of
// circles alone are drawn directly (circle_picture.h); the others through
// librsvg, which is loaded when the first of them is read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "render/circle_picture.h"
#include "render/problems.h"

typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

namespace render {

class SvgDocuments {
public:
    SvgDocuments();
    ~SvgDocuments();
    SvgDocuments(const SvgDocuments&) = delete;
    SvgDocuments& operator=(const SvgDocuments&) = delete;

    /// True when the file could be read and parsed.
    bool find(const std::string& file);
    /// Renders the whole document fitted into the box; false (reported) on failure.
    bool render(const std::string& file, cairo_t* cr, double x, double y, double width,
                double height);
    /// The document's own size in pixels, when it states one.
    bool intrinsicSize(const std::string& file, double& width, double& height);

    Problems& problems() { return problems_; }

private:
    struct HandleRelease {
        void operator()(RsvgHandle* handle) const;
    };
    struct Document {
        std::optional<CirclePicture> circles;
        std::unique_ptr<RsvgHandle, HandleRelease> handle;
        bool readable() const { return circles || handle; }
    };
    const Document& document(const std::string& file);

    std::unordered_map<std::string, Document> documents_;
    Problems problems_;
};

}  // namespace render
