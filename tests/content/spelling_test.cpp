// Every text a pupil may read passes hunspell's European Portuguese
// dictionary, but for the few words of the accepted list (names, the
// pieces of "m.d.c.", units, the words the platform's own texts use).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

#include "pupil_texts.h"

namespace {

/// The words hunspell does not know that stand as they are: names and
/// abbreviations, and the platform's list of countries as it gives them.
const std::string acceptedLists[] = {std::string(LAYOUT_DIR) + "/texts/hunspell-accept.txt",
                                     std::string(LAYOUT_DIR) + "/texts/hunspell-accept-countries.txt"};

/// Hunspell with the pt_PT dictionary, in a UTF-8 locale of its own: in the
/// C locale (no LANG, as in containers and under env -i) it reads the texts
/// byte by byte and cuts every word at its first accent.
const std::string hunspell = "LC_ALL=C.UTF-8 hunspell -d pt_PT";

/// Runs a command and returns what it wrote on its standard output, or
/// nothing when it could not run.
std::optional<std::string> outputOf(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

}  // namespace

TEST(Spelling, EveryPupilTextIsInTheDictionaryOrInTheAcceptedWords) {
    ASSERT_TRUE(outputOf("echo casa | " + hunspell + " -l 2>&1"))
        << "hunspell with its pt_PT dictionary is needed (scripts/install-deps.sh installs both)";
    auto texts = content::allPupilTexts();
    std::erase_if(texts, [](const content::PupilText& t) { return !t.portuguese; });
    ASSERT_GT(texts.size(), 500u) << "the texts were not all found";

    auto stem = std::filesystem::temp_directory_path() / ("pupil-texts-" + std::to_string(getpid()));
    auto file = stem.string() + ".txt", words = stem.string() + ".dic";
    {
        std::ofstream out(file);
        for (const auto& t : texts) out << content::plain(t) << "\n";
        // One personal dictionary from the lists, without their comments.
        std::ofstream accepted(words);
        for (const auto& list : acceptedLists) {
            std::ifstream in(list);
            ASSERT_TRUE(in) << list;
            for (std::string line; std::getline(in, line);)
                if (!line.empty() && line[0] != '#') accepted << line << "\n";
        }
    }
    auto unknown = outputOf(hunspell + " -p '" + words + "' -l '" + file + "' 2>&1");
    std::filesystem::remove(file);
    std::filesystem::remove(words);
    ASSERT_TRUE(unknown);

    std::map<std::string, std::string> whereFound;  // each unknown word and one place it stands
    std::istringstream listed(*unknown);
    for (std::string word; std::getline(listed, word);) {
        if (word.empty() || whereFound.count(word)) continue;
        std::regex alone("(^|[^[:alnum:]])" + std::regex_replace(word, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                         "($|[^[:alnum:]])");
        whereFound[word] = "?";
        for (const auto& t : texts)
            if (std::regex_search(content::plain(t), alone)) {
                whereFound[word] = t.place;
                break;
            }
        for (const auto& t : texts)
            if (whereFound[word] == "?" && content::plain(t).find(word) != std::string::npos) whereFound[word] = t.place;
    }
    std::string report;
    for (const auto& [word, place] : whereFound) report += "  " + word + "  (" + place + ")\n";
    EXPECT_TRUE(whereFound.empty()) << "words hunspell does not know:\n" << report;
}
