/*
 * Converts colours between RGB, HSV and bytes and blends them. Float results may leave [0, 1]
 * unless clamping is asked for, while byte results are rounded.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

std::uint8_t toByte(float channel) {
    // NaN counts as 0.
    const float clamped = channel > 0.0f ? Mathf::Clamp01(channel) : 0.0f;
    // A channel of 0.5 gives 127.5 and ends as 128.
    return static_cast<std::uint8_t>(Mathf::Round(clamped * 255.0f));
}

}  // namespace

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Hue 0.25 with s = v = 1 gives scaled 1.5, so sector 1 and f 0.5, and the colour (0.5, 1, 0).
Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color c{v, v, v, 1.0f};
    if (s != 0.0f) {
        // Six sectors of the hue circle; in each one channel is v, one v(1 - s), one ramps between.
        const float scaled = (h - std::floor(h)) * 6.0f;
        // For a tiny negative hue the wrapped value can round up to 1 and scaled to 6; the clamp
        // keeps it in the last sector, which ends at red.
        const int sector = Mathf::Clamp(Mathf::FloorToInt(scaled), 0, 5);
        const float f = scaled - static_cast<float>(sector);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0: c = {v, t, p}; break;
            case 1: c = {q, v, p}; break;
            case 2: c = {p, v, t}; break;
            case 3: c = {p, q, v}; break;
            case 4: c = {t, p, v}; break;
            default: c = {v, p, q}; break;
        }
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float maxC = rgb.maxColorComponent();
    const float minC = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue, and the divisions below need a delta above 0.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    // The largest channel picks the sector range. For (1, 0, 0.5) the sector is -0.5, so h starts
    // near -0.083 and wraps to about 0.917.
    if (maxC == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (maxC == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = sector / 6.0f;
    if (h < 0.0f) h += 1.0f;
    // Adding 1 to a tiny negative hue can round to exactly 1, which must become 0.
    if (h >= 1.0f) h -= 1.0f;
}

Color32::Color32(const Color& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
    t = Mathf::Clamp01(t);
    // The bytes are promoted to int, so the difference may be negative: from 200 to 100 at t =
    // 0.25 gives 175.
    const auto mix = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(Mathf::Round(from + (to - from) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace engine
