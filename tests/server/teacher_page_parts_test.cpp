// The small pieces the teachers' pages are made of, each as a table of
// cases: the escaping helper, the CSV writer, the cookie, the formats, the
// order of names, the grid's shades, the flags and the public address.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/http/public_url.h"
#include "server/teacher/cookies.h"
#include "server/teacher/csv.h"
#include "server/teacher/formatting.h"
#include "server/teacher/html.h"
#include "server/teacher/name_order.h"
#include "server/teacher/pupil_totals.h"
#include "server/teacher/question_grid.h"
#include "server/teacher/question_titles.h"

namespace server {
namespace {

/// A text and how it is written out.
struct Written {
    // The input, which is also the message when its case fails; the other member is the exact
    // output expected.
    const char* text;
    const char* written;
};

TEST(HtmlTest, EscapesEveryCharacterThatCouldEndATextOrAnAttribute) {
    // An ampersand is escaped without asking whether it already starts an entity, so "&amp;"
    // becomes "&amp;amp;" and is shown as it was typed. Accented letters and symbols pass
    // unchanged.
    const Written cases[] = {
        {"Ana Silva", "Ana Silva"},
        {"<b>Bruno</b>", "&lt;b&gt;Bruno&lt;/b&gt;"},
        {"Rui & Filhos", "Rui &amp; Filhos"},
        {"O'Neil \"Tó\"", "O&#39;Neil &quot;Tó&quot;"},
        {"&amp;", "&amp;amp;"},
        {"", ""},
        {"Inês Conceição ✓", "Inês Conceição ✓"},
    };
    for (const Written& c : cases) EXPECT_EQ(html::escape(c.text), c.written) << c.text;
}

TEST(HtmlTest, ComposeEscapesValuesAndKeepsOnlyMarkupMadeByItself) {
    using html::compose;
    // Each {} takes the next argument, escaped on the way in: "x<y" becomes "x&lt;y", while the
    // tags of the pattern stay.
    html::Markup bold = compose("<b>{}</b>", "x<y");
    EXPECT_EQ(bold.text(), "<b>x&lt;y</b>");
    EXPECT_EQ(compose("<p>{}</p>", bold).text(), "<p><b>x&lt;y</b></p>") << "markup goes in as it is";
    // The argument's type decides. A Markup is inserted untouched, but text() gives a plain
    // string, whose "&lt;" turns into "&amp;lt;".
    EXPECT_EQ(compose("<p>{}</p>", bold.text()).text(), "<p>&lt;b&gt;x&amp;lt;y&lt;/b&gt;</p>")
        << "the same markup as a text is escaped again";
    // Numbers, strings and string views can be mixed, and a value inside an attribute is escaped
    // like one between tags, so a quote cannot close the href.
    EXPECT_EQ(compose("<a href=\"/t/{}?{}\">{} {}</a>", 12, std::string("a=1&b=2"), std::string_view("\"q\""), -3).text(),
              "<a href=\"/t/12?a=1&amp;b=2\">&quot;q&quot; -3</a>");
    // The pattern is filled in one pass and inserted values are not searched again.
    EXPECT_EQ(compose("{}{}", "{}", "{}").text(), "{}{}") << "a value holding holes fills none";
    EXPECT_EQ(compose("plain").text(), "plain");
}

TEST(CsvTest, FieldsAreQuotedAsRfc4180AndNeverReadAsFormulas) {
    // Two steps in a fixed order. A field starting with =, +, -, @, a tab or a carriage return
    // first gets an apostrophe, so a spreadsheet takes it as text; then a field holding a comma,
    // quote or line break is quoted, with inner quotes doubled. "=SOMA(A1,B1)" needs both. An =
    // further in, as in "a=b", changes nothing.
    const Written cases[] = {
        {"Ana Silva", "Ana Silva"},
        {"", ""},
        {"Silva, Ana", "\"Silva, Ana\""},
        {"Rui \"Tó\"", "\"Rui \"\"Tó\"\"\""},
        {"duas\r\nlinhas", "\"duas\r\nlinhas\""},
        {"linha\n", "\"linha\n\""},
        {"=1+1", "'=1+1"},
        {"+351 912", "'+351 912"},
        {"-Sónia", "'-Sónia"},
        {"@Sónia", "'@Sónia"},
        {"\tseparado", "'\tseparado"},
        {"\rinício", "\"'\rinício\""},
        {"=SOMA(A1,B1)", "\"'=SOMA(A1,B1)\""},
        {"a=b", "a=b"},
        {"O'Neil", "O'Neil"},
        {"Questão 10 – m.m.c.(16, 24)", "\"Questão 10 – m.m.c.(16, 24)\""},
    };
    for (const Written& c : cases) EXPECT_EQ(csv::field(c.text), c.written) << c.text;
}

TEST(CsvTest, RecordsEndInCrLfWithNumbersAndEmptyFieldsInPlace) {
    csv::Writer out;
    out.text("N.º").text("Nome").text("Certas").end();
    // A missing number still takes its place, so this record ends in a comma before the line break
    // and its columns stay aligned with the header.
    out.number(3).text("Inês, a \"Nês\"").maybeNumber(std::nullopt).end();
    out.maybeNumber(-1).text("").number(0).end();
    EXPECT_EQ(out.contents(), "N.º,Nome,Certas\r\n3,\"Inês, a \"\"Nês\"\"\",\r\n-1,,0\r\n")
        << "numbers are numbers, never guarded as formulas";
}

TEST(CookieTest, TheSessionCookieIsFoundAmongOthers) {
    // Spaces around name and value and a pair of quotes are dropped, the first of two equal names
    // wins, and "sessao=" is a cookie with an empty value, not a missing one.
    const Written found[] = {
        {"sessao=abc", "abc"},
        {"tema=escuro; sessao=abc; outro=1", "abc"},
        {"  sessao = abc  ", "abc"},
        {"sessao=\"abc\"", "abc"},
        {"sessao=first; sessao=second", "first"},
        {"sessao=", ""},
    };
    for (const Written& c : found) EXPECT_EQ(cookieValue(c.text, sessionCookieName), c.written) << c.text;
    // The name has to match in full, so a longer name that ends or begins with it is passed over,
    // and a name without an equals sign counts as no cookie.
    for (const char* header : {"minhasessao=abc; sessaox=1", "sessao", ""}) {
        EXPECT_EQ(cookieValue(header, sessionCookieName), std::nullopt) << header;
    }
}

TEST(CookieTest, TheCookieIsHttpOnlyStrictKeptToThePagesAndSecureBehindTls) {
    EXPECT_EQ(sessionCookie("0123", false), "sessao=0123; Path=/professor; HttpOnly; SameSite=Strict");
    EXPECT_EQ(sessionCookie("0123", true), "sessao=0123; Path=/professor; HttpOnly; SameSite=Strict; Secure");
    // A browser tells cookies apart by name, domain and path, so the clearing cookie repeats the
    // Path; with another one the session cookie would stay. Max-Age=0 makes it expire at once.
    EXPECT_EQ(clearedSessionCookie(true), "sessao=; Max-Age=0; Path=/professor; HttpOnly; SameSite=Strict; Secure");
}

TEST(FormatTest, SharesDatesAndSchoolYears) {
    // Shares are rounded to the nearest whole, halves upwards: 1 of 8 is 12.5 and gives 13, 1 of
    // 200 is 0.5 and gives 1, 1 of 201 falls just below and gives 0. No answers at all give a
    // dash, as there is nothing to divide by.
    const struct {
        std::int64_t right, answers;
        const char* shown;
    } shares[] = {
        {0, 0, "—"}, {0, 3, "0\u00a0%"}, {3, 3, "100\u00a0%"}, {1, 3, "33\u00a0%"},
        {2, 3, "67\u00a0%"}, {1, 8, "13\u00a0%"}, {1, 200, "1\u00a0%"}, {1, 201, "0\u00a0%"},
    };
    for (const auto& c : shares) EXPECT_EQ(format::share(c.right, c.answers), c.shown) << c.right << "/" << c.answers;

    // The absent day is a dash where people read it, but empty in the ISO form.
    EXPECT_EQ(format::day(std::nullopt), "—");
    EXPECT_EQ(format::isoDay(std::nullopt), "");
    // The two digits are those of the year in which the school year ends, so "00" has to step back
    // over the century to 1999.
    EXPECT_EQ(format::schoolYear("26"), "2025/26");
    EXPECT_EQ(format::schoolYear("00"), "1999/00");
    EXPECT_EQ(format::className("5.º B", "27"), "5.º B, 2026/27");
}

// The time zone belongs to the whole process: tzset makes the new TZ count, and both are undone at
// the end so that later tests do not run in Lisbon's time.
TEST(FormatTest, DatesAreTheLocalDay) {
    ::setenv("TZ", "Europe/Lisbon", 1);
    ::tzset();
    // 23:30 UTC: still that day in winter, already the next in summer time.
    EXPECT_EQ(format::day(1768519800), "15/01/2026");
    // This is 1 July 2026 at 23:30 UTC, which is 00:30 on 2 July in Lisbon, then one hour ahead.
    EXPECT_EQ(format::day(1782948600), "02/07/2026");
    EXPECT_EQ(format::isoDay(1782948600), "2026-07-02");
    ::unsetenv("TZ");
    ::tzset();
}

TEST(NameOrderTest, NamesSortAsAPortugueseClassListDoes) {
    std::vector<std::string> names = {"Rui", "Álvaro", "inês", "Inês", "Ines", "Bruno", "Zé", "Zeferino",
                                      "Çedilha", "Ana Maria", "Ana"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return nameBefore(a, b); });
    // Accents and case do not count at first, so "Álvaro" stands among the As and "Zé", read as
    // "ze", precedes "Zeferino". The three names sharing the key "ines" come out in the order of
    // their bytes, which keeps the result the same from run to run.
    EXPECT_EQ(names, (std::vector<std::string>{"Álvaro", "Ana", "Ana Maria", "Bruno", "Çedilha", "Ines", "Inês",
                                               "inês", "Rui", "Zé", "Zeferino"}));
    // The ß grows into two letters, and × stays although its code lies among those of the accented
    // capitals.
    EXPECT_EQ(nameSortKey("ÀÉÎÕÜ çñ ß×"), "aeiou cn ss×");
    EXPECT_EQ(nameSortKey("a\xff" "b"), "a\xff" "b") << "a byte that is no character stays as it is";
}

TEST(QuestionGridTest, ShadesAreQuartersOfTheClassRoundedUp) {
    // The shade is four times the answered share, rounded up: 6 of 24 gives exactly 1, 7 of 24
    // gives 1.17 and so 2. A single answer in 25 already shows as 1, and a class without pupils
    // gives 0 instead of a division by zero.
    const struct {
        int answered, pupils, shade;
    } cases[] = {
        {0, 0, 0}, {0, 25, 0}, {1, 25, 1}, {6, 24, 1}, {7, 24, 2}, {12, 24, 2}, {13, 24, 3},
        {18, 24, 3}, {19, 24, 4}, {23, 24, 4}, {24, 24, 4}, {1, 1, 4}, {1, 2, 2}, {1, 3, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pages::shadeOf(c.answered, c.pupils), c.shade) << c.answered << " of " << c.pupils;
    }
}

TEST(PupilTotalsTest, FlagsAreReadOnlyWhenTheyAreThirty) {
    // Thirty digits with 29 commas between them make 59 characters, the digits at the even
    // positions.
    std::string all(59, ',');
    for (std::size_t i = 0; i < 59; i += 2) all[i] = '1';
    QuestionFlags none{};
    QuestionFlags every;
    every.fill(true);
    QuestionFlags first = none;
    first[0] = true;
    std::string firstOnly = "1";
    for (int i = 1; i < 30; ++i) firstOnly += ",0";
    // The refused texts are empty, one flag too long, one too short (57 characters hold 29 flags),
    // with a digit other than 0 or 1, or with a wrong separator. Each gives no flags at all, even
    // where the part before the error reads well.
    const struct {
        std::string text;
        QuestionFlags flags;
    } cases[] = {
        {all, every},
        {firstOnly, first},
        {"", none},
        {firstOnly + ",0", none},
        {firstOnly.substr(0, 57), none},
        {"2" + firstOnly.substr(1), none},
        {"1;" + firstOnly.substr(2), none},
    };
    for (const auto& c : cases) EXPECT_EQ(parseFlags(c.text), c.flags) << c.text;
}

TEST(PupilTotalsTest, TotalsAddEveryAppAndTakeTheFlagsOfThisOne) {
    std::string flags = "1";
    for (int i = 1; i < 30; ++i) flags += i == 29 ? ",1" : ",0";
    // The second row's flags are too few to be valid. Its counts must be added all the same: 7 + 2
    // right, 9 + 4 answers, 2 + 1 runs.
    std::vector<PupilProgress> rows = {
        {28, 28, {7, 9, 2, flags}, 1000, 5000},
        {5, 7, {2, 4, 1, "1,1"}, 900, 6000},
    };
    PupilTotals totals = totalsOf(rows);
    EXPECT_EQ((std::vector<std::int64_t>{totals.right, totals.answers, totals.runs}),
              (std::vector<std::int64_t>{9, 13, 3}));
    // The earliest first report and the latest last report are taken, here both from the second
    // row.
    EXPECT_EQ(totals.firstReportAt, 900);
    EXPECT_EQ(totals.lastReportAt, 6000);
    EXPECT_TRUE(totals.answered[0]);
    EXPECT_TRUE(totals.answered[29]);
    // Had the "1,1" of the second row been read too, the second question would make this 3.
    EXPECT_EQ(std::count(totals.answered.begin(), totals.answered.end(), true), 2);

    // One unknown first report makes the total unknown: showing the other row's 1000 would claim a
    // beginning that may be too late.
    rows[1].firstReportAt.reset();
    EXPECT_EQ(totalsOf(rows).firstReportAt, std::nullopt) << "a row from before first reports were kept";
    EXPECT_EQ(totalsOf({}).lastReportAt, std::nullopt);
}

TEST(QuestionTitlesTest, TheTitlesAreTheSelectorsLabelsWithoutTheirNumbers) {
    EXPECT_EQ(questionLabel(1), "Questão 1 – Múltiplos de 3");
    EXPECT_EQ(questionTitle(1), "Múltiplos de 3");
    EXPECT_EQ(questionTitle(10), "m.m.c.(16, 24)");
    EXPECT_EQ(questionTitle(30), "Entre 200 e 300");
    for (int question = 1; question <= questionCount; ++question) {
        std::string prefix = "Questão " + std::to_string(question) + " – ";
        // The size counts bytes, in which "ã" and the dash take more than one, so it suits substr,
        // which counts bytes as well.
        EXPECT_EQ(questionLabel(question).substr(0, prefix.size()), prefix);
        EXPECT_EQ(std::string(prefix) + std::string(questionTitle(question)), questionLabel(question));
    }
    // Numbers on either side of 1 to 30 give an empty label instead of reading past the table.
    EXPECT_EQ(questionLabel(0), "");
    EXPECT_EQ(questionLabel(31), "");
}

TEST(PublicUrlTest, TellsTlsAndTheHostOfTheAddress) {
    // The name is the host in lower case without its port, with the brackets of an IPv6 address
    // kept; the base is scheme, host and port without the final slash. Cases that must be refused
    // leave the remaining members zero.
    const struct {
        const char* text;
        bool valid;
        bool secure;
        const char* name;
        const char* base;
    } cases[] = {
        {"https://plataforma.escola.pt", true, true, "plataforma.escola.pt", "https://plataforma.escola.pt"},
        {"https://Plataforma.Escola.PT/", true, true, "plataforma.escola.pt", "https://plataforma.escola.pt"},
        {"http://127.0.0.1:8765/", true, false, "127.0.0.1", "http://127.0.0.1:8765"},
        {"https://[::1]:8443", true, true, "[::1]", "https://[::1]:8443"},
        {"https://[::1]", true, true, "[::1]", "https://[::1]"},
        {"ftp://escola.pt", false},
        {"https://", false},
        {"https://escola.pt/professor", false},
        {"https://escola.pt?x=1", false},
        {"https://user@escola.pt", false},
        {"https://:8443", false},
        {"escola.pt", false},
    };
    for (const auto& c : cases) {
        auto url = PublicUrl::parse(c.text);
        ASSERT_EQ(url.has_value(), c.valid) << c.text;
        // A refused address has no parts to compare, and the expected texts of its case are null
        // pointers.
        if (!url) continue;
        EXPECT_EQ(url->secure, c.secure) << c.text;
        EXPECT_EQ(url->name, c.name) << c.text;
        EXPECT_EQ(url->base, c.base) << c.text;
    }
}

}  // namespace
}  // namespace server
