#pragma once
// The game's random source: PCG32 (XSH RR, 64-bit state), our own code, so a seed gives the same
// sequence on every platform and compiler. Not thread-safe; use from the main thread.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    Random();  // seeded with 0
    explicit Random(uint64_t seed);

    void Seed(uint64_t seed);

    uint32_t NextUInt();
    // Uniform in [0, 1), a multiple of 2^-24.
    float value();
    // Uniform from min towards max: [min, max) when min < max, (max, min] when min > max, and min
    // itself when they are equal.
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive), without bias; min when maxExclusive <= min.
    int Range(int min, int maxExclusive);

    Vector3 insideUnitSphere();  // uniform in the ball of radius 1
    Vector3 onUnitSphere();      // uniform on the sphere of radius 1
    Vector2 insideUnitCircle();  // uniform in the disc of radius 1

    // The process-wide source. It starts from a seed drawn from the system; the --seed option
    // makes a run reproducible with Random::Global().Seed(n).
    static Random& Global();

private:
    uint64_t state_ = 0;
};

}  // namespace engine
