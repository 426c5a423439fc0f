/*
 * Draws the game's icons and pictures in code, pixel by pixel, instead of loading image files.
 * Most shapes are signed distances in pixels, negative inside: std::min joins shapes, std::max
 * intersects them, and Coverage turns the result into opacity. Paint runs a colour function over
 * the pixels of a new texture and wraps it as a sprite. The functions outside the unnamed
 * namespace keep their sprites in function-local statics, drawn together on the first call and
 * returned by reference, so that call carries the whole cost. Where an enumerator picks the sprite
 * it is the array index, so array order must follow the header's enumerations.
 */
#include "game/ui/GamePictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture2D.h"

namespace orvanta {
namespace {

using engine::Color;

// Gives shapes a soft edge one pixel wide: a distance of -0.5 or less is fully covered, 0 is half
// covered, 0.5 or more is empty.
float Coverage(float signedDistance) { return engine::Mathf::Clamp01(0.5f - signedDistance); }

// The distance is unsigned, so callers subtract half the stroke width to get a solid line.
// Clamping t to the ends gives the stroke round caps. The two ends must differ, or the division is
// 0 by 0.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = engine::Mathf::Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The clamp is relied on: callers pass weights above 1 or below 0 and expect plain b or plain a.
Color Mix(const Color& a, const Color& b, float t) {
    const float k = engine::Mathf::Clamp01(t);
    return a * (1.0f - k) + b * k;
}

// Paints every pixel (x, y from the lower left, in pixels) with the colour the function gives.
engine::Sprite Paint(int width, int height, const std::function<Color(float x, float y)>& colour) {
    // Colours are sampled at pixel centres, hence the added 0.5: the first pixel is asked for at
    // (0.5, 0.5).
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture->SetPixel(x, y, colour(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    texture->setFilterMode(engine::FilterMode::Bilinear);
    // Clamping keeps bilinear filtering from blending one border of the picture with the opposite
    // one.
    texture->setWrapMode(engine::WrapMode::Clamp);
    texture->Apply();
    return engine::Sprite::FromTexture(texture);
}

// A white shape from its signed distance (pixels, negative inside) on a 64-pixel square.
engine::Sprite Icon(const std::function<float(float x, float y)>& distance) {
    // Uncovered pixels are white too, only with zero alpha, so filtering along an edge does not
    // mix in a darker colour.
    return Paint(64, 64, [&](float x, float y) { return Color(1.0f, 1.0f, 1.0f, Coverage(distance(x, y))); });
}

// The outline of an ellipse, `half` pixels to each side. The normalised distance is scaled by the
// smaller radius, which is exact for circles only. With radii 27 and 15 and half 2.5, the stroke
// reaches 2.5 pixels from the curve at the top but 4.5 at the sides.
float Ring(float x, float y, float cx, float cy, float rx, float ry, float half) {
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    return std::fabs(std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry) - half;
}

float Disc(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

engine::Sprite MakeStateIcon(FlightStateIcon state) {
    switch (state) {
        case FlightStateIcon::Orbit:
            return Icon([](float x, float y) {
                // A planet in the middle, a flattened orbit round it and a craft near the orbit's
                // right end.
                return std::min({Ring(x, y, 32, 32, 27, 15, 2.5f), Disc(x, y, 32, 32, 8), Disc(x, y, 57, 36, 5)});
            });
        case FlightStateIcon::Suborbit:
            return Icon([](float x, float y) {
                // An arc that rises from the ground and falls back onto it.
                const float arc = y > 14.0f ? Ring(x, y, 32, 14, 24, 38, 2.5f) : 1e3f;
                // The arc is the upper half of an ellipse centred at y 14; below that the distance
                // of 1000 takes it out of the minimum. The ground stroke ends at y 12.5, just
                // beneath.
                return std::min({arc, Segment(x, y, 4, 10, 60, 10) - 2.5f, Disc(x, y, 52, 40, 5)});
            });
        case FlightStateIcon::Escape:
            return Icon([](float x, float y) {
                // A planet in the lower left corner and an arrow leaving it: the shaft ends at
                // (56, 56), where the two barbs start.
                return std::min({Disc(x, y, 16, 16, 11), Segment(x, y, 26, 26, 56, 56) - 3.0f,
                                 Segment(x, y, 56, 56, 40, 56) - 3.0f, Segment(x, y, 56, 56, 56, 40) - 3.0f});
            });
        case FlightStateIcon::Landed:
            return Icon([](float x, float y) {
                // The flag is the overlap of five half-planes. The last slopes its top edge, from
                // about y 56 at x 24 beside the pole to y 48 at the free end, x 48.
                const float flag = std::max({x - 48.0f, 24.0f - x, y - 56.0f, 40.0f - y, (y - 48.0f) - (48.0f - x) * 0.33f});
                return std::min({Segment(x, y, 4, 10, 60, 10) - 2.5f, Segment(x, y, 22, 10, 22, 58) - 2.5f, flag});
            });
        case FlightStateIcon::Parachute:
            return Icon([](float x, float y) {
                // A dome on its lines above a small capsule.
                const float dome = std::max(Disc(x, y, 32, 36, 24), 36.0f - y);
                return std::min({dome, Segment(x, y, 9, 36, 29, 14) - 1.5f, Segment(x, y, 55, 36, 35, 14) - 1.5f,
                                 Segment(x, y, 32, 36, 32, 14) - 1.5f, Disc(x, y, 32, 10, 6)});
            });
    }
    // Reached only by a value outside the enumeration, as each case returns. An enumerator added
    // without a case would end here and yield a default-made sprite.
    return {};
}

engine::Sprite MakeAltitudeIcon(AltitudeReference reference) {
    if (reference == AltitudeReference::SeaLevel)
        return Icon([](float x, float y) {
            // Two rolling waves.
            auto wave = [x, y](float base) { return std::fabs(y - (base + 5.0f * std::sin(x * 0.2f))) - 2.5f; };
            // This measures straight up and down, not square to the curve, so the stroke thins on
            // slopes: where the wave is steepest, at 45 degrees, it is about 0.7 of its full width
            // of 5. A wave repeats about every 31 pixels, so two fit across the icon.
            return std::min(wave(22.0f), wave(40.0f));
        });
    return Icon([](float x, float y) {
        // Two peaks standing on the ground line.
        const float big = std::max(y - 52.0f + std::fabs(x - 26.0f) * 1.6f, 8.0f - y);
        const float small = std::max(y - 36.0f + std::fabs(x - 46.0f) * 1.4f, 8.0f - y);
        return std::min({big, small, Segment(x, y, 4, 8, 60, 8) - 2.5f});
    });
}

// A dark sky with a horizon band: the backdrop of the loss pictures.
Color Sky(float y, float height, const Color& low, const Color& high) { return Mix(low, high, y / height); }

engine::Sprite MakeLossPicture(LossPicture kind) {
    // Being constants, W and H can be read in the lambdas below without a capture.
    constexpr int W = 384, H = 216;
    switch (kind) {
        case LossPicture::Boom:
            return Paint(W, H, [](float x, float y) {
                const float dx = x - 192.0f, dy = y - 92.0f;
                // The angle is multiplied by whole numbers below, so the edge meets itself where
                // atan2 jumps from pi to -pi. The edge stays between 48 and 92 pixels from the
                // centre.
                const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                // A ragged fireball: its edge wanders with the angle.
                const float edge = 70.0f + 14.0f * std::sin(a * 7.0f) + 8.0f * std::sin(a * 13.0f + 1.0f);
                Color c = Sky(y, H, Color(0.16f, 0.10f, 0.10f), Color(0.05f, 0.05f, 0.10f));
                // The ground replaces the sky before the fire is laid on, so the fireball covers
                // both.
                if (y < 40.0f) c = Mix(Color(0.20f, 0.16f, 0.12f), Color(0.28f, 0.22f, 0.16f), y / 40.0f);  // ground
                // Opacity climbs from 0 at the edge to 1 at 18 pixels inside it.
                const float fire = engine::Mathf::Clamp01((edge - r) / 18.0f);
                // Pale yellow at the centre, turning red at the edge. Beyond the edge the weight
                // is negative, which Mix clamps, and the fire's opacity is 0 there anyway.
                const Color flame = Mix(Color(0.85f, 0.22f, 0.05f), Color(1.0f, 0.92f, 0.55f), 1.0f - r / edge);
                return Mix(c, flame, fire);
            });
        case LossPicture::Splash:
            return Paint(W, H, [](float x, float y) {
                // The waterline wavers between y 70 and 86, and both the water's gradient and the
                // foot of the spray follow it.
                const float surface = 78.0f + 5.0f * std::sin(x * 0.05f) + 3.0f * std::sin(x * 0.13f + 2.0f);
                Color c = y < surface ? Mix(Color(0.02f, 0.14f, 0.30f), Color(0.08f, 0.38f, 0.60f), y / surface)
                                      : Sky(y, H, Color(0.55f, 0.72f, 0.86f), Color(0.22f, 0.42f, 0.70f));
                // A column of spray with droplets round it.
                const float dx = x - 192.0f, top = 180.0f - std::fabs(dx) * 1.6f;
                // Starting 4 pixels under the waterline leaves no gap between spray and water.
                if (y >= surface - 4.0f && y < top && std::fabs(dx) < 60.0f) {
                    // The spray thins out over the 30 pixels below its sloping top and towards its
                    // sides, 60 pixels from the middle.
                    const float k = engine::Mathf::Clamp01((top - y) / 30.0f) * (1.0f - std::fabs(dx) / 60.0f);
                    // The factor 1.4 makes the core solid: Mix clamps, so k above about 0.71 gives
                    // the full spray colour.
                    c = Mix(c, Color(0.92f, 0.97f, 1.0f), k * 1.4f);
                }
                for (int i = 0; i < 9; ++i) {
                    // Positions depend on i alone, so each pixel sees the same nine droplets. The
                    // alternating sign throws neighbours to opposite sides: i = 0 lands at x 131,
                    // i = 1 at x 242. Radii cycle through 3, 4 and 5.
                    const float px = 192.0f + 70.0f * std::cos(0.5f + i * 0.27f) * (i % 2 ? 1.0f : -1.0f);
                    const float py = 120.0f + 40.0f * std::sin(i * 1.3f);
                    c = Mix(c, Color(0.92f, 0.97f, 1.0f), Coverage(Disc(x, y, px, py, 3.0f + (i % 3))));
                }
                return c;
            });
        case LossPicture::Overheat:
            return Paint(W, H, [](float x, float y) {
                Color c = Sky(y, H, Color(0.08f, 0.04f, 0.06f), Color(0.02f, 0.02f, 0.06f));
                // A capsule falling down to the left, its heat shield glowing, a trail behind it.
                const float ax = 250.0f, ay = 150.0f, bx = 120.0f, by = 60.0f;
                const float trail = Segment(x, y, ax, ay, bx, by);
                // How far along the trail the pixel lies: 0 at the capsule, 1 at the far upper
                // end. It drives the trail's width, colour and opacity.
                const float along = engine::Mathf::Clamp01(((x - bx) * (ax - bx) + (y - by) * (ay - by)) /
                                                           ((ax - bx) * (ax - bx) + (ay - by) * (ay - by)));
                // The trail widens from 6 pixels at the capsule to 40 at its far end while its
                // middle line fades from opaque to 0.4. Halfway along, the width is 23 and the
                // middle's opacity 0.7.
                const float width = 6.0f + 34.0f * along;
                c = Mix(c, Mix(Color(1.0f, 0.85f, 0.45f), Color(0.80f, 0.15f, 0.05f), along),
                        engine::Mathf::Clamp01((width - trail) / width) * (1.0f - along * 0.6f));
                c = Mix(c, Color(0.25f, 0.27f, 0.30f), Coverage(Disc(x, y, bx, by, 16.0f)));
                // Painted after the body so the glow lies over its rim. The cut at bx + 4 keeps
                // only the left part of the ring, the side facing the fall.
                c = Mix(c, Color(1.0f, 0.55f, 0.15f), Coverage(Ring(x, y, bx, by, 17.0f, 17.0f, 3.0f)) *
                                                          (x < bx + 4.0f ? 1.0f : 0.0f));
                return c;
            });
        case LossPicture::Void:
            return Paint(W, H, [](float x, float y) {
                Color c = Sky(y, H, Color(0.18f, 0.20f, 0.24f), Color(0.06f, 0.07f, 0.10f));
                // The surface with a hole in it, and nothing underneath.
                const float r = std::hypot((x - 192.0f) / 1.9f, y - 70.0f);
                if (y < 96.0f) c = Mix(Color(0.26f, 0.24f, 0.22f), Color(0.36f, 0.33f, 0.30f), y / 96.0f);
                // Dividing x by 1.9 above makes the hole an ellipse, 44 pixels from centre to top
                // and about 84 to each side. It is painted over the ground and also over the sky
                // above y 96.
                c = Mix(c, Color(0.0f, 0.0f, 0.0f), Coverage(r - 44.0f));
                c = Mix(c, Color(0.40f, 0.55f, 0.90f), Coverage(std::fabs(r - 46.0f) - 1.5f) * 0.7f);
                return c;
            });
    }
    return {};
}

// The variant indexes three colour tables of three entries each, so it must be 0, 1 or 2.
engine::Sprite MakeLoadingArt(int variant) {
    constexpr int W = 640, H = 360;
    const Color tops[] = {Color(0.02f, 0.03f, 0.08f), Color(0.03f, 0.02f, 0.07f), Color(0.01f, 0.04f, 0.07f)};
    const Color glows[] = {Color(0.30f, 0.60f, 1.0f), Color(1.0f, 0.55f, 0.25f), Color(0.45f, 0.95f, 0.80f)};
    const Color grounds[] = {Color(0.10f, 0.25f, 0.45f), Color(0.45f, 0.22f, 0.14f), Color(0.12f, 0.30f, 0.28f)};
    // A fixed seed for each variant gives the same stars in each run.
    engine::Random stars(static_cast<uint64_t>(100 + variant));
    std::vector<std::array<float, 3>> points;
    // A braced list is evaluated left to right, so the draws always come as x, y, radius. Stars
    // start at y 120, the height of the planet's rim at the middle of the picture.
    for (int i = 0; i < 140; ++i) points.push_back({stars.Range(0.0f, 640.0f), stars.Range(120.0f, 360.0f), stars.Range(0.4f, 1.3f)});
    // Capturing by reference works because Paint has called the function for the last time before
    // it returns.
    return Paint(W, H, [&](float x, float y) {
        // A planet far below: a huge circle whose rim crosses the lower third of the picture.
        const float r = std::hypot(x - 320.0f, y + 1400.0f) - 1520.0f;
        // The sky runs from a dimmed glow at y 80 and below to the top colour at y 360.
        Color c = Mix(glows[variant] * 0.35f, tops[variant], engine::Mathf::Clamp01((y - 80.0f) / 280.0f));
        // Alpha is set outright so that scaling the glow by 0.35 cannot leave the sky see-through.
        c.a = 1.0f;
        for (const auto& p : points) {
            // A star covers nothing half a pixel beyond its radius, and the distance is at least
            // either offset: the far ones are passed over without working out their distance.
            const float dx = x - p[0], dy = y - p[1];
            if (std::fabs(dx) - p[2] >= 0.5f || std::fabs(dy) - p[2] >= 0.5f) continue;
            c = Mix(c, Color(0.9f, 0.93f, 1.0f), Coverage(std::hypot(dx, dy) - p[2]) * 0.8f);
        }
        // Replaces the colour instead of blending, which hides any star reaching below the rim.
        // The ground darkens to 0.4 of its colour 160 pixels beneath the rim.
        if (r < 0.0f) c = Mix(grounds[variant], grounds[variant] * 0.4f, -r / 160.0f);
        // Comes last so the glow, 0.9 strong on the rim and gone 10 pixels to either side, covers
        // the hard step between ground and sky.
        c = Mix(c, glows[variant], engine::Mathf::Clamp01(1.0f - std::fabs(r) / 10.0f) * 0.9f);
        c.a = 1.0f;
        return c;
    });
}

// A triangle's outline (pointing up, or down when `down`) around the centre, circumradius r.
float Triangle(float x, float y, float r, bool down, float half) {
    // With s = 1 and r = 24 the tip is at y 56 and the base at y 20, its corners about 20.8 pixels
    // either side of the middle; s = -1 mirrors this about y 32.
    const float s = down ? -1.0f : 1.0f;
    const float ax = 32.0f, ay = 32.0f + s * r, bx = 32.0f - 0.866f * r, by = 32.0f - s * 0.5f * r,
                cx = 32.0f + 0.866f * r, cy = by;
    return std::min({Segment(x, y, ax, ay, bx, by), Segment(x, y, bx, by, cx, cy), Segment(x, y, cx, cy, ax, ay)}) - half;
}

engine::Sprite MakeNodeIcon(NodeIcon icon) {
    switch (icon) {
        case NodeIcon::Node:
            // A ring with a dot: the burn's place on the trajectory.
            return Icon([](float x, float y) { return std::min(Ring(x, y, 32, 32, 22, 22, 4.0f), Disc(x, y, 32, 32, 7)); });
        case NodeIcon::Prograde:
            return Icon([](float x, float y) {
                return std::min({Ring(x, y, 32, 32, 16, 16, 3.0f), Disc(x, y, 32, 32, 4.5f), Segment(x, y, 32, 48, 32, 62) - 3.0f,
                                 Segment(x, y, 2, 32, 16, 32) - 3.0f, Segment(x, y, 48, 32, 62, 32) - 3.0f});
            });
        case NodeIcon::Retrograde:
            return Icon([](float x, float y) {
                // The cross reaches 12.7 pixels from the centre, enough to run into the ring,
                // whose stroke starts at 13. Three ticks outside point down, up left and up right.
                return std::min({Ring(x, y, 32, 32, 16, 16, 3.0f), Segment(x, y, 23, 23, 41, 41) - 3.0f,
                                 Segment(x, y, 23, 41, 41, 23) - 3.0f, Segment(x, y, 32, 2, 32, 16) - 3.0f,
                                 Segment(x, y, 9, 50, 20, 43) - 3.0f, Segment(x, y, 55, 50, 44, 43) - 3.0f});
            });
        case NodeIcon::Normal:
            return Icon([](float x, float y) { return std::min(Triangle(x, y, 24, false, 3.0f), Disc(x, y, 32, 32, 4.5f)); });
        case NodeIcon::AntiNormal:
            return Icon([](float x, float y) {
                // The three bars run from the triangle's corners towards the centre and stop short
                // of it.
                return std::min({Triangle(x, y, 24, true, 3.0f), Segment(x, y, 32, 8, 32, 26) - 3.0f,
                                 Segment(x, y, 11, 44, 27, 35) - 3.0f, Segment(x, y, 53, 44, 37, 35) - 3.0f});
            });
        case NodeIcon::RadialOut:
        case NodeIcon::RadialIn: {
            // Spokes beyond the ring (out) or inside it towards the centre (in).
            const bool out = icon == NodeIcon::RadialOut;
            return Icon([out](float x, float y) {
                // Only the outward mark has a centre dot; the distance of 1000 leaves it out of
                // the inward one.
                float d = std::min(Ring(x, y, 32, 32, 16, 16, 3.0f), out ? Disc(x, y, 32, 32, 4.5f) : 1e3f);
                // The ring's stroke covers radii 13 to 19. Round caps add 3 pixels, so outer
                // spokes begin at 18 and inner ones end at 16, and both join the ring without a
                // gap.
                const float from = out ? 21.0f : 7.0f, to = out ? 30.0f : 13.0f;
                for (int k = 0; k < 4; ++k) {
                    // Spokes stand on the diagonals: 45 degrees plus 90 for each k.
                    const float a = 0.785398f + 1.570796f * static_cast<float>(k), c = std::cos(a), s = std::sin(a);
                    d = std::min(d, Segment(x, y, 32 + c * from, 32 + s * from, 32 + c * to, 32 + s * to) - 3.0f);
                }
                return d;
            });
        }
    }
    return {};
}

}  // namespace

const engine::Sprite& StateIconSprite(FlightStateIcon state) {
    // Suborbit comes first here, as in the enumeration, although the switch in MakeStateIcon
    // starts with Orbit. The index is not checked, so the array needs an entry for each
    // enumerator.
    static const engine::Sprite icons[] = {MakeStateIcon(FlightStateIcon::Suborbit), MakeStateIcon(FlightStateIcon::Orbit),
                                           MakeStateIcon(FlightStateIcon::Escape), MakeStateIcon(FlightStateIcon::Landed),
                                           MakeStateIcon(FlightStateIcon::Parachute)};
    return icons[static_cast<int>(state)];
}

const engine::Sprite& AltitudeReferenceSprite(AltitudeReference reference) {
    static const engine::Sprite icons[] = {MakeAltitudeIcon(AltitudeReference::SeaLevel), MakeAltitudeIcon(AltitudeReference::Ground)};
    return icons[static_cast<int>(reference)];
}

const engine::Sprite& LossPictureSprite(LossPicture kind) {
    static const engine::Sprite pictures[] = {MakeLossPicture(LossPicture::Boom), MakeLossPicture(LossPicture::Splash),
                                              MakeLossPicture(LossPicture::Overheat), MakeLossPicture(LossPicture::Void)};
    return pictures[static_cast<int>(kind)];
}

const std::vector<engine::Sprite>& LoadingArtSprites() {
    // Each picture has 230,400 pixels and each pixel goes through all 140 stars, about 32 million
    // tests a picture. The first call therefore takes noticeably longer than the later ones, which
    // only return the vector.
    static const std::vector<engine::Sprite> art = {MakeLoadingArt(0), MakeLoadingArt(1), MakeLoadingArt(2)};
    return art;
}

const engine::Sprite& NodeIconSprite(NodeIcon icon) {
    static const engine::Sprite icons[] = {MakeNodeIcon(NodeIcon::Node),       MakeNodeIcon(NodeIcon::Prograde),
                                           MakeNodeIcon(NodeIcon::Retrograde), MakeNodeIcon(NodeIcon::Normal),
                                           MakeNodeIcon(NodeIcon::AntiNormal), MakeNodeIcon(NodeIcon::RadialOut),
                                           MakeNodeIcon(NodeIcon::RadialIn)};
    return icons[static_cast<int>(icon)];
}

}  // namespace orvanta
