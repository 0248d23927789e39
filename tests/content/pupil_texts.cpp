/*
 * Gathers what a pupil can read into one list of PupilText, from three sources: the class
 * definitions of the layout library, the text elements of the SVG pictures, and the running app
 * with its printed sheets and fixed messages. The running app is driven through a test harness,
 * and harvest walks the tree of nodes at chosen moments. One set of seen texts passes through the
 * level-1, screen and paper harvests, so a text is recorded only under the first moment that shows
 * it. plain then turns an entry into the words as read, and the tests compare or spell-check
 * those.
 */
#include "pupil_texts.h"

#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <unistd.h>
#include <set>

#include "account/countries.h"
#include "app/print_command.h"
#include "account/login.h"
#include "account/registration.h"
#include "account/registration_checks.h"
#include "level3/question_set.h"
#include "loader/layout_loader.h"
#include "stage/combo_box.h"
#include "stage/library.h"
#include "stage/text_field.h"
#include "support/harness.h"

namespace content {

namespace {

const std::string layoutDir = LAYOUT_DIR;

/// The texts of the layout written in another language: the English,
/// Spanish and French versions of the second login prompt.
bool inAnotherLanguage(const std::string& className, const std::string& child) {
    return className == "quadro2Login" && (child == "ing" || child == "es" || child == "fr");
}

// Cuts the layout directory and the slash after it, so "<layoutDir>/art/a.svg" becomes
// "art/a.svg"; a path from elsewhere stays whole. A line of 0 means that no line is known, and
// none is written.
std::string shortPlace(const std::string& file, int line) {
    std::string f = file.rfind(layoutDir, 0) == 0 ? file.substr(layoutDir.size() + 1) : file;
    return line > 0 ? f + ":" + std::to_string(line) : f;
}

/// The words of an SVG text element; a tspan set lower than the line (a
/// positive dy, as in D<tspan dy="7">12</tspan>) is a subscript, written as
/// markup so that the sets of the pictures read as those of the pages do.
std::string textOf(const pugi::xml_node& node) {
    std::string out;
    for (auto child : node.children()) {
        if (child.type() == pugi::node_pcdata) {
            out += child.value();
            continue;
        }
        // A missing dy reads as 0, so a plain tspan, like one that is raised, adds its words
        // without markup. The example above gives "D<sub>12</sub>", which plain later reads as
        // "D12".
        bool lowered = std::string_view(child.name()) == "tspan" && child.attribute("dy").as_double() > 0;
        out += lowered ? "<sub>" + textOf(child) + "</sub>" : textOf(child);
    }
    return out;
}

/// Collects what the text fields and combo boxes under a node show.
void harvest(const stage::Node& node, const std::string& moment, std::set<std::string>& seen,
             std::vector<PupilText>& out) {
    // Empty texts and those already in seen are dropped. The language is judged from the node's
    // name and the class of the clip that holds it, the same pair that layoutTexts checks.
    auto keep = [&](const std::string& text, bool markup) {
        if (text.empty() || !seen.insert(text).second) return;
        const stage::Clip* owner = node.parent();
        bool other = owner && inAnotherLanguage(owner->className(), node.name());
        out.push_back({moment + ": " + node.path(), text, markup, !other});
    };
    if (auto* field = dynamic_cast<const stage::TextField*>(&node)) keep(field->text(), field->markup());
    if (auto* combo = dynamic_cast<const stage::ComboBox*>(&node))
        for (const auto& item : combo->items()) keep(item.label, false);
    // Goes down through nested clips with the same moment and set, so a call on the root covers
    // the whole stage.
    if (auto* clip = dynamic_cast<const stage::Clip*>(&node))
        for (const auto& child : clip->children()) harvest(*child, moment, seen, out);
}

/// Level 1 drawn afresh on every frame, checked wrongly three times and
/// corrected: the statements, marks' messages and explanations it writes.
void harvestLevel1(std::set<std::string>& seen, std::vector<PupilText>& out) {
    // A new app for each seed; with the 11 frames this makes 88 draws, the same on every run.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        support::Harness app(seed);
        app.toMenu();
        app.enter("nivel1");
        auto& sheet = app.at<stage::Clip>("qN1");
        for (int frame = 1; frame <= 11; ++frame) {
            // Set before the frame is entered, so that its draw depends on seed and frame alone:
            // seed 2 and frame 3 give 203. Frames stay below 100, so no two draws share a number.
            app.random = common::Random(seed * 100 + std::uint64_t(frame));
            // Steps to another frame first, so that the next call is a real change of frame even
            // if the sheet already stands there.
            sheet.gotoAndStop(frame == 1 ? 2 : 1);
            sheet.gotoAndStop(frame);
            // The buttons of frame 1 have no number in their names ("btver"); those of the others
            // end in the frame's ("btver4").
            std::string k = frame == 1 ? "" : std::to_string(frame);
            harvest(sheet, "level 1", seen, out);
            // The button is looked up again before each click, because it may be absent from a
            // frame or gone after an earlier check.
            for (int check = 0; check < 3; ++check)
                if (sheet.child("btver" + k)) app.click("qN1.btver" + k);
            if (sheet.child("btcor" + k)) app.click("qN1.btcor" + k);
            for (int option = 1; frame == 10 && option <= 3; ++option) app.click("qN1.bt" + std::to_string(option));
            // Lets time pass before the second harvest, which adds only what the checks and the
            // correction brought.
            app.advance(3);
            harvest(sheet, "level 1", seen, out);
        }
    }
}

/// The shell, the three activities' first screens, the login panel and the
/// registration form, as the app shows them.
void harvestScreens(std::set<std::string>& seen, std::vector<PupilText>& out) {
    // The order matters: the registration form is reached from the login panel, and that from the
    // menu. Each harvest starts at the root, but seen leaves only the new texts to the later ones.
    support::Harness app;
    app.toMenu();
    harvest(*app.stage().root(), "menu", seen, out);
    app.click("subBT.loginButton");
    app.advance(1.5);
    harvest(*app.stage().root(), "login", seen, out);
    app.click("autenticacao.jogarRegisto");
    app.advance(1.5);
    harvest(*app.stage().root(), "registration", seen, out);
}

/// The printed sheets and their key, as the PDF's text reads line by line.
void harvestPaper(std::set<std::string>& seen, std::vector<PupilText>& out) {
    // The process number keeps test runs at the same time from writing to the same PDF.
    auto pdf = std::filesystem::temp_directory_path() / ("paper-texts-" + std::to_string(::getpid()) + ".pdf");
    std::ostringstream said, errors;
    if (app::runPrint({"--out", pdf.string(), "--seed", "17", "--sheets", "3"}, layoutDir, said, errors) != 0) {
        // A failed print becomes an entry of the list, with the reason in its text, instead of an
        // exception.
        out.push_back({"paper", "the sheets could not be printed: " + errors.str(), false});
        return;
    }
    std::string text;
    if (FILE* pipe = ::popen(("pdftotext -raw '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
        ::pclose(pipe);
    }
    std::filesystem::remove(pdf);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && seen.insert(line).second) out.push_back({"paper", line, false});
}

}  // namespace

std::vector<PupilText> layoutTexts() {
    stage::Library library;
    loader::loadLibrary(layoutDir + "/library.xml", library);
    std::vector<PupilText> out;
    // Reads the definitions, not placed instances, so a class needs no screen to show it. Nothing
    // is merged here: a text that stands in two classes gives two entries, each with its own
    // place.
    for (const auto& [name, def] : library.classes())
        for (const auto& child : def.children) {
            if (!child.text.empty() && (child.kind == stage::Kind::Text || child.kind == stage::Kind::Button))
                out.push_back({shortPlace(child.file, child.line), child.text, child.markup,
                               !inAnotherLanguage(name, child.name)});
            for (const auto& item : child.items) out.push_back({shortPlace(child.file, child.line), item.label, false});
        }
    return out;
}

std::vector<PupilText> pictureTexts() {
    std::vector<PupilText> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(layoutDir + "/art")) {
        if (entry.path().extension() != ".svg") continue;
        pugi::xml_document svg;
        if (!svg.load_file(entry.path().c_str())) continue;
        // local-name() also finds elements written with a namespace prefix, such as svg:text.
        for (const auto& found : svg.select_nodes("//*[local-name()='text']")) {
            std::string text = textOf(found.node());
            // Marked as markup only when textOf wrote a subscript, so plain strips tags and
            // decodes entities in those texts alone.
            if (text.find_first_not_of(" \n\t") != std::string::npos)
                out.push_back({shortPlace(entry.path().string(), 0), text, text.find("<sub>") != std::string::npos});
        }
    }
    return out;
}

