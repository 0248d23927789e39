// User names as the service compares them: by their case-folded NFKC form
// (Unicode's NFKC_Casefold, through ICU), so that "joão.case1" and
// "JOÃO.CASE1", or the capital and small forms of a Greek name, are one
// name, as they are to a pupil reading them. New names must also keep to
// one script: "ΑΝΑ.SILVA" written with Greek capitals would otherwise stand
// beside "ana.silva" and look the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// The name's folded form, the key accounts are found by. Text that is not
/// well-formed UTF-8 folds with U+FFFD in place of what is broken.
std::string foldedUserName(std::string_view name);

/// True when the name has letters of more than one script (Latin with
/// Greek or Cyrillic, say). Digits and punctuation belong to none.
bool mixesScripts(std::string_view name);

/// A name a new account may take: a user name by the field rule, of one
/// script, whose folded form is a user name too (the Greek question mark
/// passes as a Greek character but folds to ";", which no name may hold).
/// Whether another account already has its folded form is for the storage
/// to say.
bool isNewUserName(std::string_view name);

/// An account whose name folds as a name asked for does.
struct NamedAccount {
    std::int64_t id = 0;
    std::string userName;
};

/// The account a user name reaches among those whose names fold as it does:
/// the only one, or, where accounts from before names were folded share a
/// folded form, the one whose name is exactly this (and none when no name
/// is).
std::optional<std::int64_t> namedAccount(const std::vector<NamedAccount>& sameFold, std::string_view userName);

}  // namespace server
