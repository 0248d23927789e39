// User names as the service compares them: by their case-folded NFKC form
// (Unicode's NFKC_Casefold, through ICU), so that "joão.case1" and
// "JOÃO.CASE1", or the capital and small forms of a Greek name, are one
// name, as they are to a pupil reading them. Every name is taken in NFC, so
// that a name typed with its accents as combining marks is the name typed
// with precomposed letters. New names must also keep to one script
// ("ΑΝΑ.SILVA" with Greek capitals beside "ana.silva"), hold no unassigned
// code point, and not look like an existing name to ICU's spoof checker:
// "асе.рое" written in Cyrillic, or "ΑΒΕΚΗ.ΜΟΝ" in Greek capitals, would
// otherwise pass for "ace.poe" and "abekh.mon".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// The name in NFC, as the service keeps it.
std::string composedUserName(std::string_view name);

/// The name as the service keeps and looks it up: in NFC. Nullopt when that
/// is not a user name by the field rule.
std::optional<std::string> givenUserName(std::string_view text);

/// The name's folded form, the key accounts are found by. Text that is not
/// well-formed UTF-8 folds with U+FFFD in place of what is broken.
std::string foldedUserName(std::string_view name);

/// True when the name has letters of more than one script (Latin with
/// Greek or Cyrillic, say). Digits and punctuation belong to none.
bool mixesScripts(std::string_view name);

/// A name a new account may take, given in NFC: a user name by the field
/// rule, of one script, every character assigned in Unicode, whose folded
/// form is a user name too (the Greek question mark passes as a Greek
/// character but folds to ";", which no name may hold). Whether another
/// account already has its folded form, or looks like it, is for the
/// storage to say.
bool isNewUserName(std::string_view name);

/// What a name looks like, as two keys of ICU's spoof checker (the UTS #39
/// skeleton): of its folded form, and of its folded form in capitals. Names
/// whose small letters look alike share the first ("асе.рое" and "ace.poe"),
/// names whose capitals do share the second ("ΑΒΕΚΗ.ΜΟΝ" and "abekh.mon"),
/// and names that fold alike share both.
struct NameLooks {
    std::string small;
    std::string capitals;
};
NameLooks nameLooks(std::string_view name);

/// An account whose name folds as a name asked for does.
struct NamedAccount {
    std::int64_t id = 0;
    std::string userName;
};

/// The account a user name reaches among those whose names fold as it does:
/// the only one, or, where accounts from before names were folded share a
/// folded form, the one whose name is exactly this in NFC (and none when no
/// name is).
std::optional<std::int64_t> namedAccount(const std::vector<NamedAccount>& sameFold, std::string_view userName);

}  // namespace server
