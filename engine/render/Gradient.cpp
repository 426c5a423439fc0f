/*
 * Colour and alpha live in two separate key lists that are searched and blended by the same
 * routine. SetKeys does the clamping and sorting that Sample depends on, so Evaluate can walk each
 * list once from the front.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25, a quarter of the way to
            // the later key.
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
        }
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient() : colorKeys_{{Color::white(), 0.0f}}, alphaKeys_{{1.0f, 0.0f}} {}

Gradient Gradient::TwoColor(const Color& start, const Color& end) {
    Gradient g;
    g.SetKeys({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
    return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    for (auto& k : colorKeys) k.time = Mathf::Clamp01(k.time);
    for (auto& k : alphaKeys) k.time = Mathf::Clamp01(k.time);
    // The sort must be stable: two keys at one time make a hard step, the first ending one blend
    // and the second starting the next.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    Color c = Sample(colorKeys_, t, Color::white(), [](const GradientColorKey& k) { return k.color; });
    // Replaces the alpha blended from the colour keys.
    c.a = Sample(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace engine
