#include "account/login_store.h"

#include <variant>

#include "account/reply_values.h"

namespace account {

bool LoginStore::known() const { return !std::holds_alternative<std::monostate>(store_.get("loggedin")); }

bool LoginStore::remembered() const {
    // Written as a number; a store edited by hand may hold true or "1".
    auto value = store_.get("loggedin");
    if (const double* number = std::get_if<double>(&value)) return *number == 1;
    if (const bool* flag = std::get_if<bool>(&value)) return *flag;
    if (const std::string* text = std::get_if<std::string>(&value)) return readsAs(text, 1);
    return false;
}

std::string LoginStore::text(const char* key) const {
    auto value = store_.get(key);
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

void LoginStore::remember(const std::string& user, const std::string& token) {
    store_.set("loggedin", 1.0);
    store_.set("user", user);
    store_.set("token", token);
    store_.flush();
}

void LoginStore::forget() {
    store_.set("loggedin", 0.0);
    store_.set("user", std::string());
    store_.set("token", std::monostate{});
    store_.flush();
}

}  // namespace account
