// One pointer move of a pupil drawing over level 1, through the whole app:
// the pointer's hit test and events, the pen layer adding its segment, and
// the redraw the window makes at once after the move. Measured on an empty
// board and on a board that already holds 10,000 segments; the two should
// cost about the same.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app_fixture.h"

namespace {

/// A deterministic scribble that stays on the board (x 15-1024, y 133-523).
class Scribble {
public:
    stage::Point next() {
        seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
        x_ = bounce(x_ + double(int(seed_ >> 33) % 41 - 20), 30, 1000);
        y_ = bounce(y_ + double(int(seed_ >> 45) % 41 - 20), 150, 505);
        return {x_, y_};
    }

private:
    static double bounce(double v, double low, double high) { return v < low ? 2 * low - v : v > high ? 2 * high - v : v; }
    std::uint64_t seed_ = 12345;
    double x_ = 512, y_ = 300;
};

struct App : bench::AppFixture {
    Scribble scribble;
    int movesInStroke = 0;

    App() {
        tap("nivel1");
        stage().advance(3);
        tap("ativaLapis");
        draw();
    }
    /// One pointer move with the button held, and the redraw after it. A
    /// new stroke begins every 50 moves, as a pupil lifts the pen.
    void move() {
        auto& s = core.stage();
        stage::Point p = scribble.next();
        if (movesInStroke == 0) {
            s.pointerMove(p.x, p.y);
            s.pointerDown(p.x, p.y);
        } else {
            s.pointerMove(p.x, p.y);
        }
        if (++movesInStroke == 50) {
            s.pointerUp(p.x, p.y);
            movesInStroke = 0;
        }
        draw();
    }
    void clearBoard() {
        auto& s = core.stage();
        if (movesInStroke > 0) s.pointerUp(s.pointer().x, s.pointer().y);
        movesInStroke = 0;
        tap("lapis.packColorsLapis.btnErase");
        scribble = Scribble{};
        draw();
    }
    /// Back to a board holding `segments`, shown.
    void reset(int segments) {
        clearBoard();
        auto& s = core.stage();
        for (int i = 0; i < segments; ++i) {
            stage::Point p = scribble.next();
            if (movesInStroke == 0) s.pointerDown(p.x, p.y);
            s.pointerMove(p.x, p.y);
            if (++movesInStroke == 50) {
                s.pointerUp(p.x, p.y);
                movesInStroke = 0;
            }
            if (i % 500 == 0) draw();
        }
        draw();
    }
};

void pointerMoveAndRedraw(benchmark::State& state) {
    const int held = int(state.range(0));
    App app;
    app.reset(held);
    long sinceReset = 0;
    for (auto _ : state) {
        // Each move adds a segment; start again now and then so that the
        // board stays near the size being measured.
        if (++sinceReset == 1000) {
            state.PauseTiming();
            app.reset(held);
            sinceReset = 0;
            state.ResumeTiming();
        }
        app.move();
    }
}

}  // namespace

BENCHMARK(pointerMoveAndRedraw)->Name("PenPointerMove_EmptyBoard")->Arg(0)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(pointerMoveAndRedraw)->Name("PenPointerMove_Board10000Segments")->Arg(10000)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
