// The pen toggle `ativaLapis` and where it and the pen layer stand: the
// toggle at the top of the screen over the lessons, at the bottom over the
// two levels; the colour pack at the top-left in all three.
// A press on the toggle shows the pen layer or hides it again.
#pragma once

#include "common/peers.h"
#include "stage/clip.h"

namespace pen {

/// The positions of the toggle, the colour pack and the layer in the shell.
namespace places {
inline constexpr double penToggleX = 996.75;
inline constexpr double penToggleTop = 27.25;
inline constexpr double penToggleBottom = 575;
// The colour pack, in the layer's coordinates: at the top-left of the
// screen in every activity (stage x 10 to 302, y 16 to 64), over the small
// title and nothing that takes a press. Beside the toggle it covered the
// lessons' top buttons and the bottom row of the levels' keypads.
inline constexpr double packX = 965;
inline constexpr double packY = -223;
inline constexpr double penLayerX = -655;
inline constexpr double penLayerY = 263;
}  // namespace places

class PenToggle : public common::PenPort {
public:
    void wire(stage::Clip& root) override;
    void showToggle(bool atBottom) override;
    void hide() override;

    /// A press on the toggle: the pen layer shown or hidden.
    void f_ativaLapis();

private:
    stage::Node& toggle() { return root_->get<stage::Node>("ativaLapis"); }
    stage::Clip& layer() { return root_->get<stage::Clip>("lapis"); }
    stage::Node& pack() { return layer().get<stage::Node>("packColorsLapis"); }

    stage::Clip* root_ = nullptr;
};

}  // namespace pen
