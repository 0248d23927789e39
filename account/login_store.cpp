/*
 * Keeps the remembered login as values in the local store, checking each value's kind on reading
 * and ending each write with one flush that reports success.
 */
#include "account/login_store.h"

#include <variant>

namespace account {

bool LoginStore::known() const {
    return std::holds_alternative<double>(store_.get("loggedin")) &&
           std::holds_alternative<std::string>(store_.get("user"));
}

bool LoginStore::remembered() const {
    auto value = store_.get("loggedin");
    const double* number = std::get_if<double>(&value);
    // A 1 without a text under `user` does not count.
    return known() && number && *number == 1;
}

std::string LoginStore::text(const char* key) const {
    auto value = store_.get(key);
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

bool LoginStore::remember(const std::string& user, const std::string& token, const std::string& name) {
    store_.set("loggedin", 1.0);
    store_.set("user", user);
    store_.set("token", token);
    store_.set("name", name);
    return store_.flush();
}

bool LoginStore::forget() {
    store_.set("loggedin", 0.0);
    // An empty text rather than monostate keeps known() true, so the next start is not taken for a
    // first run.
    store_.set("user", std::string());
    store_.set("token", std::monostate{});
    store_.set("name", std::monostate{});
    return store_.flush();
}

}  // namespace account
