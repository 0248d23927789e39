/*
 * Turns the arguments of the print command into options, or into the text of the first fault
 * found. One pass from left to right matches each argument by its exact spelling, and an option
 * with a value takes the next argument through a shared helper that moves the loop's index. What
 * depends on the whole line, a missing output file or an unset exercise list, is settled after the
 * pass.
 */
#include "paper/print_options.h"

#include <cerrno>
#include <cstdlib>

#include "paper/exercise_list.h"
#include "utf8/utf8.h"

namespace paper {

namespace {

/// A whole number of decimal digits alone that fits in 64 bits.
std::optional<std::uint64_t> wholeNumber(const std::string& text) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Longer text is refused even
    // when the excess is leading zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    // strtoull would take leading spaces, a sign and trailing text, and would turn "-1" into the
    // largest value, so digits are checked first.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // strtoull leaves errno alone on success, so an earlier ERANGE has to be cleared.
    // 99999999999999999999 has 20 digits and passes the length test, but is caught by this one.
    errno = 0;
    unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return std::uint64_t(n);
}

}  // namespace

// The raw string is printed as it stands, line breaks and indents included. Its 200 sheets, 80
// characters and default title are typed out, so a change to mostSheets, longestTitle or
// defaultTitle must be made here too, and for the two limits also in the parser's messages.
std::string printUsage() {
    return R"(Usage: multiplos print --out FILE.pdf [options]

Prints paper sheets of the level-1 exercises, drawn by the same rules as in
the app, with their answer key.

Options:
  --out FILE.pdf        the PDF to write (required); it appears whole or not
                        at all
  --seed N              the seed of the first sheet (a whole number); without
                        it a random one is chosen and printed
  --sheets K            how many sheets, 1 to 200 (default 1); every sheet
                        has exercises of its own
  --exercises LIST      which exercises, in the order given: numbers from 1
                        to 11 and ranges, as "1-4,7,10-11" (default: all
                        eleven, 1 to 11)
  --key PLACE           the answer key: "separate" (each sheet's key on
                        pages of its own, after all the sheets: the
                        default), "after-each" (after each sheet),
                        "compact" (the final answers alone, several sheets
                        a page, after all the sheets) or "none"
  --paper SIZE          "a4" (the default) or "letter"
  --working             a "Cálculos" box for the working under exercises
                        3, 4, 5, 8, 9 and 11
  --single-sided        no blank backs: by default every sheet and every
                        sheet's key starts on an odd page, so that a
                        double-sided print never puts two pupils' pages on
                        one sheet of paper (a back left blank says so)
  --title TEXT          the title in each sheet's header (default
                        "Múltiplos e Divisores — Ficha"), at most 80
                        characters
  --layout DIR          folder of the layout (clip library, art, texts)
  --help                this text

Each sheet prints its seed in its footer. Sheet 1 of a print has the seed
given (or chosen); each next sheet's seed is derived from the one before, so
  multiplos print --out again.pdf --seed S
prints again the sheet whose footer shows the seed S, and with --sheets K
the K sheets from it on (give the same --exercises when the print named
some). Every exercise of a sheet draws from a stream derived from the
sheet's seed and the exercise's number, so an exercise is the same whatever
else the sheet holds.

Exit status: 0 when the PDF is written, 2 for a bad option or a file that
cannot be written (nothing is left behind).
)";
}

// Options read before an error stay in the result, so a caller looks at the error first. An option
// given twice keeps its last value: "--sheets 2 --sheets 3" gives 3.
PrintParse parsePrintOptions(const std::vector<std::string>& args) {
    PrintParse r;
    auto& o = r.options;
    // Moves i onto the value, so that the loop's own step goes past it. The next argument is taken
    // whatever it looks like: "--out --seed" names a file "--seed". When the option comes last,
    // the error is set and nothing is returned.
    auto value = [&](std::size_t& i) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            r.error = args[i] + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--out") {
            if (auto v = value(i)) {
                // An empty name is what the check after the loop takes for a missing --out, so it
                // gets its own message here.
                if (v->empty()) r.error = "--out needs a file name";
                else o.out = *v;
            }
        } else if (a == "--seed") {
            if (auto v = value(i)) {
                // The optional, not the number, tells a given seed from none, so 0 is a seed like
                // the others.
                o.seed = wholeNumber(*v);
                if (!o.seed) r.error = "--seed needs a whole number, not '" + *v + "'";
            }
        } else if (a == "--sheets") {
            if (auto v = value(i)) {
                auto n = wholeNumber(*v);
                // Compared in 64 bits before the cast to int, which could cut 4294967297 down to 1
                // and let it pass.
                if (!n || *n < 1 || *n > std::uint64_t(mostSheets))
                    r.error = "--sheets needs a whole number from 1 to 200, not '" + *v + "'";
                else o.sheets = int(*n);
            }
        } else if (a == "--exercises") {
            if (auto v = value(i)) {
                auto list = parseExerciseList(*v);
                if (!list.error.empty()) r.error = "--exercises: " + list.error;
                else o.exercises = list.exercises;
            }
        } else if (a == "--key") {
            if (auto v = value(i)) {
                if (*v == "separate") o.key = KeyPlace::Separate;
                else if (*v == "after-each") o.key = KeyPlace::AfterEach;
                else if (*v == "compact") o.key = KeyPlace::Compact;
                else if (*v == "none") o.key = KeyPlace::None;
                else r.error = "--key needs separate, after-each, compact or none, not '" + *v + "'";
            }
        } else if (a == "--paper") {
            if (auto v = value(i)) {
                if (*v == "a4") o.paper = PaperSize::A4;
                else if (*v == "letter") o.paper = PaperSize::Letter;
                else r.error = "--paper needs a4 or letter, not '" + *v + "'";
            }
        } else if (a == "--title") {
            if (auto v = value(i)) {
                // Characters are counted, not bytes: "Múltiplos" is 9 characters in 10 bytes. The
                // test below is of the optional, so a count of 0 is not taken for bad text.
                auto characters = utf8::count(*v);
                if (!characters) r.error = "--title is not valid UTF-8 text";
                else if (*characters > longestTitle) r.error = "--title is longer than 80 characters";
                else o.title = *v;
            }
        } else if (a == "--working") {
            o.working = true;
        } else if (a == "--single-sided") {
            o.doubleSided = false;
        } else if (a == "--layout") {
            if (auto v = value(i)) o.layoutDir = *v;
        } else {
            r.error = "unknown option '" + a + "'";
        }
    }
    // Help needs no output file, and an error found in the loop is kept rather than replaced by
    // this one.
    if (r.error.empty() && !o.help && o.out.empty()) r.error = "--out FILE.pdf is required";
    // The list is filled in even after an error. sheetFooter() compares it with allExercises(), so
    // a print without --exercises names none in its footer.
    if (o.exercises.empty()) o.exercises = allExercises();
    return r;
}

}  // namespace paper
