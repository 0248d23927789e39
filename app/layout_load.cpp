/*
 * Reads library.xml into one movable value, either directly or on a std::async thread whose future
 * hands it over.
 */
#include "app/layout_load.h"

#include <chrono>

namespace app {

LoadedLayout loadLayout(const std::string& layoutDir) {
    LoadedLayout loaded;
    loaded.result = loader::loadLibrary(layoutDir + "/library.xml", loaded.library);
    // Core::start passes rootClass on without testing it, so an empty one must become an error
    // here.
    if (loaded.result.ok() && loaded.result.rootClass.empty())
        loaded.result.errors.push_back(layoutDir + "/library.xml: no root class");
    return loaded;
}

LayoutLoad::LayoutLoad(const std::string& layoutDir, std::function<void()> whenDone)
    : future_(std::async(std::launch::async, [layoutDir, whenDone = std::move(whenDone)] {
          LoadedLayout loaded = loadLayout(layoutDir);
          if (whenDone) whenDone();
          return loaded;
      })) {}

bool LayoutLoad::done() const {
    // Waiting on an invalid future is undefined, so valid() comes first; after take() this returns
    // false.
    return future_.valid() && future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

LoadedLayout LayoutLoad::take() { return future_.get(); }

}  // namespace app
