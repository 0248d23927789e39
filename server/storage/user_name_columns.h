// A pupil's name as both databases keep it: the name in NFC, its folded key
// (name_key) and its two looks (name_look, name_look_capitals), what the
// schema step that adds the looks fills in, and the query that pairs the
// accounts whose names fold or look alike.
#pragma once

#include <functional>
#include <string>

#include "server/rules/user_names.h"

namespace server {

/// The columns of one stored name.
struct UserNameColumns {
    std::string userName;
    std::string key;
    NameLooks looks;
    /// Not in NFC, because its NFC form is another account's name.
    bool leftAsItWas = false;
};

/// The columns for a name stored before names were put in NFC; `othersHave`
/// says whether another account's name is the given one (as the database's
/// unique index compares them).
inline UserNameColumns columnsOfStoredName(const std::string& name,
                                           const std::function<bool(const std::string&)>& othersHave) {
    std::string composed = composedUserName(name);
    bool leftAsItWas = composed != name && othersHave(composed);
    const std::string& kept = leftAsItWas ? name : composed;
    return {kept, foldedUserName(kept), nameLooks(kept), leftAsItWas};
}

/// Pairs of accounts whose names fold or look alike, each pair once, by the
/// ids of the two: one join per key, so that each uses its index. Columns:
/// the first's id, the second's, their names.
inline constexpr const char* nameCollisionsSql =
    "SELECT a.id, b.id, a.user_name, b.user_name FROM pupils a JOIN pupils b ON b.name_key = a.name_key AND b.id > a.id"
    " UNION SELECT a.id, b.id, a.user_name, b.user_name FROM pupils a"
    " JOIN pupils b ON b.name_look = a.name_look AND b.id > a.id"
    " UNION SELECT a.id, b.id, a.user_name, b.user_name FROM pupils a"
    " JOIN pupils b ON b.name_look_capitals = a.name_look_capitals AND b.id > a.id"
    " ORDER BY 1, 2";

}  // namespace server
