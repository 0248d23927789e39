// Exercise 1: six rows of two numbers; the pupil chooses the relation of
// each pair in a combo box (divisor of, multiple of, divisible by).
#pragma once

#include <string>

#include "level1/rules/relation_rows.h"
#include "level1/sheet.h"

namespace level1 {

class Exercise01 : public Exercise {
public:
    explicit Exercise01(Sheet& sheet) : sheet_(sheet), cycle_(sheet, "btver", "btcor") {}

    void wire() override;
    void generate() override;  // six new pairs with their worked lines; the choices cleared
    void btver_F();
    void btcor_F();
    int attempts() const { return cycle_.attempts(); }

private:
    static std::string name(const char* prefix, int k) { return prefix + std::to_string(k); }
    int leftOf(int row);
    int rightOf(int row);

    Sheet& sheet_;
    CheckCycle cycle_;
};

}  // namespace level1
