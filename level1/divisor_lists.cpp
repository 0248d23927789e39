/*
 * Draws the numbers for two exercises on divisors, builds their statements and compares typed
 * answers with keys worked out when the exercise is generated. Each generate stores the drawn
 * values and their divisors in members, and the check and the correction both work from these, so
 * they cannot disagree about the key. A check leaves the cycle running until everything is right,
 * while a correction fills the boxes and ends it at once.
 */
#include "level1/divisor_lists.h"

#include <algorithm>

#include "common/text.h"
#include "level1/numbers.h"

namespace level1 {

using stage::EventType;

namespace {

// Exactly one of the two marks is visible after a check; generate hides both, so a new exercise
// starts without a verdict.
void showMarks(Sheet& sheet, int box, bool right) {
    sheet.show("certo04" + std::to_string(box), right);
    sheet.show("errado04" + std::to_string(box), !right);
}

}  // namespace

// Sorting both lists makes the typed order irrelevant. Against the key "1,2,3,6", the answer
// "6,3,2,1" gives 1, but "1,2,2,6" gives 0 although it has as many entries.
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
    // A prime has one divisor below itself and is drawn again: 13 leaves 2 - 1 = 1, while 12
    // leaves 6 - 1 = 5 and is kept.
    do v = random.number(12, 400);
    while (divisorsOf(v).size() - 1 <= 1);  // the divisors smaller than v
    return v;
}

WalkPair drawWalkPair(common::Random& random) {
    WalkPair p;
    do {
        p.a = random.number(16, 60);
        // The range of b starts from a, so a must be drawn first, and b is the larger number by at
        // least 10. The pair 16 and 26 shares only 1 and 2 and is rejected; 24 and 36 share 1, 2,
        // 3, 4, 6 and 12.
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

// ---- Exercise 4 ------------------------------------------------------------

void Exercise04::wire() {
    sheet_.wireBoxes(boxes_);
    sheet_.get("btver4").on(EventType::Click, [this](stage::Event&) { btver4_F(); }, "btver4_F");
    sheet_.get("btcor4").on(EventType::Click, [this](stage::Event&) { btcor4_F(); }, "btcor4_F");
}

void Exercise04::generate() {
    sheet_.show("certo041", false);
    sheet_.show("errado041", false);
    sheet_.resetBoxes(boxes_);
    cycle_.reset();
    varDV_ = drawDivisorListNumber(sheet_.services().random);
    sheet_.difficulty(varDV_ > 100);
    divisoresT_ = joinNumbers(divisorsOf(varDV_));
    sheet_.setText("enunciadoTXT", divisorListStatement(varDV_));
}

void Exercise04::btver4_F() {
    cycle_.countCheck();
    bool right = verificaStringsDiv(sheet_.textOf("txt04"), divisoresT_) == 1;
    showMarks(sheet_, 1, right);
    sheet_.report(right);
    if (right) cycle_.end();
}

void Exercise04::btcor4_F() {
    sheet_.correctBoxes(boxes_, {divisoresT_});
    cycle_.end();
}

// ---- Exercise 5 ------------------------------------------------------------

void Exercise05::wire() {
    sheet_.wireBoxes(boxes_);
    sheet_.get("btver5").on(EventType::Click, [this](stage::Event&) { btver5_F(); }, "btver5_F");
    sheet_.get("btcor5").on(EventType::Click, [this](stage::Event&) { btcor5_F(); }, "btcor5_F");
}

void Exercise05::generate() {
    sheet_.difficulty(true);
    for (int box = 1; box <= 4; ++box) {
        sheet_.show("certo04" + std::to_string(box), false);
        sheet_.show("errado04" + std::to_string(box), false);
    }
    sheet_.resetBoxes(boxes_);
    cycle_.reset();

    auto [a, b] = drawWalkPair(sheet_.services().random);
    varDV1_ = a;
    varDV2_ = b;
    divisoresT1_ = divisorsOf(a);
    divisoresT2_ = divisorsOf(b);
    divisoresC_ = commonDivisors(a, b);
    // Taking the last entry relies on the common divisors being in ascending order, and on the
    // draw, which guarantees at least three of them.
    maiorTTC_ = divisoresC_.back();

    std::string as = std::to_string(a), bs = std::to_string(b);
    sheet_.setText("proRtxt", workHeading(a, b));
    sheet_.setText("proRtxt1", as);
    sheet_.setText("proRtxt2", bs);
    sheet_.setText("proRtxt3", commonDivisorsLabel(a, b));
    sheet_.setText("enunciadoTXT", walkStory(a, b));
}

// The order has to match the boxes from answerBoxesOf(5), since the check and the correction pair
// keys with boxes by position.
std::vector<std::string> Exercise05::answers() const {
    return {joinNumbers(divisoresT1_), joinNumbers(divisoresT2_), joinNumbers(divisoresC_),
            std::to_string(maiorTTC_)};
}

void Exercise05::btver5_F() {
    cycle_.countCheck();
    auto key = answers();
    bool all = true;
    for (int box = 1; box <= 4; ++box) {
        const std::string& typed = sheet_.textOf(boxes_[std::size_t(box - 1)].box);
        // The first three boxes hold lists and are compared entry by entry; the fourth holds a
        // single number and is compared by value.
        bool right = box < 4 ? verificaStringsDiv(typed, key[std::size_t(box - 1)]) == 1
                             : common::readInt(typed) == maiorTTC_;
        showMarks(sheet_, box, right);
        // The marks are set before the results are combined, so a wrong box does not stop the
        // later ones from getting theirs.
        all = all && right;
    }
    sheet_.report(all);
    if (all) cycle_.end();
}

void Exercise05::btcor5_F() {
    sheet_.correctBoxes(boxes_, answers());
    cycle_.end();
}

}  // namespace level1
