/*
 * Brings user names to the forms they are compared in and decides which ones a new account may
 * take. Text goes from UTF-8 to ICU's strings, through a normaliser, and back. NFC is the form for
 * exact comparison, the case-folded form groups names that count as one, and the skeletons are
 * taken from the folded form. The ICU objects are made on first use and shared by all threads. ICU
 * failures throw, while a name that breaks a rule gives false or nullopt.
 */
#include "server/rules/user_names.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <stdexcept>
#include <string>

#include "wire/field_rules.h"
#include "utf8/utf8.h"

namespace server {

namespace {

/// One of ICU's normalisers; ICU keeps each once for the whole process.
const icu::Normalizer2& normaliser(const icu::Normalizer2* (*instance)(UErrorCode&), const char* form) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* found = instance(status);
    if (U_FAILURE(status) || !found) throw std::runtime_error(std::string("ICU has no ") + form + " data");
    return *found;
}

const icu::Normalizer2& caseFoldedNfkc() {
    static const icu::Normalizer2& instance = normaliser(&icu::Normalizer2::getNFKCCasefoldInstance, "NFKC_Casefold");
    return instance;
}

const icu::Normalizer2& composed() {
    static const icu::Normalizer2& instance = normaliser(&icu::Normalizer2::getNFCInstance, "NFC");
    return instance;
}

/// ICU's spoof checker, made once; its skeletons may be asked for from
/// many threads at once.
const USpoofChecker& spoofChecker() {
    // The checker is never closed: it lives as long as the process. Should opening it throw, the
    // static stays unset and the next call tries again.
    static const USpoofChecker* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* checker = uspoof_open(&status);
        if (U_FAILURE(status) || !checker) throw std::runtime_error("ICU has no spoof checker");
        return checker;
    }();
    return *instance;
}

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8Of(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::UnicodeString normalised(const icu::Normalizer2& form, std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out = form.normalize(unicode(name), status);
    if (U_FAILURE(status)) throw std::runtime_error("a user name could not be normalised");
    return out;
}

std::string skeleton(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    uspoof_getSkeletonUnicodeString(&spoofChecker(), 0, text, out, &status);
    if (U_FAILURE(status)) throw std::runtime_error("a user name has no skeleton");
    return utf8Of(out);
}

bool allAssigned(std::string_view name) {
    return utf8::forEach(name, [](char32_t c) { return u_charType(static_cast<UChar32>(c)) != U_UNASSIGNED; });
}

}  // namespace

std::optional<std::string> givenUserName(std::string_view text) {
    // No name is longer than 40 characters of four bytes, each with a few
    // combining marks: a longer text is not read.
    if (text.size() > 40 * 4 * 4) return std::nullopt;
    // Composing comes before the field rule, so that a name typed with combining marks is judged
    // in its composed form.
    std::string name = composedUserName(text);
    if (!wire::rules::isUserName(name)) return std::nullopt;
    return name;
}

std::string composedUserName(std::string_view name) { return utf8Of(normalised(composed(), name)); }

std::string foldedUserName(std::string_view name) { return utf8Of(normalised(caseFoldedNfkc(), name)); }

NameLooks nameLooks(std::string_view name) {
    icu::UnicodeString folded = normalised(caseFoldedNfkc(), name);
    icu::UnicodeString capitals = folded;
    // The root locale keeps the result the same on every machine; under Turkish rules "i" would
    // become a dotted capital.
    capitals.toUpper(icu::Locale::getRoot());
    return {skeleton(folded), skeleton(capitals)};
}

bool mixesScripts(std::string_view name) {
    UScriptCode seen = USCRIPT_COMMON;
    bool mixed = false;
    utf8::forEach(name, [&](char32_t c) {
        UErrorCode status = U_ZERO_ERROR;
        UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        // Digits and punctuation are Common and combining marks Inherited, so neither sets the
        // script nor clashes with it.
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED) return true;
        // The first letter with a script of its own sets the one the rest must keep to. In "ana.ρ"
        // that is Latin, the dot is skipped, and the Greek letter makes the name mixed.
        if (seen == USCRIPT_COMMON) seen = script;
        mixed = mixed || script != seen;
        return !mixed;
    });
    return mixed;
}

bool isNewUserName(std::string_view name) {
    if (!wire::rules::isUserName(name) || !allAssigned(name)) return false;
    std::string folded = foldedUserName(name);
    // Scripts are judged on the folded form, since folding can replace characters with those of
    // another script.
    return wire::rules::isUserName(folded) && !mixesScripts(folded);
}

std::optional<std::int64_t> namedAccount(const std::vector<NamedAccount>& sameFold, std::string_view userName) {
    // A single account is reached however the name's case was typed; the exact spelling matters
    // only when several share the fold.
    if (sameFold.size() == 1) return sameFold.front().id;
    std::string given = composedUserName(userName);
    for (const NamedAccount& account : sameFold) {
        // Both sides are composed, so a stored name need not be in NFC. With accounts "Ana" and
        // "ana", typing "ANA" reaches neither.
        if (composedUserName(account.userName) == given) return account.id;
    }
    return std::nullopt;
}

}  // namespace server
