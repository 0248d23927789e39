// One exercise of a printed sheet: drawn by the app's own generator from a
// stream of its own, then put on paper as a form to fill in by hand, and in
// the answer key with its answer and, where the app has one, its worked
// answer in the app's words.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/random.h"
#include "paper/canvas.h"
#include "paper/sheet_layout.h"

namespace paper {

/// Draws from `top`, `width` wide, and returns its bottom. It holds what
/// it draws (it runs after the code that made it has returned), and the
/// layout by reference.
using Part = std::function<double(Canvas& canvas, double top, double width)>;

struct PaperExercise {
    std::string statement;  ///< what the pupil reads first: the app's own statement
    Part form;              ///< what the pupil fills in
    Part key;               ///< the answer and the worked answer
    std::string answer;     ///< the final answer alone, one short line, for the compact key
};

/// The exercises whose working a pupil writes down (a riddle, lists of
/// divisors, the diagrams, the odd multiple): --working gives them a box.
bool helpsWorking(int number);

/// Exercise `number` (1 to 11) drawn from the stream of `seed` (a seed of
/// exerciseSeed, paper/seeds.h); an empty exercise for another number.
PaperExercise drawExercise(int number, std::uint64_t seed, const SheetLayout& layout);

// The exercises, each in the unit named after its screen twin.
PaperExercise relationRows(common::Random& random, const SheetLayout& layout);      // 1
PaperExercise wormNumber(common::Random& random, const SheetLayout& layout);        // 2
PaperExercise birthYear(common::Random& random, const SheetLayout& layout);         // 3
PaperExercise divisorList(common::Random& random, const SheetLayout& layout);       // 4
PaperExercise walkGroups(common::Random& random, const SheetLayout& layout);        // 5
PaperExercise goalGame(common::Random& random, const SheetLayout& layout);          // 6
PaperExercise divisorLabels(common::Random& random, const SheetLayout& layout);     // 7
PaperExercise diagram(common::Random& random, const SheetLayout& layout, int kind);  // 8, 9
PaperExercise colourTape(common::Random& random, const SheetLayout& layout);        // 10
PaperExercise oddMultiple(common::Random& random, const SheetLayout& layout);       // 11

}  // namespace paper
