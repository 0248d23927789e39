// A CSV file as RFC 4180 has it: fields separated by ",", records ended by
// CRLF, a field in double quotes when it holds a comma, a quote or a line
// break, quotes inside it doubled. Texts are UTF-8. A text that a
// spreadsheet would take for a formula (it starts with "=", "+", "-", "@",
// a tab or a carriage return) is written with an apostrophe in front, so
// that opening the file never runs anything a pupil typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::csv {

/// One text field as it is written into a record.
std::string field(std::string_view text);

class Writer {
public:
    Writer& text(std::string_view value);
    Writer& number(std::int64_t value);
    /// A number, or an empty field for none.
    Writer& maybeNumber(std::optional<std::int64_t> value);
    /// Ends the record.
    Writer& end();

    const std::string& contents() const { return out_; }

private:
    void separate();

    std::string out_;
    bool recordStarted_ = false;
};

}  // namespace server::csv
