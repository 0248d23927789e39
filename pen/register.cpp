#include "pen/register.h"

#include <memory>

#include "pen/write_pen.h"

namespace pen {

void registerPen(stage::Library& library, common::Services&, shell::Shell&) {
    library.setBehaviour("writePen", [](stage::Clip& clip) { clip.setBehaviour(std::make_shared<WritePen>(clip)); });
}

}  // namespace pen
