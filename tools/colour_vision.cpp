/*
 * Each function unpacks a 0xRRGGBB colour into linear RGB first, since both the deficiency
 * matrices and the luminance weights hold only for linear light. simulate then multiplies by a
 * matrix and packs the result again, while distance goes on through XYZ to L*a*b*. Nothing is kept
 * between calls.
 */
#include "tools/colour_vision.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0.
const Matrix protanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                         {-0.003882, -0.048116, 1.051998}}};
const Matrix deuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                           {-0.011820, 0.042940, 0.968881}}};
const Matrix tritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                         {0.004733, 0.691367, 0.303900}}};

// Channels 0 to 10 take the straight part of the sRGB curve (10 / 255 is about 0.039), higher ones
// the power part.
double toLinear(int channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int toSrgb(double linear) {
    // The matrices can leave the range: pure red under tritanopia gives 1.255528 for red and
    // -0.078411 for green. Unclamped, such values would spill into the neighbouring channels when
    // simulate packs them.
    linear = std::clamp(linear, 0.0, 1.0);
    double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return int(std::lround(c * 255));
}

std::array<double, 3> linearOf(std::uint32_t rgb) {
    return {toLinear(int(rgb >> 16 & 0xFF)), toLinear(int(rgb >> 8 & 0xFF)), toLinear(int(rgb & 0xFF))};
}

std::array<double, 3> labOf(std::uint32_t rgb) {
    auto [r, g, b] = linearOf(rgb);
    // sRGB (D65) to XYZ, relative to the white point.
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    double fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

}  // namespace

const char* nameOf(Deficiency d) {
    // Indexed by the enumerator's value, so the order must follow Deficiency.
    static const char* const names[] = {"protanopia", "deuteranopia", "tritanopia"};
    return names[std::size_t(d)];
}

std::uint32_t simulate(std::uint32_t rgb, Deficiency d) {
    const Matrix& m = d == Deficiency::Protanopia ? protanopia : d == Deficiency::Deuteranopia ? deuteranopia : tritanopia;
    auto in = linearOf(rgb);
    std::uint32_t out = 0;
    for (const auto& row : m) out = out << 8 | std::uint32_t(toSrgb(row[0] * in[0] + row[1] * in[1] + row[2] * in[2]));
    return out;
}

double distance(std::uint32_t a, std::uint32_t b) {
    auto p = labOf(a), q = labOf(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

double luminance(std::uint32_t rgb) {
    auto [r, g, b] = linearOf(rgb);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

double contrastRatio(std::uint32_t a, std::uint32_t b) {
    double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21. Taking max and
    // min makes the argument order irrelevant.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tools
