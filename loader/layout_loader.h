// Loads the clip library from the layout's XML files into a stage::Library.
//
// The format is described in docs/layout-format.md. Loading goes on after
// an error wherever it can, so that one run lists every fault.
#pragma once

#include <string>
#include <vector>

#include "stage/library.h"

namespace loader {

struct LoadResult {
    /// Each as "file:line: what is wrong", in the order found.
    std::vector<std::string> errors;
    /// The class that <stage root="..."/> names: the clip the app starts.
    std::string rootClass;
    /// Every XML file read, the entry file first.
    std::vector<std::string> files;

    bool ok() const { return errors.empty(); }
};

/// Reads the library file at `path` and the files it includes, adding every
/// class to `into` (those read with errors too, as far as they could be read).
LoadResult loadLibrary(const std::string& path, stage::Library& into);

/// The dotted instance paths ("pack.sizeBox") that do not lead to a child
/// of `className` present on `frame`; after the first name the path goes on
/// through child clips and buttons on their frame 1.
std::vector<std::string> checkNames(const stage::Library& library, const std::string& className, int frame,
                                    const std::vector<std::string>& dottedPaths);

}  // namespace loader
