// Reads what a text states about numbers and says where it is wrong:
// equalities ("12 × 18 = 216", "2³ × 3² = 72", "m.d.c.(12, 18) = 6",
// "432 = 4 × 99 + 3 × 9 + (4 + 3 + 2)"), sets of divisors and multiples
// ("D<sub>12</sub> = {1, 2, 3, 4, 6, 12}", "M<sub>4</sub> = {0, 4, 8, …}")
// and lists in words ("os divisores comuns de 12 e 18 são 1, 2, 3 e 6",
// "os primos até 96: 2, 3, 5, …").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace content {

/// One line per statement that does not hold; empty when all hold. Sets
/// are read from the text as written (markup subscripts or subscript
/// digits); equalities and lists from the plain text.
std::vector<std::string> numberFaults(const std::string& written, const std::string& plainText);

/// The value of an expression as the texts write it ("2³ × 9",
/// "m.m.c.(6, 10)", "4 × 99 + 3"), or nothing when the whole text is not one
/// whole-number expression.
std::optional<long long> valueOf(const std::string& expression);

/// How many statements the text makes that the checks read (equalities,
/// sets and lists), so that a test can see they are being found.
int statementsRead(const std::string& written, const std::string& plainText);

}  // namespace content
