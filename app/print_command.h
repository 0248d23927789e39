// `multiplos print`: paper sheets of the level-1 exercises into a PDF.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

/// Runs the print with the arguments after "print"; the layout is
/// `defaultLayout` unless --layout names another. Returns the exit status:
/// 0 when the PDF is written, 2 for a bad option or a file that cannot be.
int runPrint(const std::vector<std::string>& args, const std::string& defaultLayout, std::ostream& out,
             std::ostream& err);

}  // namespace app
