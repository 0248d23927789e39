/*
 * Picks the judging page's list of texts and looks for an exact match, so an added space or
 * another separator fails.
 */
#include "lessons/accepted_answers.h"

#include <algorithm>
#include <array>
#include <span>

namespace lessons {

namespace {

constexpr std::array<std::string_view, 1> divisorsOf12{"1,2,3,4,6,12"};
// Each order is listed because nothing sorts the typed text.
constexpr std::array<std::string_view, 6> divisorsOf8AboveOne{"2,4,8", "2,8,4", "4,2,8", "4,8,2", "8,4,2", "8,2,4"};
constexpr std::array<std::string_view, 1> greatestCommonDivisorOf15And20{"5"};

// The spans view static arrays, so they stay valid after the return.
std::span<const std::string_view> acceptedOn(int judgingPage) {
    switch (judgingPage) {
        case 39: return divisorsOf12;
        case 48: return divisorsOf8AboveOne;
        case 51: return greatestCommonDivisorOf15And20;
        default: return {};
    }
}

}  // namespace

bool isAccepted(int judgingPage, std::string_view typed) {
    auto accepted = acceptedOn(judgingPage);
    return std::find(accepted.begin(), accepted.end(), typed) != accepted.end();
}

}  // namespace lessons
