// Stepping 1,000 running tweens by one timeline tick (budget: 0.2 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "stage/stage.h"

static void BM_StepThousandTweens(benchmark::State& state) {
    stage::Stage stage;
    auto root = std::make_shared<stage::Clip>();
    stage.setRoot(root);
    std::vector<std::shared_ptr<stage::Shape>> shapes;
    for (int i = 0; i < 1000; ++i) {
        auto s = std::make_shared<stage::Shape>();
        root->addChild(s);
        shapes.push_back(s);
    }
    auto restart = [&] {
        for (int i = 0; i < 1000; ++i) {
            // The remainder spreads three easings evenly: shape 0 gets ElasticInOut, 1 BounceOut,
            // 2 QuadOut, 3 ElasticInOut again.
            auto ease = i % 3 == 0 ? stage::Ease::ElasticInOut : i % 3 == 1 ? stage::Ease::BounceOut : stage::Ease::QuadOut;
            stage.tween(*shapes[std::size_t(i)], 1000).x(i).y(-i).alpha(0.5).scale(2).ease(ease);
        }
        stage.advance(0);
    };
    restart();
    int ticks = 0;
    for (auto _ : state) {
        stage.advance(1.0 / 24);
        // 20000 steps of 1/24 add up to about 833, short of the 1000 each tween is given.
        if (++ticks == 20000) {  // long before the tweens end: keep 1,000 running
            // Creating 1,000 tweens is kept out of the measured time, which should hold steps
            // alone.
            state.PauseTiming();
            restart();
            ticks = 0;
            state.ResumeTiming();
        }
    }
    // Read after the last step, so the report shows how many tweens were really running.
    state.counters["tweens"] = double(stage.tweenCount());
}
BENCHMARK(BM_StepThousandTweens)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
