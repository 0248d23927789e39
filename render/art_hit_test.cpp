/*
 * Decides whether a point falls on the painted part of a picture rather than on a transparent part
 * of its box. artHits() maps the point to a pixel in a mask of alpha values, which coverage()
 * renders at the first question and keeps for the next ones. The masks are charged to the picture
 * budget, which can have the longest unused dropped through dropOldest().
 */
#include "render/art_hit_test.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "render/cairo_handles.h"

namespace render {

ArtHitTest::ArtHitTest(std::shared_ptr<SvgDocuments> documents, std::shared_ptr<PictureBudget> budget)
    : documents_(std::move(documents)), budget_(std::move(budget)) {
    if (!budget_) budget_ = std::make_shared<PictureBudget>();
    budget_->add(*this);
}

ArtHitTest::~ArtHitTest() {
    budget_->release(bytes_);
    budget_->remove(*this);
}

std::unordered_map<std::string, ArtHitTest::Coverage>::const_iterator ArtHitTest::oldestMask(std::uint64_t now) const {
    auto oldest = coverage_.end();
    for (auto it = coverage_.begin(); it != coverage_.end(); ++it)
        if (it->second.lastUsed < now && (oldest == coverage_.end() || it->second.lastUsed < oldest->second.lastUsed))
            oldest = it;
    return oldest;
}

bool ArtHitTest::oldest(std::uint64_t now, std::uint64_t& lastUsed) const {
    auto it = oldestMask(now);
    if (it == coverage_.end()) return false;
    lastUsed = it->second.lastUsed;
    return true;
}

void ArtHitTest::dropOldest(std::uint64_t now) {
    auto it = oldestMask(now);
    if (it == coverage_.end()) return;
    bytes_ -= it->second.alpha.size();
    budget_->release(it->second.alpha.size());
    coverage_.erase(it);
}

stage::Stage::ArtHitTest ArtHitTest::forStage(std::shared_ptr<ArtHitTest> test) {
    // The pointer held by the callback keeps the tester alive for as long as the callback exists.
    return [test = std::move(test)](const stage::ArtRef& art, stage::Point p) {
        return test->artHits(art, p);
    };
}

const ArtHitTest::Coverage& ArtHitTest::coverage(const std::string& file, int width, int height) {
    std::string key = std::to_string(width) + "x" + std::to_string(height) + ":" + file;
    auto it = coverage_.find(key);
    if (it != coverage_.end()) {
        it->second.lastUsed = budget_->now();
        return it->second;
    }
    // Stored even when alpha stays empty, which marks a picture without a mask, so that it is not
    // rendered again for each question.
    Coverage c{width, height, {}, budget_->now()};
    if (long(width) * height <= 4096L * 4096L && documents_->find(file)) {
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
        // The context is finished at the end of the statement, before the flush.
        bool drawn = documents_->render(file, contextOn(surface.get()).get(), 0, 0, width, height);
        cairo_surface_flush(surface.get());
        if (drawn && cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) {
            const unsigned char* data = cairo_image_surface_get_data(surface.get());
            int stride = cairo_image_surface_get_stride(surface.get());
            c.alpha.resize(std::size_t(width) * height);
            // Cairo pads its rows, the mask does not: at width 5 the stride is 8, so the pixel at
            // x 2, y 3 moves from byte 26 to byte 17.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    c.alpha[std::size_t(y) * width + x] = data[std::size_t(y) * stride + x];
        }
    }
    bytes_ += c.alpha.size();
    budget_->charge(c.alpha.size());
    return coverage_.emplace(std::move(key), std::move(c)).first->second;
}

bool ArtHitTest::artHits(const stage::ArtRef& art, stage::Point p) {
    double boxWidth = art.width, boxHeight = art.height;
    if (!(boxWidth > 0) || !(boxHeight > 0)) {
        if (!documents_->intrinsicSize(art.file, boxWidth, boxHeight)) return false;
    }
    // The right and bottom edges are outside; a NaN coordinate fails these comparisons too.
    if (!(p.x >= 0 && p.y >= 0 && p.x < boxWidth && p.y < boxHeight)) return false;
    // A box 0.4 wide rounds to 0 and still gets one column.
    int width = std::max(1, int(std::lround(boxWidth))), height = std::max(1, int(std::lround(boxHeight)));
    const Coverage& c = coverage(art.file, width, height);
    // Without a mask (picture missing, too large or not rendered) the whole box counts as hit.
    if (c.alpha.empty()) return true;
    // A box 10.4 wide has a mask of 10 columns, so x = 5.2 reads column 5; min() guards against
    // rounding up to column 10.
    int x = std::min(width - 1, int(p.x * width / boxWidth));
    int y = std::min(height - 1, int(p.y * height / boxHeight));
    return c.alpha[std::size_t(y) * width + x] > 0;
}

}  // namespace render
