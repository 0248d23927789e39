// Exercise 3's rules: the five riddles of the year Pipo's
// great-great-grandmother was born, and the one an exercise shows.
#pragma once

#include <array>
#include <string>

#include "common/random.h"

namespace level1 {

struct Riddle {
    const char* statement;
    int answer;
};

/// The five riddles. Each statement names its century and its years too
/// (the nineteenth century runs from 1801 to 1900), since many pupils read
/// a century as 1800 to 1899, where 1800 would also meet some facts; each
/// answer is the only year of the stated years that meets the facts.
const std::array<Riddle, 5>& birthYearRiddles();
/// The riddle one exercise shows (0 to 4).
int drawRiddle(common::Random& random);

/// The year the check wants typed and the correction writes.
std::string riddleAnswer(int riddle);

}  // namespace level1
