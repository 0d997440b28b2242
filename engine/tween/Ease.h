#pragma once
// Easing curves by name. Every curve maps 0 to 0 and 1 to exactly 1 (out-expo included), so a
// finished tween always lands on its end value.
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    OutQuad,  // the default of every tween
    OutCubic,
    OutQuint,
    OutExpo,
    OutCirc,
    OutBack,
    InBack,
    InCirc,
    InOutCirc,
    InOutQuart,
    InOutElastic,
    OutElastic,
    OutSine,
};

constexpr Ease kDefaultEase = Ease::OutQuad;
// The overshoot of the back eases.
constexpr float kBackOvershoot = 1.70158f;

// t in [0, 1]; values outside are clamped.
float Evaluate(Ease ease, float t);

// "linear", "out-cubic", "OutCubic", "outCubic" ... (case, dashes and underscores ignored).
bool EaseFromName(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

}  // namespace engine
