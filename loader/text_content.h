// The text of a text field or button label written inside its element.
//
// Inline text is tidied for editing comfort: each line loses its leading
// and trailing white space and blank lines at the start and end go, so a
// text may be indented with the XML around it. With markup on, the tags
// inside the element are pango markup and are kept as written.
#pragma once

#include <string>
#include <string_view>

#include "loader/element_reader.h"

namespace loader {

std::string trimLines(std::string_view text);

/// The element's inline content; reports tags in plain text and tags that
/// pango markup does not know.
std::string inlineText(ElementReader& element, bool markup);

/// Checks markup read from a text file: well-formed, with pango's tags only.
void checkMarkupFile(ElementReader& element, const std::string& markup, const std::string& shownFile);

}  // namespace loader
