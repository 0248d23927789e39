// Who is logged in, as the account's peers see it. The account owns the
// session; the others only ask.
#pragma once

#include <string>

namespace common {

class Session {
public:
    virtual ~Session() = default;
    virtual bool loggedIn() const = 0;
    /// The user code of the logged-in pupil, "" while nobody is.
    virtual const std::string& userCode() const = 0;
};

}  // namespace common
