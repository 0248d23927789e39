/*
 * Draws the numbers for the two divisor exercises, writes their texts and worked answers, and
 * compares a typed list with a key. Both draws repeat until the divisors from numbers.h are
 * numerous enough. The worked lists come from joinNumbers with its default comma, the same
 * separator that the list test splits at.
 */
#include "level1/rules/divisor_lists.h"

#include <algorithm>
#include <vector>

#include "level1/rules/numbers.h"

namespace level1 {

// Entries are compared as texts, so "3,1,2" matches "1,2,3", but "01" or an entry with a space
// does not match "1".
int verificaStringsDiv(std::string_view answer, std::string_view key) {
    auto given = splitAt(answer, ',');
    auto wanted = splitAt(key, ',');
    if (given.size() != wanted.size()) return 0;
    // The same entries, each as often: a repeated number cannot stand in
    // for a missing one.
    std::sort(given.begin(), given.end());
    std::sort(wanted.begin(), wanted.end());
    return given == wanted ? 1 : 0;
}

int drawDivisorListNumber(common::Random& random) {
    int v = 0;
    // A prime such as 13 has only 1 below it and is redrawn. Every v here has at least one
    // divisor, so the unsigned size() - 1 cannot wrap.
    do v = random.number(12, 400);
    while (divisorsOf(v).size() - 1 <= 1);  // the divisors smaller than v
    return v;
}

std::string divisorList(int v) { return joinNumbers(divisorsOf(v)); }

bool hardDivisorList(int v) { return v > 100; }

WalkPair drawWalkPair(common::Random& random) {
    WalkPair p;
    // The lower bound for b keeps a the smaller number. The common divisors are those of the gcd,
    // so a gcd of 1 or a prime is redrawn.
    do {
        p.a = random.number(16, 60);
        p.b = random.number(p.a + 10, 140);
    } while (commonDivisors(p.a, p.b).size() < 3);
    return p;
}

std::string walkStory(int a, int b) {
    return "Nas férias de verão, " + std::to_string(a) + " alunos da escola do Pipo e " + std::to_string(b) +
           " alunos de outra escola foram fazer uma caminhada na serra. Os monitores dividiram os alunos em "
           "grupos, todos com o mesmo número de alunos, sem misturar as duas escolas.\n"
           "Qual é o maior número de alunos que cada grupo pode ter, sem sobrar nenhum aluno?";
}

std::string divisorListStatement(int v) {
    return "Escreve todos os divisores de " + std::to_string(v) + ".\nSepara os divisores utilizando a ','";
}

std::string workHeading(int a, int b) {
    return "Regista os divisores de " + std::to_string(a) + " e de " + std::to_string(b) + ":";
}

std::string commonDivisorsLabel(int a, int b) {
    return "Divisores comuns de " + std::to_string(a) + " e de " + std::to_string(b) + " =";
}

std::array<std::string, 4> walkAnswers(int a, int b) {
    // The list is ascending, so its last entry is the greatest: 12 for 24 and 36.
    std::vector<int> common = commonDivisors(a, b);
    return {joinNumbers(divisorsOf(a)), joinNumbers(divisorsOf(b)), joinNumbers(common),
            std::to_string(common.empty() ? 0 : common.back())};
}

}  // namespace level1
