/*
 * Checks the UTF-8 functions against hand-written byte sequences and against a small encoder kept
 * apart from the code under test. Decoding is tested on chosen edge cases first, then over the
 * whole range of code points and over all sequences of up to three bytes. The later tests cover
 * what works on whole texts: validating, counting, visiting, dropping the last character and
 * finding a character's start. Some of those must also give a defined answer on broken text, so
 * their tables mix valid and invalid input.
 */
#include "utf8/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;

// Written from the definition of UTF-8, not from the decoder.
std::string encoded(char32_t c) {
    // The caller must leave out surrogates and values past U+10FFFF, as neither is refused here.
    std::string out;
    auto add = [&out](unsigned v) { out += static_cast<char>(v); };
    if (c < 0x80) {
        add(c);
    } else if (c < 0x800) {
        // Two bytes carry 5 + 6 bits. For ç, U+00E7, the top part is 3 and the low part 0x27,
        // giving C3 A7.
        add(0xC0 | (c >> 6));
        add(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits. For €, U+20AC, the parts are 2, 2 and 0x2C, giving E2
        // 82 AC.
        add(0xE0 | (c >> 12));
        add(0x80 | ((c >> 6) & 0x3F));
        add(0x80 | (c & 0x3F));
    } else {
        // Four bytes carry 3 + 6 + 6 + 6 bits. For U+1F600 the parts are 0, 0x1F, 0x18 and 0,
        // giving F0 9F 98 80.
        add(0xF0 | (c >> 18));
        add(0x80 | ((c >> 12) & 0x3F));
        add(0x80 | ((c >> 6) & 0x3F));
        add(0x80 | (c & 0x3F));
    }
    return out;
}

TEST(Utf8, DecodesWellFormedSequencesAndRefusesTheRest) {
    struct Case {
        // A row that contains a zero byte needs the sv suffix; built from a plain literal, the
        // view would end at that byte.
        std::string_view bytes;
        std::optional<char32_t> value;  ///< nullopt: refused
        // Not compared for refused rows, which leave the loop before the length is checked.
        std::size_t length;
    } cases[] = {
        {"A", U'A', 1},
        {"\0"sv, 0, 1},
        {"\x7F", 0x7F, 1},
        {"\xC2\x80", 0x80, 2},
        {"\xC3\xA7", U'ç', 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xE2\x82\xAC", U'€', 3},
        {"\xED\x9F\xBF", 0xD7FF, 3},
        {"\xEE\x80\x80", 0xE000, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xC3\xA7\xFF", U'ç', 2},  // only the sequence at the offset is read
        // Overlong forms.
        {"\xC0\x80", std::nullopt, 0},
        {"\xC1\xBF", std::nullopt, 0},
        {"\xE0\x80\x80", std::nullopt, 0},
        {"\xE0\x9F\xBF", std::nullopt, 0},
        {"\xF0\x80\x80\x80", std::nullopt, 0},
        {"\xF0\x8F\xBF\xBF", std::nullopt, 0},
        // Surrogates.
        {"\xED\xA0\x80", std::nullopt, 0},
        {"\xED\xBF\xBF", std::nullopt, 0},
        // Past U+10FFFF, and bytes that start no sequence.
        {"\xF4\x90\x80\x80", std::nullopt, 0},
        {"\xF5\x80\x80\x80", std::nullopt, 0},
        {"\xF7\xBF\xBF\xBF", std::nullopt, 0},
        {"\xF8\x88\x80\x80\x80", std::nullopt, 0},
        {"\xFF", std::nullopt, 0},
        {"\x80", std::nullopt, 0},
        {"\xBF\xBF", std::nullopt, 0},
        // Cut short by the end, or by a byte that does not continue.
        {"\xC3", std::nullopt, 0},
        {"\xE2\x82", std::nullopt, 0},
        {"\xF0\x9F\x98", std::nullopt, 0},
        {"\xC3" "A", std::nullopt, 0},
        {"\xE2\x28\xA1", std::nullopt, 0},
        {"\xF0\x9F\x98\x41", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        auto point = utf8::decode(c.bytes);
        // Past this line either both have a value or neither has, so the reads of c.value below
        // are valid.
        ASSERT_EQ(point.has_value(), c.value.has_value()) << testing::PrintToString(std::string(c.bytes));
        if (!point) continue;
        EXPECT_EQ(point->value, *c.value) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(point->length, c.length) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(Utf8, DecodesAtAnOffset) {
    std::string_view text = "aç€";
    // The characters start at bytes 0, 1 and 3, and the text is 6 bytes long.
    ASSERT_TRUE(utf8::decode(text, 1));
    EXPECT_EQ(utf8::decode(text, 1)->value, U'ç');
    EXPECT_EQ(utf8::decode(text, 3)->value, U'€');
    EXPECT_FALSE(utf8::decode(text, 2));  // inside ç
    // An offset at the end or beyond it gives no value and is not an error for the caller to
    // avoid.
    EXPECT_FALSE(utf8::decode(text, text.size()));
    EXPECT_FALSE(utf8::decode(text, text.size() + 5));
}

TEST(Utf8, EveryCodePointRoundTripsAndNoOtherShortSequenceDecodes) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates have no UTF-8 encoding, so there is nothing to round-trip.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string bytes = encoded(c);
        auto point = utf8::decode(bytes);
        ASSERT_TRUE(point) << std::hex << unsigned(c);
        ASSERT_EQ(point->value, c);
        ASSERT_EQ(point->length, bytes.size());
    }
    // Of all sequences of one to three bytes, exactly the encodings of
    // U+0000 to U+FFFF without the surrogates decode whole.
    std::size_t decoded = 0;
    for (unsigned long v = 0; v < 0x1000000; ++v) {
        for (std::size_t length = 1; length <= 3; ++length) {
            // Skips lengths too short to hold v, so no sequence is tried twice. 0x41 is tried as
            // 41, 00 41 and 00 00 41, while 0x100 starts at two bytes. Three bytes hold every v of
            // this loop.
            if (length < 3 && (v >> (8 * length)) != 0) continue;
            char bytes[3];
            // The highest byte comes first: 0xE282AC at length 3 becomes E2 82 AC.
            for (std::size_t k = 0; k < length; ++k) bytes[k] = static_cast<char>(v >> (8 * (length - 1 - k)));
            auto point = utf8::decode(std::string_view(bytes, length));
            // Only a sequence used up whole counts. 00 41 decodes to U+0000 with length 1, so it
            // is left out at length 2.
            if (point && point->length == length) ++decoded;
        }
    }
    // 65536 values less 2048 surrogates leaves 63488.
    EXPECT_EQ(decoded, 0x10000u - 0x800u);
}

TEST(Utf8, ChecksAndCountsWholeTexts) {
    struct Case {
        std::string_view text;
        // The offset where the broken sequence starts, not the byte at which it is found to be
        // broken: 2 for "ab" followed by a surrogate's three bytes.
        std::optional<std::size_t> firstInvalid;
        // Counts code points, not bytes: the row with the euro sign and the emoji has 5 in 10
        // bytes. A broken text has no count at all, not even of its valid part.
        std::optional<std::size_t> count;
    } cases[] = {
        {"", std::nullopt, 0},
        {"Múltiplos e Divisores", std::nullopt, 21},
        {"5.º B", std::nullopt, 5},
        {"1 € \xF0\x9F\x98\x80", std::nullopt, 5},
        {"a\0b"sv, std::nullopt, 3},
        {"a\xC3", 1, std::nullopt},
        {"ab\xED\xA0\x80", 2, std::nullopt},
        {"\xE2\x82\xAC\x80", 3, std::nullopt},
        {"ç\xC0\x80x", 2, std::nullopt},
        {"\xFF" "abc", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string shown = testing::PrintToString(std::string(c.text));
        EXPECT_EQ(utf8::firstInvalid(c.text), c.firstInvalid) << shown;
        EXPECT_EQ(utf8::isValid(c.text), !c.firstInvalid) << shown;
        EXPECT_EQ(utf8::count(c.text), c.count) << shown;
    }
    // Also keeps count usable in constant expressions; it would stop compiling otherwise.
    static_assert(utf8::count("ç€") == 2u);
}

TEST(Utf8, VisitsCodePointsInOrderUntilTheVisitorOrTheTextStops) {
    std::vector<char32_t> seen;
    auto collect = [&seen](char32_t c) {
        seen.push_back(c);
        return true;
    };
    EXPECT_TRUE(utf8::forEach("aç€\xF0\x9F\x98\x80", collect));
    EXPECT_EQ(seen, (std::vector<char32_t>{U'a', U'ç', U'€', 0x1F600}));

    seen.clear();
    // The visitor has already seen a and b when the broken byte is reached, so a false result can
    // follow partial work. The literal is split because c is a hex digit and would be read as part
    // of the escape.
    EXPECT_FALSE(utf8::forEach("ab\xC3" "c", collect));
    EXPECT_EQ(seen, (std::vector<char32_t>{U'a', U'b'}));

    std::size_t visits = 0;
    // The visitor's own refusal gives false as well, so the result alone does not tell a stop from
    // broken text. The refused character counts as visited: 2, for a and b.
    EXPECT_FALSE(utf8::forEach("abc", [&visits](char32_t c) {
        ++visits;
        return c != U'b';
    }));
    EXPECT_EQ(visits, 2u);
}

TEST(Utf8, DropsTheLastCharacter) {
    struct Case {
        std::string_view text;
        std::string_view after;
    } cases[] = {
        {"", ""},
        {"a", ""},
        {"12", "1"},
        {"aç", "a"},
        {"a€", "a"},
        {"a\xF0\x9F\x98\x80", "a"},
        {"\xF0\x9F\x98\x80", ""},
        // Broken text: trailing continuation bytes go with the byte before
        // them, whatever it is; a lead byte cut short is one character.
        {"a\x80\x80", ""},
        {"\x80", ""},
        {"a\xC3", "a"},
        {"ab\xE2\x82", "ab"},
    };
    // Every row that is not empty gets shorter, broken ones included, so repeated calls always
    // reach the empty text.
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::dropLast(c.text), c.after) << testing::PrintToString(std::string(c.text));
    }
}

TEST(Utf8, FindsTheStartOfTheCharacterHoldingAByte) {
    std::string_view text = "a€b";  // a at 0, € at 1 to 3, b at 4
    struct Case {
        std::size_t offset;
        // An offset at or past the end gives the text's length, 5 here, even for 40.
        std::size_t start;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 5}, {40, 5}};
    for (const Case& c : cases) EXPECT_EQ(utf8::characterStart(text, c.offset), c.start) << c.offset;
    // With no lead byte to find, the search ends at the start of the text.
    EXPECT_EQ(utf8::characterStart("\x80\x80", 1), 0u);
}

TEST(Utf8, TellsTheLengthALeadByteAnnounces) {
    struct Case {
        unsigned char byte;
        // Judged from the byte's high bits alone. 0xC0 and 0xF7 announce 2 and 4 although decode
        // refuses sequences that start with them; 0 means the byte starts no sequence.
        std::size_t length;
    } cases[] = {
        {0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 2}, {0xDF, 2},
        {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::announcedLength(c.byte), c.length) << unsigned(c.byte);
}

}  // namespace
