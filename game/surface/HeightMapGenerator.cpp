/*
 * Paints a planet's height map on a grid of doubles and turns it into a grey picture. One random
 * sequence, started from the surface's seed, drives the noise offsets and the placing of features,
 * so the same definition and size give the same map. The style's painter runs first, then the
 * plains at the launch sites, then the Maria style's extra craters, and last the levelling of the
 * poles. That order matters, because each step writes over or adds to what the earlier ones left.
 * Heights may leave the range 0 to 1 on the way and are clamped only when the pixels are written.
 */
#include "game/surface/HeightMapGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/math/DoubleVector.h"
#include "game/surface/SimplexNoise.h"

namespace orvanta {

namespace {

using engine::DoubleVector3;
constexpr double kPi = std::numbers::pi;

// Eases from 0 at edge0 to 1 at edge1 with level ends, and holds those values outside. A quarter
// of the way gives 0.156 and half way 0.5. The edges must differ.
double Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Reproducible random numbers for one map.
class Dice {
public:
    // Each draw moves the state on, so adding, removing or reordering a draw in a painter changes
    // everything drawn after it for the same seed.
    explicit Dice(uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) {}
    double Next() {  // [0, 1)
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2
        // to the 53rd, so the result stays below 1.
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
    DoubleVector3 Direction() {
        // Equal bands of height on a sphere have equal area, so an even draw of z spreads the
        // directions evenly. An even draw of latitude would crowd them at the poles.
        const double z = Range(-1.0, 1.0);
        const double a = Range(0.0, 2.0 * kPi);
        const double r = std::sqrt(1.0 - z * z);
        return {r * std::cos(a), z, r * std::sin(a)};
    }

private:
    uint64_t state_;
};

// Fractal noise on the unit sphere, about [-1, 1].
double Fbm(const DoubleVector3& d, const DoubleVector3& offset, double frequency, int octaves) {
    double sum = 0.0, amplitude = 1.0, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave doubles the frequency and halves the weight, and its own multiple of the
        // offset moves it to another part of the noise. Three octaves weigh 1, 0.5 and 0.25, and
        // dividing by their sum of 1.75 keeps the range of a single octave. At least one octave is
        // needed, or the sum is zero.
        const DoubleVector3 p = d * frequency + offset * (i + 1);
        sum += amplitude * SimplexNoise::Noise(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
        norm += amplitude;
        amplitude *= 0.5;
        frequency *= 2.0;
    }
    return sum / norm;
}

// Sharp crests where the noise crosses zero, in [0, 1].
double Ridged(const DoubleVector3& d, const DoubleVector3& offset, double frequency, int octaves) {
    double sum = 0.0, amplitude = 1.0, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        const DoubleVector3 p = d * frequency + offset * (i + 1);
        // The value peaks at 1 where the noise is 0, and squaring narrows the crest: noise of 0.5
        // leaves only 0.25.
        const double n = 1.0 - std::fabs(SimplexNoise::Noise(static_cast<float>(p.x), static_cast<float>(p.y),
                                                             static_cast<float>(p.z)));
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= 0.5;
        frequency *= 2.0;
    }
    return sum / norm;
}

struct Crater {
    DoubleVector3 centre;
    double radius;  // rad
    double depth;   // relative height
};

// The change of height a crater makes at angular distance a from its centre: a bowl below the
// surroundings with a raised rim that fades outwards.
double CraterProfile(const Crater& c, double a) {
    // Distance is counted in crater radii. At x = 1 the bowl term is 0 and both branches give the
    // rim, a quarter of the depth, so wall and outer slope join. The centre of a small crater lies
    // 0.75 of the depth below the surroundings; above 0.02 rad the bowl is shallower in the
    // middle, which leaves 0.6. From x = 3 on nothing changes, which is why callers pass a reach
    // of three radii.
    const double x = a / c.radius;
    if (x >= 3.0) return 0.0;
    const double rim = 0.25 * c.depth;
    if (x < 1.0) return c.depth * (x * x - 1.0) * (x < 0.25 && c.radius > 0.02 ? 0.85 : 1.0) + rim;
    return rim * std::exp(-(x - 1.0) * 3.0) * (1.0 - Smooth(2.0, 3.0, x));
}

// The working grid of heights, all 0 at first, with the mapping between pixels and directions on
// the unit sphere. Its visitors pass the height by reference, so a callback changes the map in
// place. The at method does not wrap or check its indices.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), values_(static_cast<std::size_t>(width) * height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    // Texture row r (0 at the bottom, the south pole) and column x.
    double& at(int x, int r) { return values_[static_cast<std::size_t>(r) * width_ + x]; }
    DoubleVector3 Direction(int x, int r) const {
        // Column 0 is longitude -180 degrees and row 0 the south pole itself. The top row stops
        // one step short of the north pole: with 4 rows the latitudes are -90, -45, 0 and 45
        // degrees.
        const double lon = 2.0 * kPi * x / width_ - kPi;
        const double lat = kPi * (static_cast<double>(r) / height_ - 0.5);
        return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
    }
    double Latitude(int r) const { return kPi * (static_cast<double>(r) / height_ - 0.5); }
    template <class Fn>
    void ForEach(Fn&& fn) {
        for (int r = 0; r < height_; ++r)
            for (int x = 0; x < width_; ++x) fn(x, r, Direction(x, r), at(x, r));
    }
    // Visits only the pixels within `reach` radians of a direction.
    template <class Fn>
    void Around(const DoubleVector3& centre, double reach, Fn&& fn) {
        const double latC = std::asin(std::clamp(centre.y, -1.0, 1.0));
        const double lonC = std::atan2(centre.z, centre.x);
        // The row range gets one spare row on each side against rounding and is cut off at the
        // map's edges.
        const int r0 = std::max(0, static_cast<int>(std::floor((latC - reach) / kPi * height_ + height_ / 2.0)) - 1);
        const int r1 = std::min(height_ - 1, static_cast<int>(std::ceil((latC + reach) / kPi * height_ + height_ / 2.0)) + 1);
        const double cosReach = std::cos(reach);
        for (int r = r0; r <= r1; ++r) {
            const double c = std::cos(Latitude(r));
            // Circles of latitude shrink towards the poles, so the same reach covers more
            // longitude there. For a reach of 0.1 where c is 0.5, half is asin(0.0998 / 0.5),
            // about 0.201 rad. Where the cap would span the whole circle, half becomes pi.
            const double half = c > std::sin(reach) + 1e-9 ? std::asin(std::min(1.0, std::sin(reach) / c)) : kPi;
            const int span = std::min(width_ / 2, static_cast<int>(std::ceil(half / (2.0 * kPi) * width_)) + 1);
            const int xc = static_cast<int>(std::lround((lonC + kPi) / (2.0 * kPi) * width_));
            for (int k = -span; k <= span; ++k) {
                // Without this stop the first column of a full row on an even width would come
                // round again, and callbacks that add to the height would act on it twice.
                if (span == width_ / 2 && k == span) break;  // a whole row: each column once
                const int x = ((xc + k) % width_ + width_) % width_;
                const DoubleVector3 d = Direction(x, r);
                const double dot = DoubleVector3::Dot(d, centre);
                // The span is only an estimate, so the true angle decides. Comparing cosines
                // leaves the arc cosine to the pixels that pass.
                if (dot < cosReach) continue;
                fn(at(x, r), std::acos(std::clamp(dot, -1.0, 1.0)), d);
            }
        }
    }

private:
    int width_, height_;
    std::vector<double> values_;
};

double AngleBetween(const DoubleVector3& a, const DoubleVector3& b) {
    return std::acos(std::clamp(DoubleVector3::Dot(a, b), -1.0, 1.0));
}

// Scatters up to count craters, adding their profiles so that overlapping ones pile up. A crater
// too close to a site is dropped and not replaced, but only after all its numbers are drawn, so
// the sites do not shift the craters that follow.
void AddCraters(Canvas& canvas, Dice& dice, int count, double minRadius, double maxRadius, double depthPerRadius,
                const std::vector<FlatSpot>& keepClear) {
    for (int i = 0; i < count; ++i) {
        Crater c;
        c.centre = dice.Direction();
        // Many small craters, few large ones.
        const double t = dice.Next();
        // Cubing t favours small sizes. Between 0.0035 and 0.12 rad, t = 0.5 gives about 0.0054,
        // so half of the draws fall below that. The minimum must be above zero.
        c.radius = minRadius * std::pow(maxRadius / minRadius, t * t * t);
        // Depth grows with the square root of the radius, so small craters are deeper for their
        // size than large ones.
        c.depth = depthPerRadius * std::sqrt(c.radius / maxRadius) * dice.Range(0.6, 1.2);
        bool clear = true;
        // Three radii is as far as a crater's profile reaches; the extra 0.02 rad keeps a strip of
        // untouched ground around the site's centre.
        for (const FlatSpot& spot : keepClear)
            if (AngleBetween(spot.direction, c.centre) < 3.0 * c.radius + 0.02) clear = false;
        if (!clear) continue;
        canvas.Around(c.centre, 3.0 * c.radius, [&](double& h, double a, const DoubleVector3&) { h += CraterProfile(c, a); });
    }
}

// The map value that gives relative height s once the noise has shaded it (on average by 1 - nScale / 2).
double MapValue(const SurfaceDefinition& surface, double s) { return s / (1.0 - surface.nScale / 2.0); }

void Continents(Canvas& canvas, Dice& dice, double sea) {
    const DoubleVector3 o1 = dice.Direction() * 17.0, o2 = dice.Direction() * 23.0, o3 = dice.Direction() * 31.0;
    canvas.ForEach([&](int, int, const DoubleVector3& d, double& h) {
        const double c = 0.75 * Fbm(d, o1, 1.3, 6) + 0.35 * Fbm(d, o2, 0.6, 2) + 0.05;
        // The sea bed rises to at most 0.95 of sea level, while land starts at least 0.015 of the
        // remaining range above it, so the sign of c alone decides what is sea.
        if (c < 0.0) {
            // Continental shelves near the coasts, deep basins further out.
            h = sea * (0.25 + 0.55 * Smooth(-0.30, 0.0, c) + 0.15 * Smooth(-0.05, 0.0, c));
            return;
        }
        const double inland = Smooth(0.0, 0.25, c);
        const double mountains = Ridged(d, o3, 3.5, 5) * Smooth(0.05, 0.35, c + 0.2 * Fbm(d, o2, 4.0, 2));
        h = sea + (1.0 - sea) * (0.015 + 0.10 * inland + 0.12 * (0.5 + 0.5 * Fbm(d, o1, 6.0, 4)) * inland +
                                 0.75 * mountains * mountains);
    });
}

void Maria(Canvas& canvas, const SurfaceDefinition& surface, Dice& dice, const std::vector<FlatSpot>& sites) {
    const DoubleVector3 o1 = dice.Direction() * 13.0;
    canvas.ForEach([&](int, int, const DoubleVector3& d, double& h) { h = 0.52 + 0.10 * Fbm(d, o1, 2.5, 6); });
    // Large smooth basins of old lava, one of them around every landing site.
    std::vector<Crater> basins;
    // Basins borrow the Crater type for centre and radius only; their depth is not used.
    for (const FlatSpot& site : sites) basins.push_back({site.direction, 0.22, 0.0});
    for (int i = 0; i < 7; ++i) basins.push_back({dice.Direction(), dice.Range(0.10, 0.30), 0.0});
    const double floor = MapValue(surface, 0.30);
    for (const Crater& b : basins)
        canvas.Around(b.centre, b.radius * 1.3, [&](double& h, double a, const DoubleVector3& d) {
            const double w = 1.0 - Smooth(b.radius * 0.75, b.radius * 1.3, a + 0.04 * b.radius * Fbm(d, o1, 9.0, 2));
            // Heights are drawn towards the floor by the weight w, not lowered by an amount, so
            // overlapping basins do not dig deeper.
            h += (floor + 0.015 * Fbm(d, o1, 12.0, 3) - h) * w;
        });
    AddCraters(canvas, dice, 2600, 0.0035, 0.12, 0.22, sites);
}

// A few craters in sight of every landing site, just beyond its plain.
void CratersInSight(Canvas& canvas, const SurfaceDefinition& surface, Dice& dice, const std::vector<FlatSpot>& sites) {
    for (const FlatSpot& site : sites) {
        const double siteRadius = surface.planetSize * (1.0 + site.height * surface.hScale);
        // The cross product with the polar axis vanishes at a pole, so a site must not stand
        // there.
        const DoubleVector3 east = DoubleVector3::Cross(DoubleVector3(0, 1, 0), site.direction).normalized();
        const DoubleVector3 north = DoubleVector3::Cross(site.direction, east);
        for (int i = 0; i < 9; ++i) {
            const double bearing = dice.Range(0.0, 2.0 * kPi);
            // Metres divided by the radius at the site give angles, and the next steps walk that
            // angle along a great circle on the chosen bearing.
            const double distance = dice.Range(3500.0, 9000.0) / siteRadius;
            const DoubleVector3 along = north * std::cos(bearing) + east * std::sin(bearing);
            Crater c;
            c.centre = (site.direction * std::cos(distance) + along * std::sin(distance)).normalized();
            c.radius = dice.Range(500.0, 1800.0) / siteRadius;
            c.depth = 0.22 * std::sqrt(c.radius / 0.12);
            canvas.Around(c.centre, 3.0 * c.radius, [&](double& h, double a, const DoubleVector3&) { h += CraterProfile(c, a); });
        }
    }
}

void Cratered(Canvas& canvas, Dice& dice, const std::vector<FlatSpot>& sites, double base, double roughness,
              int count) {
    const DoubleVector3 o1 = dice.Direction() * 11.0;
    canvas.ForEach([&](int, int, const DoubleVector3& d, double& h) { h = base + roughness * Fbm(d, o1, 2.0, 6); });
    AddCraters(canvas, dice, count, 0.004, 0.25, 0.25, sites);
}

void Volcanic(Canvas& canvas, Dice& dice, const std::vector<FlatSpot>& sites) {
    const DoubleVector3 o1 = dice.Direction() * 19.0, o2 = dice.Direction() * 7.0;
    canvas.ForEach([&](int, int, const DoubleVector3& d, double& h) {
        h = 0.38 + 0.12 * Fbm(d, o1, 1.8, 6) + 0.12 * Ridged(d, o2, 3.0, 3) * Smooth(0.0, 0.4, Fbm(d, o1, 1.0, 2));
    });
    // Shield volcanoes with a caldera at the top.
    for (int i = 0; i < 14; ++i) {
        const DoubleVector3 centre = dice.Direction();
        const double radius = dice.Range(0.04, 0.14);
        const double peak = dice.Range(0.20, 0.45);
        canvas.Around(centre, radius, [&](double& h, double a, const DoubleVector3&) {
            const double x = a / radius;
            // The caldera term is 0.35 of the peak at the centre and falls to 0 at x = 0.12, so
            // the summit dips to 0.65 of the peak without a step at the caldera's edge.
            h += peak * (1.0 - Smooth(0.0, 1.0, x)) - (x < 0.12 ? 0.35 * peak * (1.0 - x / 0.12) : 0.0);
        });
    }
    AddCraters(canvas, dice, 250, 0.004, 0.05, 0.15, sites);
}

void Highlands(Canvas& canvas, Dice& dice, const std::vector<FlatSpot>& sites) {
    const DoubleVector3 o1 = dice.Direction() * 29.0, o2 = dice.Direction() * 5.0;
    // Smooth northern lowlands, cratered southern highlands, a few great volcanoes and a canyon.
    canvas.ForEach([&](int, int, const DoubleVector3& d, double& h) {
        // d.y is the sine of the latitude; the noise bends what would otherwise be a border along
        // one parallel.
        const double border = d.y + 0.25 * Fbm(d, o2, 1.5, 3);
        const double highland = 1.0 - Smooth(-0.25, 0.05, border);
        h = 0.30 + 0.22 * highland + 0.08 * Fbm(d, o1, 2.2, 6) * (0.4 + highland);
    });
    for (int i = 0; i < 4; ++i) {
        const DoubleVector3 centre = dice.Direction();
        const double radius = dice.Range(0.08, 0.16);
        canvas.Around(centre, radius, [&](double& h, double a, const DoubleVector3&) {
            const double x = a / radius;
            h += 0.45 * std::pow(1.0 - x, 2.0) - (x < 0.08 ? 0.15 : 0.0);
        });
    }
    const DoubleVector3 canyonAxis = dice.Direction();
    canvas.ForEach([&](int, int, const DoubleVector3& d, double& h) {
        // The canyon follows the great circle at right angles to the axis, where the dot product
        // is 0. The second product limits its length, and since both are absolute values, a
        // matching stretch is cut on the opposite side of the globe.
        const double offAxis = std::fabs(DoubleVector3::Dot(d, canyonAxis)) + 0.01 * Fbm(d, o1, 20.0, 2);
        const double along = std::fabs(DoubleVector3::Dot(d, DoubleVector3::Cross(canyonAxis, {0, 1, 0}).normalized()));
        if (along < 0.5) h -= 0.18 * (1.0 - Smooth(0.005, 0.03, offAxis)) * (1.0 - Smooth(0.3, 0.5, along));
    });
    AddCraters(canvas, dice, 1400, 0.003, 0.10, 0.18, sites);
}

void Ice(Canvas& canvas, Dice& dice) {
    const DoubleVector3 o1 = dice.Direction() * 37.0, o2 = dice.Direction() * 41.0;
    canvas.ForEach([&](int, int, const DoubleVector3& d, double& h) {
        // High powers leave only the sharpest crests as cracks: 0.9 to the sixth is 0.53, but 0.5
        // to the sixth is 0.016.
        const double cracks = std::pow(Ridged(d, o1, 4.0, 3), 6.0) + 0.6 * std::pow(Ridged(d, o2, 9.0, 2), 8.0);
        h = 0.42 + 0.06 * Fbm(d, o2, 2.0, 5) + 0.35 * cracks;
    });
}

}  // namespace

