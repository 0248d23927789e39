#include "pen/register.h"

namespace pen {

void registerPen(stage::Library&, common::Services&, shell::Shell&) {}

}  // namespace pen