std::vector<PupilText> writtenTexts() {
    std::vector<PupilText> out;
    std::set<std::string> seen;
    harvestLevel1(seen, out);
    harvestScreens(seen, out);
    harvestPaper(seen, out);
    for (const char* message :
         {account::messages::noSpaces, account::messages::required, account::messages::userTooShort,
          account::messages::userTooLong, account::messages::userCharacters, account::messages::nameTooShort,
          account::messages::nameTooLong, account::messages::nameCharacters, account::messages::nameWithoutLetters,
          account::messages::passwordTooShort, account::messages::passwordTooLong,
          account::messages::passwordCharacters, account::messages::passwordsDiffer, account::messages::badDate,
          account::messages::badEmail, account::Login::wrongLogin,
          account::Login::transportError, account::Login::serverBusy, account::Registration::registeredAlready,
          account::Registration::emailTaken, account::Registration::badTeacherCode,
          account::Registration::notRegistered, account::Registration::successText, level3::QuestionSet::alreadyAnswered})
        out.push_back({"message", message, false});
    // Like the messages, the countries are added without asking seen, so they are listed even if a
    // screen showed them.
    for (const auto& country : account::countriesPT()) out.push_back({"countries", country, false});
    return out;
}

std::vector<PupilText> allPupilTexts() {
    // The layout comes first, so a search for the first text with a given word, as in the spelling
    // test, names a layout file before a screen.
    auto all = layoutTexts();
    for (auto part : {pictureTexts(), writtenTexts()}) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string plain(const PupilText& text) {
    std::string s = text.text;
    if (text.markup) {
        // Tags go before entities are decoded; otherwise a decoded "&lt;" could open a false tag.
        // "&amp;" is decoded last, so "&amp;lt;" ends as "&lt;" and not as "<".
        s = std::regex_replace(s, std::regex("<[^>]*>"), "");
        for (auto [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"},
                                         {"&amp;", "&"}})
            for (std::size_t at; (at = s.find(entity)) != std::string::npos;) s.replace(at, std::strlen(entity), character);
    }
    // Done for texts without markup too, since these characters stand in the text itself and not
    // as entities.
    s = std::regex_replace(s, std::regex("\u00A0"), " ");
    s = std::regex_replace(s, std::regex("\u2060"), "");
    return s;
}

}  // namespace content
