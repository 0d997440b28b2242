/*
 * Turns a tween's progress into an eased value and converts between curves and their text names.
 * Evaluate settles both ends before it picks a formula, so a formula need not hit 0 or 1 exactly
 * by itself. Both name lookups walk the one table kNames, and EaseFromName reduces both spellings
 * with Squash before comparing them. Nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

struct Named {
    Ease ease;
    const char* name;
};
constexpr Named kNames[] = {
    {Ease::Linear, "linear"},      {Ease::OutQuad, "out-quad"},     {Ease::OutCubic, "out-cubic"},
    {Ease::OutQuint, "out-quint"}, {Ease::OutExpo, "out-expo"},     {Ease::OutCirc, "out-circ"},
    {Ease::OutBack, "out-back"},   {Ease::InBack, "in-back"},       {Ease::InCirc, "in-circ"},
    {Ease::InOutCirc, "in-out-circ"},
    {Ease::InOutQuart, "in-out-quart"}, {Ease::InOutElastic, "in-out-elastic"},
    {Ease::OutElastic, "out-elastic"},     {Ease::OutSine, "out-sine"},
};

// The cast matters because std::tolower is undefined for negative char values. "In_Out Circ"
// becomes "inoutcirc".
std::string Squash(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '-' && c != '_' && c != ' ') out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return out;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutQuint: {
            float u = t - 1;
            return u * u * u * u * u + 1;
        }
        // At t = 1 this would give 1 - 2^-10, about 0.999; the early return above supplies the
        // exact 1.
        case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        // At t = 0.5, u is -0.5 and the result is about 1.088: past the end, before it comes back.
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case Ease::InBack: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
        case Ease::InOutCirc: {
            float u = t * 2;
            if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
            u -= 2;
            return 0.5f * (std::sqrt(std::max(0.f, 1 - u * u)) + 1);
        }
        case Ease::InOutQuart: {
            float u = t * 2;
            if (u < 1) return 0.5f * u * u * u * u;
            u -= 2;
            return -0.5f * (u * u * u * u - 2);
        }
        // The shift s is a quarter period, so at the midpoint u = 0 the sine is -1 and both halves
        // give 0.5, which joins them without a step.
        case Ease::InOutElastic: {
            // Amplitude 1, period 0.45 of the whole move.
            const float p = 0.45f, s = p / 4;
            float u = t * 2 - 1;
            if (u < 0) return -0.5f * std::pow(2.f, 10 * u) * std::sin((u - s) * (2 * kPi) / p);
            return std::pow(2.f, -10 * u) * std::sin((u - s) * (2 * kPi) / p) * 0.5f + 1;
        }
        case Ease::OutElastic: {
            // Amplitude 1, period 0.3: overshoots and settles.
            const float p = 0.3f, s = p / 4;
            return std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
        }
        case Ease::OutSine: return std::sin(t * kPi / 2);
    }
    return t;
}

// On false, out keeps its old value, so a caller can preset a default.
bool EaseFromName(std::string_view name, Ease& out) {
    std::string key = Squash(name);
    for (const Named& n : kNames)
        if (Squash(n.name) == key) {
            out = n.ease;
            return true;
        }
    return false;
}

const char* EaseName(Ease ease) {
    for (const Named& n : kNames)
        if (n.ease == ease) return n.name;
    return "out-quad";
}

}  // namespace engine
