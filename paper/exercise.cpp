/*
 * Turns an exercise number and a seed into a statement, form and key by handing a freshly seeded
 * generator to that exercise's builder.
 */
#include "paper/exercise.h"

namespace paper {

bool helpsWorking(int number) {
    switch (number) {
        case 3: case 4: case 5: case 8: case 9: case 11: return true;
        default: return false;
    }
}

PaperExercise drawExercise(int number, std::uint64_t seed, const SheetLayout& layout) {
    common::Random random(seed);
    switch (number) {
        case 1: return relationRows(random, layout);
        case 2: return wormNumber(random, layout);
        case 3: return birthYear(random, layout);
        case 4: return divisorList(random, layout);
        case 5: return walkGroups(random, layout);
        case 6: return goalGame(random, layout);
        case 7: return divisorLabels(random, layout);
        case 8:
        // The number goes along as the diagram's kind, since one builder serves both.
        case 9: return diagram(random, layout, number);
        case 10: return colourTape(random, layout);
        case 11: return oddMultiple(random, layout);
        // Form and key are then empty functions, and calling one throws std::bad_function_call.
        default: return {};
    }
}

}  // namespace paper
