/*
 * Shows one of five riddles and judges the year typed for it. The index drawn by generate is the
 * shared state: the check and the correction both look the answer up through it, so the statement
 * on show and the year expected stay together. A right check or a correction ends the check cycle,
 * which generate resets.
 */
#include "level1/birth_year.h"

namespace level1 {

using stage::EventType;

const std::array<Riddle, 5>& birthYearRiddles() {
    // In the first riddle, a tens digit three times the units digit leaves 1831, 1862, 1893 and
    // 1900; of these only 1893, with digit sum 21, is divisible by 3.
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

// The bounds are the first and last index of the riddle array and must change with its size.
int drawRiddle(common::Random& random) { return random.number(0, 4); }

void Exercise03::wire() {
    sheet_.wireBoxes(boxes_);
    sheet_.get("btver3").on(EventType::Click, [this](stage::Event&) { btver3_F(); }, "btver3_F");
    sheet_.get("btcor3").on(EventType::Click, [this](stage::Event&) { btcor3_F(); }, "btcor3_F");
}

void Exercise03::generate() {
    sheet_.difficulty(true);
    sheet_.show("certo031", false);
    sheet_.show("errado031", false);
    sheet_.resetBoxes(boxes_);
    cycle_.reset();
    varTG_ = drawRiddle(sheet_.services().random);
    sheet_.setText("enunciadoTXT", birthYearRiddles()[std::size_t(varTG_)].statement);
}

void Exercise03::btver3_F() {
    cycle_.countCheck();
    // The year is compared as text, so an empty box counts as wrong.
    bool right = sheet_.textOf("txt03") == std::to_string(birthYearRiddles()[std::size_t(varTG_)].answer);
    sheet_.show("certo031", right);
    sheet_.show("errado031", !right);
    sheet_.report(right);
    // A wrong year leaves the cycle open for another try.
    if (right) cycle_.end();
}

// Fills the box with the answer and ends the cycle; unlike the check, it does not call report.
void Exercise03::btcor3_F() {
    sheet_.correctBoxes(boxes_, {std::to_string(birthYearRiddles()[std::size_t(varTG_)].answer)});
    cycle_.end();
}

}  // namespace level1
