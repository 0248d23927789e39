/*
 * Holds the answer key as a fixed table and serves it by question number. Three small builders,
 * one per kind of answer, fill the fields their kind uses and leave the others at their defaults;
 * makeKey lists the rows and then sets the few exceptions. The table is built once, on the first
 * call of question, and is shared read-only from then on.
 */
#include "level3/answer_key.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace level3 {

namespace {

enum class Again { Clears, Keeps };

// The panel's text is separate from the accepted ones because a question may accept several:
// question 21 takes two lists, and its panel writes the second.
Question typed(int n, std::string button, std::vector<std::string> accepted, std::string panel, Again again) {
    Question q;
    q.number = n;
    q.kind = Kind::Typed;
    q.validateButton = std::move(button);
    q.accepted = std::move(accepted);
    q.panelWrites = std::move(panel);
    q.againClears = again == Again::Clears;
    return q;
}

// The right option counts from 1: question 11 has four options and the second is right.
Question tick(int n, std::string button, int options, int right) {
    Question q;
    q.number = n;
    q.kind = Kind::Tick;
    q.validateButton = std::move(button);
    q.options = options;
    q.rightOption = right;
    return q;
}

// Right places count from 1 in the list of names, so {1, 3, 4} in question 19 means boxS11, boxS31
// and boxS41. Reordering the names would change the answer.
Question boxes(int n, std::string button, std::vector<std::string> names, std::vector<int> right, int limit) {
    Question q;
    q.number = n;
    q.kind = Kind::Boxes;
    q.validateButton = std::move(button);
    q.boxes = std::move(names);
    q.rightBoxes = std::move(right);
    q.markLimit = limit;
    return q;
}

// Both lists are filled during static initialisation, so the first call of question must not come
// from another file's static initialiser, which may run before them.
const std::vector<std::string> fiveBoxes = {"boxS1", "boxS2", "boxS3", "boxS4", "boxS5"};
const std::vector<std::string> sevenBoxes = {"boxS11", "boxS21", "boxS31", "boxS41", "boxS51", "boxS61", "boxS71"};

std::array<Question, questionCount> makeKey() {
    // Rows must stay in question order, as the lookup goes by position and never reads the number
    // field. A row too few would leave an empty question at the end.
    std::array<Question, questionCount> key = {
        typed(1, "validar", {"72;75"}, "72;75", Again::Clears),
        tick(2, "validar0", 2, 2),
        typed(3, "validar00", {"6"}, "6", Again::Clears),
        typed(4, "validar004", {"84"}, "84", Again::Clears),
        tick(5, "validar05", 2, 2),
        typed(6, "validar06", {"8010"}, "8010", Again::Keeps),
        typed(7, "validar07", {"1;2;5;10"}, "1;2;5;10", Again::Keeps),
        typed(8, "validar08", {"7415"}, "7415", Again::Keeps),
        typed(9, "validar0009", {"97"}, "97", Again::Clears),
        typed(10, "validar010", {"48"}, "48", Again::Clears),
        tick(11, "validar011a", 4, 2),
        tick(12, "validar012", 4, 4),
        typed(13, "validar013", {"15"}, "15", Again::Clears),
        typed(14, "validar014", {"8"}, "8", Again::Clears),
        typed(15, "validar015", {"60"}, "60", Again::Clears),
        typed(16, "validar016", {"15"}, "15", Again::Clears),
        boxes(17, "validar017", fiveBoxes, {4}, 1),
        boxes(18, "validar018", fiveBoxes, {1}, 1),
        boxes(19, "validar019", sevenBoxes, {1, 3, 4}, 12),
        typed(20, "validar020", {"72"}, "72", Again::Clears),
        typed(21, "validar021", {"72;25;12", "27;25;12"}, "27;25;12", Again::Keeps),
        tick(22, "validar022", 4, 3),
        tick(23, "validar023", 3, 1),
        tick(24, "validar024", 3, 3),
        typed(25, "validar025", {"2;5;10;20", "4;5;10;20"}, "2;5;10;20", Again::Keeps),
        typed(26, "validar026", {"78"}, "78", Again::Keeps),
        typed(27, "validar027", {"54"}, "54", Again::Keeps),
        tick(28, "validar028", 4, 4),
        tick(29, "validar029", 4, 2),
        typed(30, "validar030", {"245"}, "245", Again::Keeps),
    };
    // Here the index is direct, so 2 is question 3; the next line starts from question numbers and
    // subtracts 1.
    key[2].keypadStaysOpenWhenRight = true;
    for (int n : {3, 4, 9}) key[std::size_t(n - 1)].statementIgnoresPointer = true;
    return key;
}

}  // namespace

// One accepted text with a semicolon is enough: "72;75" makes question 1 a list, while "6" does
// not make question 3 one. Tick and box questions never count as lists.
bool Question::answersWithList() const {
    return kind == Kind::Typed && std::any_of(accepted.begin(), accepted.end(), [](const std::string& text) {
               return text.find(';') != std::string::npos;
           });
}

// The reference stays valid until the program ends. Numbers such as 0 or 31 throw instead of
// reading outside the table.
const Question& question(int n) {
    static const std::array<Question, questionCount> key = makeKey();
    if (n < 1 || n > questionCount) throw std::out_of_range("no question " + std::to_string(n));
    return key[std::size_t(n - 1)];
}

// Frame 3 gives question 1 and frame 32 gives question 30; frame 33 gives 0. Callers must test for
// 0 before calling question, which throws on it.
int questionOnFrame(int frame) {
    int n = frame - 2;
    return n >= 1 && n <= questionCount ? n : 0;
}

}  // namespace level3
