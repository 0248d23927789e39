/*
 * Words the score for the pupil, choosing singular or plural for each number on its own: 1 answer
 * with 0 right gives "1 resposta, 0 certas".
 */
#include "shell/score_texts.h"

namespace shell {

namespace {

std::string counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

std::string countText(int right, int answers) { return std::to_string(right) + " / " + std::to_string(answers); }

std::string visitSummary(int answers, int right) {
    if (answers <= 0) return {};
    // The effort is praised whatever the count.
    return "Desta vez: " + counted(answers, "resposta", "respostas") + ", " + counted(right, "certa", "certas") +
           ". Bom trabalho!";
}

}  // namespace shell
