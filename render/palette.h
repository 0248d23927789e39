// The colours everything drawn natively shares (boxes, lists, swatches),
// kept in one place so the art and the code agree.
#pragma once

#include <cstdint>

namespace render::palette {

inline constexpr std::uint32_t ink = 0x1F2A44;        ///< text and outlines
inline constexpr std::uint32_t primary = 0x2F6FDE;    ///< focus, selection
inline constexpr std::uint32_t light = 0xF4F7FB;      ///< the stage background
inline constexpr std::uint32_t paper = 0xFFFFFF;      ///< inside boxes and lists
inline constexpr std::uint32_t border = 0x7A8AA0;     ///< box borders
inline constexpr std::uint32_t highlight = 0xFFD54A;  ///< the row or swatch under the pointer
inline constexpr std::uint32_t selection = 0xDCE7FA;  ///< the selected row of a list
inline constexpr std::uint32_t muted = 0xA9B4C4;      ///< disabled text and outlines
inline constexpr std::uint32_t track = 0xE3E8EF;      ///< scrollbar track
inline constexpr std::uint32_t focusRing = 0x1A3FA8;  ///< the keyboard's focus ring, inside white edges

}  // namespace render::palette
