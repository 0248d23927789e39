// The remembered login in the local store "fatorlab0001": `loggedin` (1:
// log in again at the next start), `user`, the session `token` and the
// pupil's full `name` (shown while the platform cannot be reached at
// start). The password is never stored.
#pragma once

#include <string>

#include "platform/services.h"

namespace account {

class LoginStore {
public:
    static constexpr const char* name = "fatorlab0001";

    explicit LoginStore(platform::Store& store) : store_(store) {}

    /// False on the very first run on a device (`loggedin` was never
    /// written), and for a store whose values are of the wrong kind
    /// (`loggedin` not a number, `user` not a text), which reads as a first
    /// run as a corrupt file does.
    bool known() const;
    /// True when `loggedin` holds 1.
    bool remembered() const;
    std::string user() const { return text("user"); }
    std::string token() const { return text("token"); }
    /// The full name of the remembered pupil ("" in a store of an older
    /// version, which kept none).
    std::string fullName() const { return text("name"); }

    /// `loggedin` 1 with the user code, its token and the pupil's full
    /// name, written through; false when the store could not be written.
    bool remember(const std::string& user, const std::string& token, const std::string& name);
    /// `loggedin` 0, `user` "", no token and no name, written through;
    /// false when the store could not be written.
    bool forget();

private:
    std::string text(const char* key) const;

    platform::Store& store_;
};

}  // namespace account
