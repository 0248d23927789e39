// application/x-www-form-urlencoded bodies: the requests the app sends and
// the service reads, and the variables the service answers with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "wire/form_fields.h"

namespace wire {

/// Encodes `fields` as `name=value` pairs joined by "&", in name order.
/// Bytes other than A-Z a-z 0-9 - . _ ~ are written as %XX (upper-case
/// hex), except the space, which is written as "+" as browsers do.
std::string encodeForm(const FormFields& fields);

/// Decodes a form-encoded body. Empty pairs ("&&", a leading or trailing
/// "&") are skipped and a repeated name keeps its last value; an empty body
/// is a valid reply without variables. The body is rejected as a whole
/// (nullopt) when any pair has no "=" or an empty name, a "%" is not
/// followed by two hex digits, a decoded name or value is not valid UTF-8,
/// a name holds a control character, a value holds a control character
/// other than tab, CR or LF, or the raw body holds "<" or ">" (an encoder
/// always escapes those, so they mark an error page served as a reply).
std::optional<FormFields> decodeForm(std::string_view body);

}  // namespace wire
