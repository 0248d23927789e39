#include "server/rules/user_names.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <stdexcept>

#include "wire/field_rules.h"
#include "utf8/utf8.h"

namespace server {

namespace {

const icu::Normalizer2& caseFoldedNfkc() {
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* found = icu::Normalizer2::getNFKCCasefoldInstance(status);
        if (U_FAILURE(status) || !found) throw std::runtime_error("ICU has no NFKC_Casefold data");
        return found;
    }();
    return *instance;
}

}  // namespace

std::string foldedUserName(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString folded =
        caseFoldedNfkc().normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))), status);
    if (U_FAILURE(status)) throw std::runtime_error("a user name could not be folded");
    std::string out;
    folded.toUTF8String(out);
    return out;
}

bool mixesScripts(std::string_view name) {
    UScriptCode seen = USCRIPT_COMMON;
    bool mixed = false;
    utf8::forEach(name, [&](char32_t c) {
        UErrorCode status = U_ZERO_ERROR;
        UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED) return true;
        if (seen == USCRIPT_COMMON) seen = script;
        mixed = mixed || script != seen;
        return !mixed;
    });
    return mixed;
}

bool isNewUserName(std::string_view name) {
    if (!wire::rules::isUserName(name)) return false;
    std::string folded = foldedUserName(name);
    return wire::rules::isUserName(folded) && !mixesScripts(folded);
}

std::optional<std::int64_t> namedAccount(const std::vector<NamedAccount>& sameFold, std::string_view userName) {
    if (sameFold.size() == 1) return sameFold.front().id;
    for (const NamedAccount& account : sameFold) {
        if (account.userName == userName) return account.id;
    }
    return std::nullopt;
}

}  // namespace server
