// Whether a picture covers a point: its drawn shape, not its box, takes the
// pointer, so a transparent corner of a drawing lets clicks through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/svg_documents.h"
#include "stage/stage.h"

namespace render {

class ArtHitTest {
public:
    explicit ArtHitTest(std::shared_ptr<SvgDocuments> documents = std::make_shared<SvgDocuments>());

    /// `inArtBox` is measured from the top-left corner of the art's box. A
    /// picture that cannot be read counts as its whole box.
    bool artHits(const stage::ArtRef& art, stage::Point inArtBox);

    /// The test as Stage::setArtHitTest takes it; it keeps `test` alive.
    static stage::Stage::ArtHitTest forStage(std::shared_ptr<ArtHitTest> test);

private:
    /// Coverage of the picture at its box size, one byte a pixel.
    struct Coverage {
        int width = 0, height = 0;
        std::vector<std::uint8_t> alpha;  ///< empty: the picture could not be drawn
    };
    const Coverage& coverage(const std::string& file, int width, int height);

    std::shared_ptr<SvgDocuments> documents_;
    std::unordered_map<std::string, Coverage> coverage_;  // key: "<width>x<height>:<file>"
};

}  // namespace render
