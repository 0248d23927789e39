// Colour arithmetic for the checks of what the app shows: how the three
// common colour-vision deficiencies see a colour (Machado, Oliveira and
// Fernandes 2009, full severity, applied in linear RGB), how far apart two
// colours look (CIE76 distance in L*a*b*), and the contrast ratio of two
// colours as the web's accessibility guidelines define it.
#pragma once

#include <array>
#include <cstdint>

namespace tools {

enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Deficiency, 3> deficiencies{Deficiency::Protanopia, Deficiency::Deuteranopia,
                                                        Deficiency::Tritanopia};
const char* nameOf(Deficiency d);

/// The colour (0xRRGGBB) as a person with the deficiency sees it.
std::uint32_t simulate(std::uint32_t rgb, Deficiency d);

/// How far apart two colours look: the CIE76 distance (ΔE*ab).
double distance(std::uint32_t a, std::uint32_t b);
/// Two colours closer than this are treated as looking the same: small
/// squares side by side are taken for one another well above the 2 or 3
/// that a trained eye tells apart on large patches.
inline constexpr double confusable = 15;

/// The relative luminance of a colour, from 0 (black) to 1 (white).
double luminance(std::uint32_t rgb);
/// The contrast ratio of two colours, from 1 to 21.
double contrastRatio(std::uint32_t a, std::uint32_t b);

}  // namespace tools
