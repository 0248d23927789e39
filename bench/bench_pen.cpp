// One pen segment and the redraw that shows it, on an empty board and on a
// board already holding 10,000 segments: the kept raster makes the two cost
// the same. Replaying the full board shows what that saves.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <memory>

#include "render/cairo_handles.h"
#include "render/renderer.h"

namespace {

/// A deterministic scribble across the stage, a stroke every 50 segments.
class Scribble {
public:
    void segment(stage::Graphics& g) {
        if (n_ % 50 == 0) {
            g.lineStyle(4, 0xE5484D);
            g.moveTo(x_, y_);
        }
        seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
        x_ = clampTo(x_ + double(int(seed_ >> 33) % 41 - 20), 1024);
        y_ = clampTo(y_ + double(int(seed_ >> 45) % 41 - 20), 600);
        g.lineTo(x_, y_);
        ++n_;
    }

private:
    static double clampTo(double v, double limit) { return v < 0 ? -v : v > limit ? 2 * limit - v : v; }
    std::uint64_t seed_ = 12345;
    double x_ = 512, y_ = 300;
    long n_ = 0;
};

struct Board {
    stage::Stage stage;
    std::shared_ptr<stage::Shape> pen = std::make_shared<stage::Shape>();
    render::Renderer renderer;
    render::SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 600)};
    render::ContextPtr cr = render::contextOn(surface.get());
    Scribble scribble;

    Board() {
        stage.setRoot(std::make_shared<stage::Clip>()).addChild(pen);
        stage.root()->stop();
    }
    void draw() {
        renderer.draw(cr.get(), stage, 1);
        cairo_surface_flush(surface.get());
    }
    /// Back to `segments` drawn, shown, and kept rasterised.
    void reset(int segments) {
        pen->graphics().clear();
        scribble = Scribble{};
        draw();
        for (int i = 0; i < segments; ++i) scribble.segment(pen->graphics());
        draw();
        scribble.segment(pen->graphics());
        draw();
    }
};

void segmentAndRedraw(benchmark::State& state) {
    const int held = int(state.range(0));
    Board board;
    board.reset(held);
    long sinceReset = 0;
    for (auto _ : state) {
        // The board grows by one segment an iteration; start again now and
        // then so that it stays near the size being measured.
        if (++sinceReset == 1000) {
            state.PauseTiming();
            board.reset(held);
            sinceReset = 0;
            state.ResumeTiming();
        }
        board.scribble.segment(board.pen->graphics());
        board.draw();
    }
}

/// Drawing the whole board again, as without the kept raster, every frame.
void replayWholeBoard(benchmark::State& state) {
    Board board;
    board.reset(int(state.range(0)));
    for (auto _ : state) {
        board.renderer.clearCaches();
        board.scribble.segment(board.pen->graphics());
        board.draw();
    }
}

}  // namespace

BENCHMARK(segmentAndRedraw)->Name("PenSegment_EmptyBoard")->Arg(0)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(segmentAndRedraw)->Name("PenSegment_Board10000Segments")->Arg(10000)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(replayWholeBoard)->Name("PenSegment_Board10000Segments_NoRasterKept")->Arg(10000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
