// The one place where values enter the teachers' pages. Markup is written
// in the code as string literals with "{}" holes; `compose` puts a value into
// each hole, escaping every text (a pupil's name may hold "<", "&" or
// quotes) and passing through only markup that was itself made here. So no
// value read from the database or a request can ever become a tag.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace server::html {

/// `text` with & < > " ' written as entities: safe between tags and inside
/// quoted attribute values.
std::string escape(std::string_view text);

/// Markup that the pages trust: made by `compose` or joined from such pieces.
class Markup {
public:
    Markup() = default;

    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    Markup& operator+=(const Markup& more) {
        text_ += more.text_;
        return *this;
    }

private:
    friend Markup composeHoles(std::string_view, const std::vector<std::string>&);

    explicit Markup(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

/// A string literal with exactly `Holes` holes "{}", checked as the code is
/// compiled: a pattern can only be written in the code, never made from a
/// value.
template <std::size_t Holes>
class Pattern {
public:
    template <std::size_t N>
    consteval Pattern(const char (&literal)[N]) : text_(literal, N - 1) {
        std::size_t holes = 0;
        for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
            if (text_[i] == '{' && text_[i + 1] == '}') ++holes;
        }
        if (holes != Holes) throw "the pattern's holes and the values given differ in number";
    }

    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

/// How a value is written into a hole: markup as it is, a number in
/// decimal, any text escaped.
inline std::string holeText(const Markup& markup) { return markup.text(); }
inline std::string holeText(std::string_view text) { return escape(text); }
inline std::string holeText(const std::string& text) { return escape(text); }
inline std::string holeText(const char* text) { return escape(text); }
template <std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>)
std::string holeText(Number number) {
    return std::to_string(number);
}

Markup composeHoles(std::string_view pattern, const std::vector<std::string>& values);

/// The pattern with its holes filled, in order.
template <typename... Values>
Markup compose(std::type_identity_t<Pattern<sizeof...(Values)>> pattern, const Values&... values) {
    return composeHoles(pattern.text(), {holeText(values)...});
}

/// The pieces one after the other.
template <typename Range, typename Piece>
Markup joined(const Range& items, Piece&& piece) {
    Markup all;
    for (const auto& item : items) all += piece(item);
    return all;
}

}  // namespace server::html
