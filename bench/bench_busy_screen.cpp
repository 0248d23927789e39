// The busiest screen of the app, through the whole app on the real layout:
// level 1's goal game at the height of its goal celebration (the ball
// dropping, the target shaking, pieces of the celebration fading in, each a
// layer of its own). A full redraw paints every pixel again (a new screen,
// a resized window); the usual frame changes one label and paints only its
// pixels onto the window's surface, which keeps the rest.
#include <benchmark/benchmark.h>

#include <regex>
#include <string>

#include "app_fixture.h"

namespace {

struct Celebration : bench::AppFixture {
    explicit Celebration(double scale) : AppFixture(scale) {
        core.renderer().setTarget(render::Renderer::Target::KeepsFrame);
        tap("nivel1");
        stage().advance(3);
        dynamic_cast<stage::Clip&>(*stage().find("qN1")).gotoAndStop(6);
        stage().advance(0.5);
        tap("qN1.bt" + std::to_string(rightOption()));
        // The ball's flight (1.5 s), then 1.1 s into the celebration: five
        // pieces shown, two of them still fading in.
        for (int i = 0; i < 26 * 6; ++i) {
            stage().advance(1.0 / 60);
            draw();
        }
    }
    std::string text(const std::string& path) { return dynamic_cast<stage::TextField&>(*stage().find(path)).text(); }
    int rightOption() {
        int n = std::stoi(std::regex_replace(text("qN1.enunciadoTXT"), std::regex(R"(.*múltiplo de (\d+)\.)"), "$1"));
        for (int i = 1; i <= 4; ++i)
            if (std::stoi(text("qN1.txt60" + std::to_string(i))) % n == 0) return i;
        std::abort();
    }
    void countLayers(benchmark::State& state) {
        int fading = 0;
        for (int i = 1; i <= 13; ++i) {
            const stage::Node& piece = *stage().find("qN1.goloanim" + std::to_string(i));
            fading += piece.visible() && piece.alpha() > 0 && piece.alpha() < 1;
        }
        state.counters["fading_pieces"] = fading;
    }
};

void fullRedraw(benchmark::State& state) {
    Celebration screen(double(state.range(0)));
    screen.countLayers(state);
    for (auto _ : state) {
        screen.core.renderer().invalidate();
        screen.draw();
    }
}

void oneLabelChanged(benchmark::State& state) {
    Celebration screen(double(state.range(0)));
    auto& label = dynamic_cast<stage::TextField&>(*screen.stage().find("qN1.lvlIndicator"));
    int n = 0;
    for (auto _ : state) {
        // A text not shown before: laid out afresh, as a new score is.
        label.setText(std::to_string(n++));
        screen.draw();
    }
    state.counters["painted_px"] = double(screen.core.renderer().lastRedrawnPixels());
}

}  // namespace

BENCHMARK(fullRedraw)->Name("GoalCelebration_FullRedraw/scale")->Arg(1)->Arg(2)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(oneLabelChanged)->Name("GoalCelebration_OneLabelChanged/scale")->Arg(1)->Arg(2)
    ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
