/*
 * Gives a `writePen` clip its own WritePen; the returned toggle still needs `wire`.
 */
#include "pen/register.h"

#include "pen/write_pen.h"

namespace pen {

std::shared_ptr<PenToggle> registerPen(stage::Library& library) {
    library.setBehaviour("writePen", [](stage::Clip& clip) { clip.setBehaviour(std::make_shared<WritePen>(clip)); });
    return std::make_shared<PenToggle>();
}

}  // namespace pen
