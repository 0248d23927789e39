// Reading the variables of a platform reply: every value is text, and the
// app reads only the few it names.
#pragma once

#include <string>

#include "platform/services.h"
#include "wire/protocol.h"

namespace account {

/// The variable's text, or null when the reply does not hold it.
const std::string* variable(const platform::FormFields& reply, const std::string& name);

/// The variable's text, or "" when the reply does not hold it.
std::string textOf(const platform::FormFields& reply, const std::string& name);

/// True when the text reads as the given number ("0", "00", " 1 ", "1.0").
/// The empty text reads as no number at all: it is neither 0 nor 1.
bool readsAs(const std::string* text, int number);
/// True when the text reads as the reply code (`erro`) given.
inline bool readsAs(const std::string* text, wire::progress::Erro code) { return readsAs(text, int(code)); }

/// A whole number from a reply variable; a missing value or one that is
/// not a whole number gives 0.
int wholeNumber(const std::string* text);

}  // namespace account
