// The real Browser: hands web addresses to the system's browser.
#pragma once

#include "platform/services.h"

namespace platform {

class SdlBrowser : public Browser {
public:
    /// Opens http(s) addresses only; anything else, and any failure, is
    /// ignored. Window::Self opens in the system browser too: a desktop app
    /// has no page of its own to replace.
    void open(const std::string& url, Window window) override;
};

}  // namespace platform
