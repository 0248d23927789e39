// The real Calendar: the device's local date.
#pragma once

#include "platform/services.h"

namespace platform {

class SystemCalendar : public Calendar {
public:
    Date today() const override;
};

}  // namespace platform
