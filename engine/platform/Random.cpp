#include "engine/platform/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {

// PCG32's increment: stream 54 of the reference implementation (any odd number works; this one
// lets the sequence be checked against the published reference values).
constexpr uint64_t kIncrement = (54u << 1u) | 1u;
constexpr uint64_t kMultiplier = 6364136223846793005u;

}  // namespace

Random::Random() { Seed(0); }

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
    // pcg32_srandom_r
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::value() { return static_cast<float>(NextUInt() >> 8) * 0x1p-24f; }

float Random::Range(float min, float max) {
    if (min == max) return min;
    // In double precision, so even the widest float ranges do not overflow.
    const auto result = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * value());
    // Rounding may land on max itself; the nearest float towards min is the largest value allowed.
    return result == max ? std::nextafter(max, min) : result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejecting the lowest (2^32 mod span) values leaves a whole number of copies of [0, span).
    const uint32_t threshold = (0u - span) % span;
    uint32_t draw = NextUInt();
    while (draw < threshold) draw = NextUInt();
    return static_cast<int>(static_cast<int64_t>(min) + draw % span);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        const float squared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points very near the centre have no reliable direction.
        if (squared <= 1.0f && squared > 1e-6f) {
            const float length = std::sqrt(squared);
            return {p.x / length, p.y / length, p.z / length};
        }
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Random& Random::Global() {
    static Random global{(static_cast<uint64_t>(std::random_device{}()) << 32) | std::random_device{}()};
    return global;
}

}  // namespace engine
