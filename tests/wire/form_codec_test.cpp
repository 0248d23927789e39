/*
 * Checks the form codec in both directions: encoding to an exact string, maps that must survive a
 * round trip, replies in looser forms that decoding accepts, and bodies it must refuse as a whole
 * by returning no value. Decoding is the more lenient side, so an accepted reply need not be what
 * encoding would write.
 */
#include "wire/form_codec.h"

#include <gtest/gtest.h>

namespace wire {
namespace {

TEST(FormCodec, EncodesUnreservedAsIsSpaceAsPlusAndTheRestAsUpperHex) {
    FormFields fields{{"nome", "João Silva"}, {"a", "1&2=3+4%"}, {"ok", "A-z_0.9~"}};
    // Fields come out in key order, not in the order listed. The ã is two bytes, so it becomes two
    // escapes.
    EXPECT_EQ(encodeForm(fields), "a=1%262%3D3%2B4%25&nome=Jo%C3%A3o+Silva&ok=A-z_0.9~");
    EXPECT_EQ(encodeForm({}), "");
}

TEST(FormCodec, EveryEncodedMapDecodesToItself) {
    const std::vector<FormFields> cases{
        {{"nome", "João"}},
        {{"c", "ç"}, {"moeda", "€"}, {"emoji", "\xF0\x9F\x98\x80"}},
        {{"soma", "1+2 = 3"}},
        {{"p", "100%"}, {"q", "a&b=c"}, {"k=&+%", "v"}},
        {{"vazio", ""}},
        {{"texto", "linha1\r\nlinha2\tfim"}},
        {{"<b>", "<i>x</i>"}},
    };
    for (const FormFields& fields : cases) {
        std::string body = encodeForm(fields);
        auto decoded = decodeForm(body);
        ASSERT_TRUE(decoded.has_value()) << body;
        EXPECT_EQ(*decoded, fields) << body;
    }
}

TEST(FormCodec, DecodesRepliesAsTheServiceWritesThem) {
    struct Case {
        std::string body;
        // Stray & signs are skipped, the last of two equal names wins, and only the first = splits
        // a field.
        FormFields expected;
    };
    const std::vector<Case> cases{
        {"", {}},
        {"a=1+2&b=%C3%A7", {{"a", "1 2"}, {"b", "ç"}}},
        {"onome=Ana+Silva&aescola=EB+Lisboa&codEscola=12&cturma=5A",
         {{"onome", "Ana Silva"}, {"aescola", "EB Lisboa"}, {"codEscola", "12"}, {"cturma", "5A"}}},
        {"&a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
        {"a=1&a=2", {{"a", "2"}}},
        {"a=", {{"a", ""}}},
        {"a=b=c", {{"a", "b=c"}}},
        {"e=%e2%82%ac", {{"e", "€"}}},
        {"nome=João", {{"nome", "João"}}},
        {"t=linha%0Aoutra%09x", {{"t", "linha\noutra\tx"}}},
        {"fim=1\n", {{"fim", "1\n"}}},
    };
    for (const Case& c : cases) {
        auto decoded = decodeForm(c.body);
        ASSERT_TRUE(decoded.has_value()) << c.body;
        EXPECT_EQ(*decoded, c.expected) << c.body;
    }
}

TEST(FormCodec, RejectsBodiesThatAreNotFormReplies) {
    using namespace std::string_literals;
    // Line breaks and tabs are accepted in values but not in names. Escapes are decoded before the
    // UTF-8 check, so %C0%AF fails as an overlong form. A raw < in a name is refused, though an
    // escaped one round-trips above.
    const std::vector<std::string> cases{
        "a=%",         "a=%4",           "a=%G1",          "a=1%2",
        "a=%C3",       "a=%C0%AF",       "a=%ED%A0%80",    "a=%FF",
        "a=\xC3",      "a=1&b",          "b",              "=1",
        "a=%00",       "a=x%01y",        "a=x\x7Fy",       "a%0A=1",
        "a%09=1",      "a=1\0b"s,        "<html><body>Erro interno</body></html>",
        "<html a=b>",  "a=1&<br>=2",
    };
    for (const std::string& body : cases) {
        EXPECT_FALSE(decodeForm(body).has_value()) << body;
    }
}

}  // namespace
}  // namespace wire
