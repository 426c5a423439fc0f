#pragma once
// A colour that changes along 0..1: colour keys and alpha keys, blended linearly between keys
// (line colours along a line, particle colours over their life).
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
};

class Gradient {
public:
    // Opaque white throughout.
    Gradient();
    // From `start` at 0 to `end` at 1, colour and alpha alike.
    static Gradient TwoColor(const Color& start, const Color& end);

    // Keys are sorted by time; times are clamped to 0..1. An empty list means white (or opaque).
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    // The colour at t (clamped to 0..1): the first key's before it, the last key's after.
    Color Evaluate(float t) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
