// Redraws of a busy screen: 200 clips, each with a picture and a label,
// after the first frame has filled the caches. A full redraw paints every
// pixel again (a new screen, a resized window); the usual frame changes
// one label and redraws only its pixels.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "render/cairo_handles.h"
#include "render/renderer.h"

namespace {

const char* tokenSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="44" viewBox="0 0 44 44">)"
    R"(<circle cx="22" cy="22" r="20" fill="#FFD54A" stroke="#1F2A44" stroke-width="2"/>)"
    R"(<path d="M12 24 L20 31 L33 14" fill="none" stroke="#2F6FDE" stroke-width="4"/></svg>)";

// Lays the clips out in 20 columns, 51 apart, and 10 rows, 59 apart. Clip 57 sits in column 17 of
// row 2, at (869, 120). The last one, 199, sits at (971, 533), so its 50 by 22 label ends at
// (1021, 593) and the whole grid fits in 1024 by 600.
struct BusyScreen {
    // The process id keeps two benchmark processes running at once from deleting each other's
    // folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("bench-redraw-" + std::to_string(::getpid()));
    stage::Stage stage;

    BusyScreen() {
        std::filesystem::create_directories(dir);
        std::string art = (dir / "token.svg").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a shape names it.
        std::ofstream(art) << tokenSvg;
        stage::Clip& root = stage.setRoot(std::make_shared<stage::Clip>());
        root.stop();
        stage::TextStyle style;
        style.size = 16;
        style.color = 0x1F2A44;
        style.align = stage::Align::Center;
        for (int i = 0; i < 200; ++i) {
            auto clip = std::make_shared<stage::Clip>();
            clip->setPosition(2 + (i % 20) * 51, 2 + (i / 20) * 59);
            root.addChild(clip);
            auto picture = std::make_shared<stage::Shape>();
            picture->setArt({art, 3, 0, 44, 44});
            clip->addChild(picture);
            auto label = std::make_shared<stage::TextField>();
            label->setPosition(0, 38);
            label->setSize(50, 22);
            label->setStyle(style);
            label->setText(std::to_string(i + 1));
            // The label must stay the second child, after the picture: oneLabelChanged finds it as
            // children()[1].
            clip->addChild(label);
        }
    }
    ~BusyScreen() { std::filesystem::remove_all(dir); }
};

void redraw(benchmark::State& state) {
    double scale = double(state.range(0));
    BusyScreen screen;
    render::Renderer renderer;
    renderer.warmUp();
    // The surface grows with the scale in both directions, so at scale 2 a full redraw covers four
    // times the pixels.
    render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(stage::Stage::width * scale),
                                                          int(stage::Stage::height * scale)));
    render::ContextPtr cr = render::contextOn(surface.get());
    renderer.draw(cr.get(), screen.stage, scale);  // fills the caches
    for (auto _ : state) {
        // Without this the stage would be unchanged since the last draw, and the loop would not
        // measure a full repaint.
        renderer.invalidate();
        renderer.draw(cr.get(), screen.stage, scale);
        // Finishes pending drawing within the timed iteration.
        cairo_surface_flush(surface.get());
    }
}

/// One label changes between frames, as a score or a timer does.
void oneLabelChanged(benchmark::State& state) {
    BusyScreen screen;
    render::Renderer renderer;
    renderer.warmUp();
    render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 600));
    render::ContextPtr cr = render::contextOn(surface.get());
    // Takes the label of clip 57, which reads "58" at first. A wrong type for the clip throws, but
    // for the label it gives null.
    auto* label = dynamic_cast<stage::TextField*>(
        dynamic_cast<stage::Clip&>(*screen.stage.root()->children()[57]).children()[1].get());
    // Paints the whole screen before timing starts, so the loop pays only for the changed label.
    renderer.draw(cr.get(), screen.stage, 1);
    int n = 0;
    for (auto _ : state) {
        // Runs through 0 to 99 and around again. Neighbouring frames always differ, even at the
        // step from 99 to 0, so no iteration draws an unchanged screen.
        label->setText(std::to_string(n++ % 100));
        renderer.draw(cr.get(), screen.stage, 1);
        cairo_surface_flush(surface.get());
    }
}

/// The first frame of the screen: every picture and label made from nothing.
void firstFrame(benchmark::State& state) {
    BusyScreen screen;
    render::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 600));
    render::ContextPtr cr = render::contextOn(surface.get());
    {
        // This renderer is gone before the loop; only what its warm-up leaves outside the object
        // can still help the timed frames.
        render::Renderer warm;
        warm.warmUp();
    }
    for (auto _ : state) {
        // A new renderer for each iteration starts without the pictures and labels an earlier one
        // kept. Its construction and destruction are part of the measured time.
        render::Renderer renderer;
        renderer.draw(cr.get(), screen.stage, 1);
        cairo_surface_flush(surface.get());
    }
}

}  // namespace

// Each Arg reaches redraw as state.range(0), the scale.
BENCHMARK(redraw)->Name("FullRedraw_200Clips_ArtAndText/scale")->Arg(1)->Arg(2)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(oneLabelChanged)->Name("Redraw_200Clips_OneLabelChanged")->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(firstFrame)->Name("FirstFrame_200Clips_ArtAndText")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
