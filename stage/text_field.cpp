#include "stage/text_field.h"

#include <vector>

#include "stage/stage.h"
#include "utf8/utf8.h"

namespace stage {

namespace {

// Splits UTF-8 into code points, leniently where utf8::decode is strict: a
// sequence takes the bytes its lead byte announces, unchecked, and a stray
// byte or a sequence cut short stands for itself, so that whatever is typed
// or set is kept and counted, never refused.
std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8::announcedLength(static_cast<unsigned char>(s[i]));
        if (n == 0 || i + n > s.size()) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Restriction lists may hold ranges such as "0-9".
bool accepted(const std::string& cp, const std::string& restrict) {
    if (restrict.empty()) return true;
    auto allowed = codePoints(restrict);
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        if (i + 2 < allowed.size() && allowed[i + 1] == "-") {
            if (cp.size() == 1 && allowed[i].size() == 1 && allowed[i + 2].size() == 1 && cp[0] >= allowed[i][0] &&
                cp[0] <= allowed[i + 2][0])
                return true;
            i += 2;
            continue;
        }
        if (allowed[i] == cp) return true;
    }
    return false;
}

}  // namespace

std::size_t utf8Length(const std::string& text) { return codePoints(text).size(); }

void TextField::setText(std::string text) { set(text_, text); }

void TextField::setStyle(const TextStyle& style) {
    style_ = style;
    changed();
}

void TextField::setTextColor(std::uint32_t color) {
    color &= 0xFFFFFFu;
    if (style_.color == color) return;
    style_.color = color;
    changed();
}

void TextField::setSize(double width, double height) {
    set(width_, width);
    set(height_, height);
}

void TextField::setBackground(bool v, std::uint32_t fill, std::uint32_t border) {
    background_ = v;
    backgroundColor_ = fill;
    borderColor_ = border;
    changed();
}

std::string TextField::displayText() const {
    if (!masked_) return text_;
    std::string out;
    for (std::size_t i = 0, n = utf8Length(text_); i < n; ++i) out += "\xE2\x80\xA2";  // bullet
    return out;
}

bool TextField::focused() const { return stage() && stage()->focus() == this; }

bool TextField::typeText(const std::string& utf8) {
    std::string next = text_;
    std::size_t length = utf8Length(text_);
    for (const auto& cp : codePoints(utf8)) {
        if ((cp == "\n" || cp == "\r") && !multiline_) continue;
        if (static_cast<unsigned char>(cp[0]) < 0x20 && cp != "\n") continue;
        if (!accepted(cp, restrict_)) continue;
        if (maxChars_ > 0 && length >= std::size_t(maxChars_)) break;
        next += cp == "\r" ? "\n" : cp;
        ++length;
    }
    if (next == text_) return false;
    setText(next);
    return true;
}

bool TextField::backspace() {
    if (text_.empty()) return false;
    // The last piece of codePoints(), not utf8::dropLast(): on broken text the
    // two differ, and typing, counting and deleting must agree on a character.
    auto cps = codePoints(text_);
    cps.pop_back();
    std::string next;
    for (auto& c : cps) next += c;
    setText(next);
    return true;
}

}  // namespace stage
