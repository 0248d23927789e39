// Loading the layout: on the caller's thread (automation, tests) or on a
// thread of its own while the window shows the start screen. The loader
// makes class definitions only, never a node, so the thread shares nothing
// with the stage; the main thread takes the result when it is done.
#pragma once

#include <functional>
#include <future>
#include <string>

#include "loader/layout_loader.h"
#include "stage/library.h"

namespace app {

struct LoadedLayout {
    loader::LoadResult result;
    stage::Library library;
};

/// Reads `layoutDir`/library.xml and everything it includes.
LoadedLayout loadLayout(const std::string& layoutDir);

/// loadLayout on a thread of its own, started at once.
class LayoutLoad {
public:
    /// `whenDone` runs on the loader thread once the layout is loaded (to
    /// wake the main loop).
    explicit LayoutLoad(const std::string& layoutDir, std::function<void()> whenDone = {});
    /// True once the layout can be taken without waiting.
    bool done() const;
    /// The loaded layout; waits for it when not done. Once only.
    LoadedLayout take();

private:
    std::future<LoadedLayout> future_;
};

}  // namespace app
