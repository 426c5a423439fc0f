#pragma once
// Three-dimensional simplex noise in single precision: the skewed tetrahedral lattice with
// skew factor 1/3 and unskew factor 1/6, twelve edge gradients, a falloff kernel of squared radius
// 0.6 and the sum scaled by 32, so values lie within about [-1, 1]. The permutation of 0..255 is
// the game's own, shuffled once from a fixed seed, so every run and every machine gets the same
// planets.
#include <array>
#include <cstdint>

namespace orvanta {

class SimplexNoise {
public:
    // Noise at (x, y, z), within about [-1, 1]; 0 at every lattice point.
    static float Noise(float x, float y, float z);
    // The same mapped to [0, 1]: (n + 1) / 2.
    static float Noise01(float x, float y, float z) { return (Noise(x, y, z) + 1.0f) * 0.5f; }
    // The permutation table (256 entries, every value 0..255 once).
    static const std::array<uint8_t, 256>& Permutation();
};

}  // namespace orvanta