engine::Image GenerateHeightMap(const SurfaceDefinition& surface, int width, int height) {
    Canvas canvas(width, height);
    Dice dice(surface.seed);
    const std::vector<FlatSpot> sites = LaunchSiteSpots(surface);
    switch (surface.style) {
        // With a site height of 0.333 and nScale 0.15 the map value is 0.333 / 0.925 = 0.36, and
        // the sea comes to about 0.349. A body without sites uses 0.4.
        case MapStyle::Continents: {
            // The sea level of the home planet lies just below its launch sites.
            const double seaLevel = sites.empty() ? 0.4 : MapValue(surface, sites.front().height) * 0.97;
            Continents(canvas, dice, seaLevel);
            break;
        }
        case MapStyle::Maria: Maria(canvas, surface, dice, sites); break;
        case MapStyle::Craters: Cratered(canvas, dice, sites, 0.45, 0.12, 1800); break;
        case MapStyle::Volcanic: Volcanic(canvas, dice, sites); break;
        case MapStyle::Highlands: Highlands(canvas, dice, sites); break;
        case MapStyle::Ice: Ice(canvas, dice); break;
    }
    // A plain at each site's height, fading into the land around it: 12 km across and fading over
    // another 24 km on the home planet, 10 km and 7 km elsewhere (two pixels of the smaller maps at least).
    const bool home = surface.style == MapStyle::Continents;
    for (const FlatSpot& site : sites) {
        const double siteRadius = surface.planetSize * (1.0 + site.height * surface.hScale);
        const double inner = (home ? 6000.0 : 5000.0) / siteRadius, outer = (home ? 30000.0 : 12000.0) / siteRadius;
        // On the home planet the plain stands a little above the site, so that the noise's
        // shading keeps it clear of the sea, which lies only 100 m below the pads.
        const double value = MapValue(surface, site.height + (home ? 0.012 : 0.0));
        canvas.Around(site.direction, outer, [&](double& h, double a, const DoubleVector3&) {
            const double w = 1.0 - Smooth(inner, outer, a);
            // Inside the inner angle the weight is 1, so the plain replaces whatever the style
            // painted there; at the outer angle it is 0 and the land is unchanged.
            h += (value - h) * w;
        });
    }
    // These craters come after the plains, which would otherwise flatten them.
    if (surface.style == MapStyle::Maria) CratersInSight(canvas, surface, dice, sites);
    // Both poles meet in one value, so the map repeats from its top row to its bottom row too.
    double polar = 0.0;
    for (int x = 0; x < width; ++x) polar += canvas.at(x, height - 1) + canvas.at(x, 0);
    polar /= 2.0 * width;
    if (surface.style == MapStyle::Continents) polar = std::max(polar, 0.85);
    for (int r = 0; r < height; ++r) {
        // Rows beyond 87 degrees hold the polar value alone, and those below 76 keep their own, so
        // a launch site in between would have its plain altered. The top row needs at least 60
        // rows in the map to lie beyond 87 degrees.
        const double w = Smooth(76.0, 87.0, std::fabs(canvas.Latitude(r)) * 180.0 / kPi);
        for (int x = 0; x < width; ++x) canvas.at(x, r) += (polar - canvas.at(x, r)) * w;
    }
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        const int r = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            // Clamping comes before the cast because a value outside 0 to 255 would not fit a
            // byte. A height of 0.36 becomes 92.
            const auto grey = static_cast<uint8_t>(std::lround(std::clamp(canvas.at(x, r), 0.0, 1.0) * 255.0));
            uint8_t* px = image.rgba.data() + (static_cast<std::size_t>(row) * width + x) * 4;
            px[0] = px[1] = px[2] = grey;
            px[3] = 255;
        }
    }
    return image;
}

}  // namespace orvanta
