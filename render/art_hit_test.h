// Whether a picture covers a point: its drawn shape, not its box, takes the
// pointer, so a transparent corner of a drawing lets clicks through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/picture_budget.h"
#include "render/svg_documents.h"
#include "stage/stage.h"

namespace render {

class ArtHitTest : private PictureBudget::Holder {
public:
    /// The masks count against `budget`, the renderer's (Renderer::pictures()),
    /// least recently used first out; without one they have a budget of their own.
    explicit ArtHitTest(std::shared_ptr<SvgDocuments> documents = std::make_shared<SvgDocuments>(),
                        std::shared_ptr<PictureBudget> budget = nullptr);
    ~ArtHitTest();
    ArtHitTest(const ArtHitTest&) = delete;
    ArtHitTest& operator=(const ArtHitTest&) = delete;

    /// `inArtBox` is measured from the top-left corner of the art's box. A
    /// picture that cannot be read counts as its whole box.
    bool artHits(const stage::ArtRef& art, stage::Point inArtBox);

    /// The bytes of the masks kept, and how many.
    std::size_t bytes() const { return bytes_; }
    std::size_t maskCount() const { return coverage_.size(); }

    /// The test as Stage::setArtHitTest takes it; it keeps `test` alive.
    static stage::Stage::ArtHitTest forStage(std::shared_ptr<ArtHitTest> test);

private:
    /// Coverage of the picture at its box size, one byte a pixel.
    struct Coverage {
        int width = 0, height = 0;
        std::vector<std::uint8_t> alpha;  ///< empty: the picture could not be drawn
        std::uint64_t lastUsed = 0;
    };
    const Coverage& coverage(const std::string& file, int width, int height);
    std::unordered_map<std::string, Coverage>::const_iterator oldestMask(std::uint64_t now) const;
    bool oldest(std::uint64_t now, std::uint64_t& lastUsed) const override;
    void dropOldest(std::uint64_t now) override;

    std::shared_ptr<SvgDocuments> documents_;
    std::shared_ptr<PictureBudget> budget_;
    std::unordered_map<std::string, Coverage> coverage_;  // key: "<width>x<height>:<file>"
    std::size_t bytes_ = 0;
};

}  // namespace render
