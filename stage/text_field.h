// A text field: dynamic (written by code) or input (typed into by the pupil).
#pragma once

#include <string>

#include "stage/node.h"

namespace stage {

class TextField : public Node {
public:
    TextField() : Node(Kind::Text) {}
    /// A field as the definition sets it up; dynamic ones deaf to the
    /// pointer unless the layout says otherwise.
    static std::shared_ptr<Node> make(const ChildDef& def, const Library& library, Stage* stage);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    /// Pango markup instead of plain text (lesson pages, statements).
    bool markup() const { return markup_; }
    void setMarkup(bool v) { set(markup_, v); }

    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    std::uint32_t textColor() const { return style_.color; }
    void setTextColor(std::uint32_t color);

    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double width, double height);

    bool input() const { return input_; }
    void setInput(bool v) { set(input_, v); }
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { set(multiline_, v); }
    /// Shows every character as a bullet (passwords).
    bool masked() const { return masked_; }
    void setMasked(bool v) { set(masked_, v); }
    bool background() const { return background_; }
    void setBackground(bool v, std::uint32_t fill = 0xFFFFFF, std::uint32_t border = 0x7A8AA0);
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    std::uint32_t borderColor() const { return borderColor_; }

    /// A text too long for the field is drawn smaller, down to `minSize`
    /// pixels; one that does not fit even then shows its end (the last
    /// line typed, or the last lines), so whatever a pupil types stays
    /// readable. Off: the text is drawn at its size and may spill.
    bool shrinksToFit() const { return shrinkToFit_; }
    double minSize() const { return minSize_; }
    void setShrinkToFit(bool v, double minSize = 16) {
        set(shrinkToFit_, v);
        set(minSize_, minSize);
    }

    /// At most this many characters are typed in (0: no limit).
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }
    /// The characters typing accepts (empty: all).
    const std::string& restrict() const { return restrict_; }
    void setRestrict(std::string chars) { restrict_ = std::move(chars); }
    int tabIndex() const override { return tabIndex_; }
    void setTabIndex(int i) { tabIndex_ = i; }

    /// What is drawn: the text, or one bullet per character when masked.
    std::string displayText() const;
    /// The text as read: markup without its tags and entities.
    std::string plainText() const;
    bool focused() const;

    /// Typing: appends what the field accepts of `utf8`; true if it changed.
    bool typeText(const std::string& utf8);
    /// Removes the last character; true if it changed.
    bool backspace();

    /// Its text in its box.
    void appearance(AppearanceSink& sink) const override;
    /// text, textColor, masked, input.
    void writeFields(FieldWriter& out) const override;
    /// A label named by its text, or an entry (a password entry when
    /// masked) that holds what is typed.
    Accessible accessible() const override;

    Rect contentBounds() const override { return {0, 0, width_, height_}; }
    bool hitsContent(Point local) const override { return contentBounds().contains(local); }

    // An input field takes the focus, shows the text cursor and is typed into.
    bool takesFocus() const override { return input_; }
    Cursor pointerCursor() const override {
        Cursor c = Node::pointerCursor();
        return c == Cursor::Arrow && input_ ? Cursor::Text : c;
    }
    void keyDefault(Key key) override {
        if (key == Key::Backspace && input_ && backspace()) dispatchChange();
    }
    void textInputDefault(const std::string& utf8) override {
        if (input_ && typeText(utf8)) dispatchChange();
    }

private:
    std::string text_;
    bool markup_ = false;
    TextStyle style_;
    double width_ = 100, height_ = 24;
    bool input_ = false, multiline_ = false, masked_ = false, background_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF, borderColor_ = 0x7A8AA0;
    int maxChars_ = 0;
    bool shrinkToFit_ = false;
    double minSize_ = 16;
    std::string restrict_;
    int tabIndex_ = -1;
};

/// Number of code points in a UTF-8 text.
std::size_t utf8Length(const std::string& text);

}  // namespace stage
