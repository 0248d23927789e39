// The blocks a printed document is made of: the headers of a sheet and of
// the key, an exercise with its number, statement and form, and an
// exercise's entry in the key.
#pragma once

#include <string>
#include <vector>

#include "paper/block.h"
#include "paper/exercise.h"

namespace paper {

/// The title with the app's logo beside it (the tiles of `logo`, when
/// given), and lines for the pupil's name, number, class and the date.
Block sheetHeader(Tools tools, double width, const std::string& title, const stage::ClassDef* logo);
/// The short header of a sheet's later pages: small lines for the pupil's
/// name, number and class, so that a page gone astray finds its owner.
Block sheetPageHeader(Tools tools, double width);
/// "Soluções" over the title and what the key covers.
Block keyHeader(Tools tools, double width, const std::string& title, const std::string& covers);

/// The heading of a key's later pages: which sheet they belong to.
Block keyPageHeader(Tools tools, double width, const std::string& covers);

/// Exercise `number`: its number in a badge, its statement and its form,
/// and with `working` a box for the working where it helps (helpsWorking).
Block exerciseBlock(Tools tools, double width, int number, const PaperExercise& exercise, bool working = false);
/// Its answer in the key, under `heading` (a sheet's name) when one is given.
Block keyBlock(Tools tools, double width, int number, const PaperExercise& exercise,
               const std::string& heading = "");

/// A sheet's final answers alone, under its name: one short line each,
/// "3. 1899", for the compact key.
Block compactKeyBlock(Tools tools, double width, const std::string& heading, const std::vector<int>& numbers,
                      const std::vector<PaperExercise>& exercises);

}  // namespace paper
