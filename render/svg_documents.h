// The SVG files of the art, each read once and kept parsed. A file that is
// missing or broken is reported once and then stays absent.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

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

    /// The parsed file, or null when it cannot be read.
    RsvgHandle* find(const std::string& file);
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
    std::unordered_map<std::string, std::unique_ptr<RsvgHandle, HandleRelease>> handles_;
    Problems problems_;
};

}  // namespace render
