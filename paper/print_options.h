// The command line of `multiplos print`: paper sheets of level-1 exercises.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace paper {

/// Where the answer key goes: each sheet's on pages of its own after all
/// the sheets, after each sheet, the final answers alone (several sheets a
/// page) after all the sheets, or nowhere.
enum class KeyPlace { Separate, AfterEach, Compact, None };
enum class PaperSize { A4, Letter };

inline constexpr int mostSheets = 200;
inline constexpr std::size_t longestTitle = 80;  ///< characters: one line of the header
inline constexpr const char* defaultTitle = "Múltiplos e Divisores — Ficha";

struct PrintOptions {
    std::string out;                     ///< the PDF file to write
    std::optional<std::uint64_t> seed;   ///< none: a random seed, printed
    int sheets = 1;
    std::vector<int> exercises;          ///< empty until parsed: all eleven
    KeyPlace key = KeyPlace::Separate;
    PaperSize paper = PaperSize::A4;
    std::string title = defaultTitle;
    bool working = false;                ///< a "Cálculos" box where working helps
    bool doubleSided = true;             ///< every sheet and key starts on a front
    std::string layoutDir;               ///< empty: the app's own layout
    bool help = false;
};

struct PrintParse {
    PrintOptions options;
    std::string error;  ///< empty when the command line is fine
};

/// The arguments after "print".
PrintParse parsePrintOptions(const std::vector<std::string>& args);
std::string printUsage();

}  // namespace paper
