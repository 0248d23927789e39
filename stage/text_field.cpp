/*
 * Holds a field's text and turns typing into edits of it. typeText() cuts the input into
 * codePoints() pieces, filters them through the restriction list and the length limit, and stores
 * the result with setText(); backspace() takes the last piece off. Counting, masking and deleting
 * rest on the same pieces, so they agree on what one character is. The stored text stays as given,
 * while displayText(), plainText() and appearance() derive from it what is seen or read.
 */
#include "stage/text_field.h"

#include <vector>

#include "stage/appearance.h"
#include "stage/field_writer.h"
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
        // At least one byte is taken, so the loop moves on and no piece is empty, which typeText()
        // relies on when it reads cp[0]. A lead byte that announces two bytes at the very end
        // becomes a one-byte piece.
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
        // A hyphen makes a range only between two characters; first or last in the list it stands
        // for itself. In "0-9-" the first three pieces match digits and the last one accepts a
        // typed hyphen.
        if (i + 2 < allowed.size() && allowed[i + 1] == "-") {
            // Ranges compare single bytes, so a multi-byte character has to be listed itself to be
            // accepted.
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

// Goes past maxChars_ and restrict_, which only typeText() checks, so code may set a longer text
// than can be typed.
void TextField::setText(std::string text) { set(text_, text); }

void TextField::setStyle(const TextStyle& style) {
    style_ = style;
    changed();
}

void TextField::setTextColor(std::uint32_t color) {
    // Cut to 24 bits before the comparison, so 0xFF112233 against a stored 0x112233 is no change.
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
    // Counted in pieces, not bytes: a two-byte letter gives one bullet.
    for (std::size_t i = 0, n = utf8Length(text_); i < n; ++i) out += "\xE2\x80\xA2";  // bullet
    return out;
}

bool TextField::focused() const { return stage() && stage()->focus() == this; }

std::string TextField::plainText() const {
    if (!markup_) return text_;
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text_.size();) {
        if (text_[i] == '<') {
            std::size_t end = text_.find('>', i);
            if (end == std::string::npos) {  // no tag after all
                // Without a closing '>' the rest is copied as it stands, entities included.
                out.append(text_, i);
                break;
            }
            i = end + 1;
            continue;
        }
        if (text_[i] == '&') {
            bool known = false;
            // What an entity yields is not decoded again: "&amp;lt;" gives "&lt;". An ampersand
            // that starts none of these is kept as a plain character.
            for (auto [name, character] : entities)
                if (std::string_view(text_).substr(i, name.size()) == name) {
                    out += character;
                    i += name.size();
                    known = true;
                    break;
                }
            if (known) continue;
        }
        out += text_[i++];
    }
    return out;
}

std::shared_ptr<Node> TextField::make(const ChildDef& d, const Library&, Stage*) {
    auto t = std::make_shared<TextField>();
    t->setSize(d.width, d.height);
    t->setStyle(d.style);
    t->setMarkup(d.markup);
    t->setInput(d.input);
    t->setMultiline(d.multiline);
    t->setMasked(d.masked);
    if (d.background) t->setBackground(true, d.backgroundColor, d.borderColor);
    t->setMaxChars(d.maxChars);
    t->setRestrict(d.restrict);
    t->setShrinkToFit(d.shrinkToFit, d.minSize);
    t->setTabIndex(d.tabIndex);
    t->setText(d.text);
    // Dynamic texts do not take the pointer unless the layout says so.
    t->setMouseEnabled(d.input || d.selectable);
    return t;
}

void TextField::appearance(AppearanceSink& sink) const {
    TextAppearance a;
    a.width = width_;
    a.height = height_;
    // a.text only views this string, so it has to live until sink.text() returns.
    std::string bullets = masked_ ? displayText() : std::string();
    a.text = masked_ ? std::string_view(bullets) : std::string_view(text_);
    a.style = &style_;
    a.markup = markup_ && !masked_;
    a.multiline = multiline_;
    a.background = background_;
    a.fill = backgroundColor_;
    a.border = borderColor_;
    a.focused = input_ && focused();
    // Typed text, and text that shrinks to fit, stays inside its box.
    a.keptInside = input_ || shrinkToFit_;
    a.shrinksToFit = shrinkToFit_;
    a.minSize = minSize_;
    sink.text(a);
}

void TextField::writeFields(FieldWriter& out) const {
    out.text("text", text_);
    out.colour("textColor", textColor());
    out.flag("masked", masked_);
    out.flag("input", input_);
}

Accessible TextField::accessible() const {
    Accessible a = Node::accessible();
    if (!input_) {
        a.role = Role::Label;
        a.name = plainText();
        return a;
    }
    a.role = masked_ ? Role::PasswordText : Role::Entry;
    // The masked form, so for a password field the value tells no more than the number of
    // characters.
    a.value = displayText();
    a.states.set(State::Editable);
    a.states.set(State::MultiLine, multiline_);
    return a;
}

bool TextField::typeText(const std::string& utf8) {
    std::string next = text_;
    std::size_t length = utf8Length(text_);
    for (const auto& cp : codePoints(utf8)) {
        if ((cp == "\n" || cp == "\r") && !multiline_) continue;
        if (static_cast<unsigned char>(cp[0]) < 0x20 && cp != "\n") continue;
        if (!accepted(cp, restrict_)) continue;
        // Refused characters don't use up the limit, and the first accepted one past it ends the
        // input: with maxChars_ 3, restrict_ "0-9" and text "1", typing "2a34" gives "123".
        if (maxChars_ > 0 && length >= std::size_t(maxChars_)) break;
        next += cp == "\r" ? "\n" : cp;
        ++length;
    }
    // textInputDefault() dispatches a change only on true, so input refused as a whole sends none.
    if (next == text_) return false;
    setText(next);
    return true;
}

bool TextField::backspace() {
    if (text_.empty()) return false;
    // The last piece of codePoints(), not utf8::dropLast(): on broken text the
    // two differ, and typing, counting and deleting must agree on a character.
    auto cps = codePoints(text_);
    // Takes off all bytes of the last character: "aé" becomes "a", with no stray byte left behind.
    cps.pop_back();
    std::string next;
    for (auto& c : cps) next += c;
    setText(next);
    return true;
}

}  // namespace stage
