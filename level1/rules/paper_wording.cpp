/*
 * Words the exercises for a printed sheet. Most statements are written out here, while
 * wormsOnPaper edits the screen's text and tapeOnPaper adds an instruction to the question it is
 * given.
 */
#include "level1/rules/paper_wording.h"

namespace level1 {

std::string relationsOnPaper() {
    return "Em cada linha, rodeia a relação certa entre os dois números. "
           "Numa linha podem estar certas duas relações: rodeia as duas.";
}

std::string wormsOnPaper(int variant, const Digits& digits) {
    std::string statement = wormStatement(variant, digits);
    // The screen's pupil drags the worms into a row; on paper the pupil
    // writes their digits in the four boxes.
    static const std::string dragged = "Arruma-as em fila e forma o ";
    // The phrase must match wormStatement's text exactly; if that wording changes, nothing is
    // found and the sheet keeps the instruction to drag. The rest of the sentence, from MAIOR or
    // MENOR on, is kept.
    auto at = statement.find(dragged);
    if (at != std::string::npos)
        statement.replace(at, dragged.size(), "Usa cada algarismo uma vez e escreve nos quadrados, um algarismo em cada, o ");
    return statement;
}

std::string divisorListOnPaper(int v) {
    return "Escreve todos os divisores de " + std::to_string(v) + ", separados por vírgulas.";
}

std::string goalOnPaper(int n) {
    return "Rodeia o número que é múltiplo de " + std::to_string(n) + ".";
}

std::string labelsOnPaper(int v) {
    return "Assinala com X todas as etiquetas que apresentam um número que é divisor de " + std::to_string(v) + ".";
}

std::string tapeOnPaper(const std::string& question) { return question + " Rodeia a cor certa."; }

}  // namespace level1
