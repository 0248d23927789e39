// One memory budget for every picture the renderer keeps: art rasters,
// text rasters, rasterised drawings and the art's hit-test masks. Each
// cache counts its bytes here and, when the sum is over the budget at the
// end of a frame, gives up its least recently used picture, the oldest of
// all caches first. A picture used in the current frame (on screen) is
// never dropped; one dropped is made again when it is next needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace render {

class PictureBudget {
public:
    /// A cache whose pictures the budget may drop.
    class Holder {
    public:
        /// The last use of the least recently used picture that may go (one
        /// not used in the frame `now`); false when none may.
        virtual bool oldest(std::uint64_t now, std::uint64_t& lastUsed) const = 0;
        /// Drops that picture (and uncharges its bytes).
        virtual void dropOldest(std::uint64_t now) = 0;

    protected:
        ~Holder() = default;
    };

    PictureBudget();
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;

    void add(Holder& holder);
    void remove(Holder& holder);

    void charge(std::size_t bytes) { bytes_ += bytes; }
    void release(std::size_t bytes) { bytes_ -= bytes < bytes_ ? bytes : bytes_; }
    /// The bytes of every picture kept.
    std::size_t bytes() const { return bytes_; }

    std::size_t budget() const { return budget_; }
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    /// The budget for pictures drawn at `scale` pixels a stage pixel: it
    /// grows with the pixels (never below the budget at scale 1).
    static std::size_t forScale(double scale);

    /// The frame under way; pictures note it when used.
    std::uint64_t now() const { return frame_; }
    /// Ends the frame: drops the least recently used pictures while the
    /// rest are over the budget, then starts the next frame.
    void endFrame();
    /// Drops the least recently used pictures while over the budget.
    void trim();

    /// At one pixel a stage pixel: a screen's pictures fit a few times over.
    static constexpr std::size_t budgetAtScale1 = 8u << 20;

private:
    std::vector<Holder*> holders_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = budgetAtScale1;
    std::uint64_t frame_ = 1;
};

/// The bytes of an image surface's pixels (0 for none).
std::size_t surfaceBytes(cairo_surface_t* surface);

}  // namespace render
