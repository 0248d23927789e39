// Every kind of layout fault gives one exact "file:line: message", on the
// line where the fault is written, and loading goes on to list the rest.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "loader/layout_loader.h"
#include "tests/loader/temp_layout.h"

namespace {

/// A library file whose `body` starts on line 2 and whose stage root is "main".
std::string lib(const std::string& body) {
    return "<library>\n" + body + "  <stage root=\"main\"/>\n</library>\n";
}

/// A library whose class "main" has `children` starting on line 3.
std::string mainClass(const std::string& children, const std::string& classAttributes = "") {
    return lib("  <class name=\"main\"" + classAttributes + ">\n" + children + "  </class>\n");
}

// One row of the table: a set of files to write and the complete list of messages that loading
// them must give.
struct Case {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Pairs of a path inside the temporary folder and the contents. A path may have a folder in
    // front, as sub/a.xml does.
    std::vector<std::pair<std::string, std::string>> files;  // lib.xml is the entry
    // The order matters, and an empty list means that the files must load without any error.
    std::vector<std::string> expected;                      // "@" stands for the folder
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter, so a
// failure shows the case's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Left open on purpose: a case adds its own attributes and then closes the tag, either at once or
// around a text. It already has the required width and height, so neither can add a message of its
// own.
const std::string textAt = "    <text name=\"t\" width=\"10\" height=\"10\"";

std::vector<Case> cases() {
    return {
        {"xmlSyntax",
         {{"lib.xml", "<library>\n  <class name=\"main\">\n    <text name=\"t\">x</txt>\n  </class>\n</library>\n"}},
         {"@lib.xml:3: XML syntax error: Start-end tags mismatch"}},
        {"xmlNotUtf8",
         {{"lib.xml", "<library>\n  <!-- caf\xE9 -->\n  <class name=\"main\"/>\n  <stage root=\"main\"/>\n</library>\n"}},
         {"@lib.xml:2: the file is not valid UTF-8"}},
        {"rootElementNotLibrary", {{"lib.xml", "<!-- x -->\n<biblioteca/>\n"}},
         {"@lib.xml:2: the root element must be <library>, not <biblioteca>"}},
        {"brokenIncludeHidesEchoes",
         {{"lib.xml", lib("  <include file=\"a.xml\"/>\n  <class name=\"b\">\n    <clip name=\"c\" class=\"fromA\"/>\n"
                          "  </class>\n")},
          {"a.xml", "<library>\n  <class name=\"fromA\">\n</library>\n"}},
         {"@a.xml:3: XML syntax error: Start-end tags mismatch"}},
        {"unknownTopElement", {{"lib.xml", lib("  <class name=\"main\"/>\n  <clss name=\"x\"/>\n")}},
         {"@lib.xml:3: unknown element <clss> in <library>"}},
        {"unknownChildElement", {{"lib.xml", mainClass("    <txt name=\"a\"/>\n")}},
         {"@lib.xml:3: unknown element <txt> in <class>"}},
        {"unknownElementInsideCombo",
         {{"lib.xml", mainClass("    <combo name=\"c\" width=\"100\" height=\"44\">\n      <option label=\"a\"/>\n"
                                "    </combo>\n")}},
         {"@lib.xml:4: unknown element <option> in <combo>"}},
        {"strayText", {{"lib.xml", mainClass("    solto\n")}}, {"@lib.xml:3: unexpected text inside <class>"}},
        {"unknownAttributeOnItsOwnLine",
         {{"lib.xml", mainClass(textAt + "\n          colour=\"#000000\"/>\n")}},
         {"@lib.xml:4: unknown attribute 'colour' on <text>"}},
        {"missingRequiredAttribute", {{"lib.xml", mainClass("    <clip name=\"c\"/>\n")}},
         {"@lib.xml:3: <clip> needs a 'class' attribute"}},
        {"emptyRequiredAttribute", {{"lib.xml", mainClass("    <clip name=\"c\" class=\"\"/>\n")}},
         {"@lib.xml:3: class of <clip> is empty"}},
        {"windowsLineEnds",
         {{"lib.xml", "<library>\r\n  <class name=\"main\">\r\n    <text name=\"t\" width=\"1\"\r\n"
                      "          height=\"1\" size=\"big\"/>\r\n  </class>\r\n  <stage root=\"main\"/>\r\n</library>\r\n"}},
         {"@lib.xml:4: size=\"big\" is not a number"}},
        {"missingTextSize", {{"lib.xml", mainClass("    <text name=\"t\" width=\"10\"/>\n")}},
         {"@lib.xml:3: <text> needs a 'height' attribute"}},
        {"notANumber", {{"lib.xml", mainClass(textAt + " x=\"1O\"/>\n")}}, {"@lib.xml:3: x=\"1O\" is not a number"}},
        {"notAWholeNumber", {{"lib.xml", mainClass("", " frames=\"2.5\"")}},
         {"@lib.xml:2: frames=\"2.5\" is not a whole number"}},
        {"notABoolean", {{"lib.xml", mainClass(textAt + " visible=\"yes\"/>\n")}},
         {"@lib.xml:3: visible=\"yes\" is neither true nor false"}},
        {"alphaOutOfRange", {{"lib.xml", mainClass(textAt + " alpha=\"1.5\"/>\n")}},
         {"@lib.xml:3: alpha must lie between 0 and 1"}},
        {"spanPastTheLastFrame", {{"lib.xml", mainClass(textAt + " frames=\"3-5\"/>\n", " frames=\"4\"")}},
         {"@lib.xml:3: frames=\"3-5\" is outside the class's frames 1-4"}},
        {"spanBeforeTheFirstFrame", {{"lib.xml", mainClass(textAt + " frames=\"0-2\"/>\n", " frames=\"4\"")}},
         {"@lib.xml:3: frames=\"0-2\" is outside the class's frames 1-4"}},
        {"spanReversed", {{"lib.xml", mainClass(textAt + " frames=\"3-2\"/>\n", " frames=\"4\"")}},
         {"@lib.xml:3: frames=\"3-2\" is reversed"}},
        {"spanUnreadable", {{"lib.xml", mainClass(textAt + " frames=\"2..3\"/>\n", " frames=\"4\"")}},
         {"@lib.xml:3: frames=\"2..3\" is not a frame span (n, a-b or a-)"}},
        {"labelOutsideTheClass", {{"lib.xml", mainClass("    <label name=\"fim\" frame=\"5\"/>\n", " frames=\"4\"")}},
         {"@lib.xml:3: label 'fim' is on frame 5, outside the class's frames 1-4"}},
        {"labelTwice",
         {{"lib.xml", mainClass("    <label name=\"a\" frame=\"1\"/>\n    <label name=\"a\" frame=\"2\"/>\n",
                                " frames=\"2\"")}},
         {"@lib.xml:4: label 'a' is already defined at line 3"}},
        {"sameNameOnOverlappingSpans",
         {{"lib.xml", mainClass(textAt + " frames=\"1-2\"/>\n" + textAt + " frames=\"2-3\"/>\n", " frames=\"3\"")}},
         {"@lib.xml:4: instance name 't' is already used on frames 1-2 by line 3"}},
        {"sameNameOnSeparateSpansIsFine",
         {{"lib.xml", mainClass(textAt + " frames=\"1\"/>\n" + textAt + " frames=\"2-\"/>\n", " frames=\"3\"")}},
         {}},
        {"dotInInstanceName", {{"lib.xml", mainClass("    <text name=\"a.b\" width=\"10\" height=\"10\"/>\n")}},
         {"@lib.xml:3: instance name 'a.b' must not contain '.'"}},
        {"unknownClass", {{"lib.xml", mainClass("    <clip name=\"c\"\n          class=\"nada\"/>\n")}},
         {"@lib.xml:4: unknown class 'nada'"}},
        {"classDefinedTwice",
         {{"lib.xml", lib("  <include file=\"a.xml\"/>\n  <class name=\"main\"/>\n")},
          {"a.xml", "<library>\n  <class name=\"main\"/>\n</library>\n"}},
         {"@lib.xml:3: class 'main' is already defined at @a.xml:2"}},
        {"artMissing", {{"lib.xml", mainClass("    <shape art=\"art/nao.svg\"/>\n")}},
         {"@lib.xml:3: art file 'art/nao.svg' does not exist"}},
        {"svgWithoutSize",
         {{"lib.xml", mainClass("    <shape art=\"r.svg\"/>\n")}, {"r.svg", svgWith("width=\"100%\"")}},
         {"@lib.xml:3: cannot read the size of 'r.svg': it has neither an absolute width and height nor a viewBox"}},
        {"svgNotAnSvg",
         {{"lib.xml", mainClass("    <shape art=\"r.svg\"/>\n")}, {"r.svg", "<html/>\n"}},
         {"@lib.xml:3: cannot read the size of 'r.svg': its root element is not <svg>"}},
        {"svgWithGivenSizeNeedsNoReading",
         {{"lib.xml", mainClass("    <shape art=\"r.svg\" width=\"10\" height=\"10\"/>\n")},
          {"r.svg", svgWith("width=\"100%\"")}},
         {}},
        {"colourNotHex", {{"lib.xml", mainClass(textAt + " color=\"red\"/>\n")}},
         {"@lib.xml:3: color=\"red\" is not a colour of the form #RRGGBB"}},
        {"colourTooShort", {{"lib.xml", mainClass(textAt + " color=\"#12345\"/>\n")}},
         {"@lib.xml:3: color=\"#12345\" is not a colour of the form #RRGGBB"}},
        {"paletteEntryNotHex", {{"lib.xml", mainClass("    <picker name=\"p\" palette=\"#000000 #FFF #FF0000\"/>\n")}},
         {"@lib.xml:3: palette entry '#FFF' is not a colour of the form #RRGGBB"}},
        {"noStageRoot", {{"lib.xml", "<!-- no stage -->\n<library>\n  <class name=\"main\"/>\n</library>\n"}},
         {"@lib.xml:2: the library has no <stage root=\"...\"/>"}},
        {"stageRootUndefined", {{"lib.xml", "<library>\n  <stage root=\"nada\"/>\n</library>\n"}},
         {"@lib.xml:2: root class 'nada' is not defined"}},
        {"stageGivenTwice",
         {{"lib.xml", lib("  <class name=\"main\"/>\n  <stage root=\"main\"/>\n")}},
         {"@lib.xml:4: <stage> is already given at @lib.xml:3"}},
        {"includeCycle",
         {{"lib.xml", lib("  <include file=\"sub/a.xml\"/>\n  <class name=\"main\"/>\n")},
          {"sub/a.xml", "<library>\n  <include file=\"../lib.xml\"/>\n</library>\n"}},
         {"@sub/a.xml:2: include cycle: @lib.xml -> @sub/a.xml -> @lib.xml"}},
        {"includedTwiceWithoutCycle",
         {{"lib.xml", lib("  <include file=\"a.xml\"/>\n  <include file=\"b.xml\"/>\n")},
          {"a.xml", "<library>\n  <include file=\"c.xml\"/>\n</library>\n"},
          {"b.xml", "<library>\n  <include file=\"c.xml\"/>\n</library>\n"},
          {"c.xml", "<library>\n  <class name=\"main\"/>\n</library>\n"}},
         {}},
        {"includedFileMissing", {{"lib.xml", lib("  <class name=\"main\"/>\n  <include file=\"nao.xml\"/>\n")}},
         {"@lib.xml:3: included file 'nao.xml' does not exist"}},
        {"errorInIncludedFileNamesThatFile",
         {{"lib.xml", lib("  <include file=\"a.xml\"/>\n")},
          {"a.xml", "<library>\n  <class name=\"main\" frames=\"x\"/>\n</library>\n"}},
         {"@a.xml:2: frames=\"x\" is not a whole number"}},
        {"textFileNotUtf8",
         {{"lib.xml", mainClass(textAt + " file=\"p.txt\"/>\n")}, {"p.txt", "Ol\xC3\xA1\n\xE9 mau\n"}},
         {"@lib.xml:3: text file 'p.txt' is not valid UTF-8 (line 2)"}},
        {"textFileOverlongUtf8",
         {{"lib.xml", mainClass(textAt + " file=\"p.txt\"/>\n")}, {"p.txt", "a\xC0\xAF"}},
         {"@lib.xml:3: text file 'p.txt' is not valid UTF-8 (line 1)"}},
        {"textFileMissing", {{"lib.xml", mainClass(textAt + " file=\"nao.txt\"/>\n")}},
         {"@lib.xml:3: text file 'nao.txt' does not exist"}},
        {"textFileAndInlineText", {{"lib.xml", mainClass(textAt + " file=\"p.txt\">Ol\xC3\xA1</text>\n")}, {"p.txt", "x"}},
         {"@lib.xml:3: <text> has both a file and inline text"}},
        {"tagInPlainText", {{"lib.xml", mainClass(textAt + ">Um\n      <b>x</b></text>\n")}},
         {"@lib.xml:4: <b> inside <text> without markup=\"true\""}},
        {"unknownMarkupTag", {{"lib.xml", mainClass(textAt + " markup=\"true\">Um <i><bold>x</bold></i></text>\n")}},
         {"@lib.xml:3: <bold> is not a pango markup tag"}},
        {"markupFileNotWellFormed",
         {{"lib.xml", mainClass(textAt + " markup=\"true\" file=\"m.txt\"/>\n")}, {"m.txt", "Um\n<b>x</i>\n"}},
         {"@lib.xml:3: markup in 'm.txt' is not well-formed at its line 2 (Start-end tags mismatch)"}},
        {"loadingGoesOnAfterErrors",
         {{"lib.xml", mainClass("    <clip name=\"a\" class=\"nada\"/>\n" + textAt + " x=\"?\"/>\n" +
                                "    <shape art=\"nao.svg\"/>\n    <banana/>\n")}},
         {"@lib.xml:4: x=\"?\" is not a number", "@lib.xml:5: art file 'nao.svg' does not exist",
          "@lib.xml:6: unknown element <banana> in <class>", "@lib.xml:3: unknown class 'nada'"}},
    };
}

// The fixture holds nothing: a case brings its own files and expectations through the parameter.
class ErrorMessages : public testing::TestWithParam<Case> {};

// Writes the files of one case, loads lib.xml and compares the complete error list with the
// expected one, after putting the real folder in place of each "@".
TEST_P(ErrorMessages, NameTheFileAndLine) {
    const Case& c = GetParam();
    TempLayout dir;
    // All the files must be there before the load, because lib.xml can include the others or refer
    // to them.
    for (const auto& [name, contents] : c.files) dir.write(name, contents);
    std::vector<std::string> expected;
    // Takes a copy, since the folder is put into the message and the case itself is constant.
    for (std::string message : c.expected) {
        // Searches from the front again after each replacement, until no "@" is left. The include
        // cycle needs this four times: once for the place and three times for the chain of files.
        // It relies on the folder's prefix having no "@" of its own, as the search would then
        // never run out.
        for (std::size_t at; (at = message.find('@')) != std::string::npos;)
            message.replace(at, 1, dir.prefix());
        expected.push_back(message);
    }
    // A new library for each case, or the class "main" of one case would count as already defined
    // in the next.
    stage::Library library;
    loader::LoadResult result = loader::loadLibrary(dir.path("lib.xml"), library);
    // Compares whole lists, so an extra message, a missing one or a different order fails the
    // case.
    EXPECT_EQ(result.errors, expected);
    // Ties the two results together: ok() must be true exactly when no error is expected.
    EXPECT_EQ(result.ok(), expected.empty());
}

// The function at the end names each test after its case instead of its index, giving for example
// Layout/ErrorMessages.NameTheFileAndLine/xmlSyntax. GoogleTest refuses two cases with the same
// name.
INSTANTIATE_TEST_SUITE_P(Layout, ErrorMessages, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Has a suite name of its own because GoogleTest does not let a plain TEST share a suite with the
// parameterized fixture above.
TEST(ErrorMessagesOfAMissingEntryFile, SayItCannotBeOpened) {
    // Nothing is written into the folder, so the path asked for below leads to no file.
    TempLayout dir;
    stage::Library library;
    loader::LoadResult result = loader::loadLibrary(dir.path("nada.xml"), library);
    EXPECT_EQ(result.errors, std::vector<std::string>{dir.prefix() + "nada.xml:1: cannot open the library file"});
}

}  // namespace
