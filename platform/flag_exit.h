// The real Exit: raises a flag that the main loop reads to leave.
#pragma once

#include "platform/services.h"

namespace platform {

class FlagExit : public Exit {
public:
    void exit() override { exited_ = true; }
    bool exited() const override { return exited_; }

private:
    bool exited_ = false;
};

}  // namespace platform
