/*
 * Holds a fixed table of riddles and their answers, draws an index into it and turns that riddle's
 * answer into text. The table's size and the range in drawRiddle() must change together.
 */
#include "level1/rules/birth_year.h"

namespace level1 {

// The stated range matters to the answers. In the first riddle 1893 fits, as 9 is 3 × 3 and 1893 =
// 3 × 631, but 1800 would fit too if the range began there.
const std::array<Riddle, 5>& birthYearRiddles() {
    static const std::array<Riddle, 5> riddles{{
        {"A trisavó do Pipo nasceu no século dezanove, entre 1801 e 1900. No ano em que ela nasceu, o algarismo das dezenas "
         "é o triplo do algarismo das unidades, e o ano é divisível por 3. Em que ano nasceu?",
         1893},
        {"A trisavó do Pipo nasceu no século vinte, entre 1901 e 2000. No ano em que ela nasceu, o algarismo das dezenas "
         "é o triplo do algarismo das unidades, e o ano é par e divisível por 3. Em que ano nasceu?",
         1962},
        {"A trisavó do Pipo nasceu no século dezanove, entre 1801 e 1900. No ano em que ela nasceu, o algarismo das dezenas "
         "é a terça parte do algarismo das unidades, e o ano é ímpar e divisível por 3. Em que ano nasceu?",
         1839},
        {"A trisavó do Pipo nasceu no século dezanove, entre 1801 e 1900. No ano em que ela nasceu, o algarismo das dezenas "
         "é igual ao algarismo das unidades mais 2, e o ano é ímpar e divisível por 5. Em que ano nasceu?",
         1875},
        {"A trisavó do Pipo nasceu no século dezanove, entre 1801 e 1900. No ano em que ela nasceu, o algarismo das dezenas "
         "é igual ao algarismo das unidades mais 2, e o ano é par e divisível por 5. Em que ano nasceu?",
         1820},
    }};
    return riddles;
}

int drawRiddle(common::Random& random) { return random.number(0, 4); }

// The index is not checked, so it must come from 0 to 4; riddle 2 gives "1839".
std::string riddleAnswer(int riddle) {
    return std::to_string(birthYearRiddles()[std::size_t(riddle)].answer);
}

}  // namespace level1
