// The look of the printed sheets: sizes in points (1/72 inch, the unit of a
// PDF page), the type sizes and the inks. The inks are the app's own, with
// the muted one darkened so that it stays legible from a school printer.
#pragma once

#include <cstdint>

#include "render/palette.h"
#include "stage/definitions.h"

namespace paper {

constexpr double mm(double millimetres) { return millimetres * 72.0 / 25.4; }

namespace ink {
inline constexpr std::uint32_t text = render::palette::ink;
inline constexpr std::uint32_t accent = render::palette::primary;
inline constexpr std::uint32_t muted = 0x56657C;     ///< labels, footers
inline constexpr std::uint32_t rule = 0x8C99AD;      ///< lines and boxes to write in
inline constexpr std::uint32_t wash = 0xEEF3FC;      ///< a light ground behind numbers
inline constexpr std::uint32_t white = 0xFFFFFF;
}  // namespace ink

namespace size {
inline constexpr double title = 17;
inline constexpr double statement = 11.5;
inline constexpr double number = 14;   ///< the numbers a pupil works on
inline constexpr double label = 10;    ///< captions and hints
inline constexpr double small = 8.5;   ///< footers, the tape's positions
inline constexpr double key = 10;      ///< the answer key
}  // namespace size

/// A row or box written in by hand is at least this tall.
inline constexpr double handRow = mm(10);

/// A text style of the app's font.
inline stage::TextStyle style(double points, bool bold = false, std::uint32_t colour = ink::text,
                              stage::Align align = stage::Align::Left) {
    stage::TextStyle s;
    s.size = points;
    s.bold = bold;
    s.color = colour;
    s.align = align;
    return s;
}

}  // namespace paper
