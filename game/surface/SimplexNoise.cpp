/*
 * Computes noise by finding the tetrahedron around a point and summing a fading gradient term from
 * each of its four corners. The gradients are picked by hashing lattice coordinates through tables
 * that are built at the first use and only read afterwards.
 */
#include "game/surface/SimplexNoise.h"

#include <cmath>

namespace orvanta {
namespace {

// The twelve gradients: the midpoints of the edges of a cube.
constexpr float kGradients[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                     {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};

// The permutation twice over (512 entries) so lookups need no wrapping, with each entry's
// gradient index precomputed.
struct Tables {
    std::array<uint8_t, 256> permutation{};
    std::array<uint8_t, 512> perm{};
    std::array<uint8_t, 512> gradient{};
};

const Tables& GetTables() {
    static const Tables tables = [] {
        Tables t;
        for (int i = 0; i < 256; ++i) t.permutation[i] = static_cast<uint8_t>(i);
        // Fisher-Yates with a 64-bit linear congruential generator (Knuth's MMIX constants).
        uint64_t state = 0x4F7276616E746131ull;  // "Orvanta1"
        // Walks down from the last entry and swaps each with one at or below it, so every value
        // stays present exactly once. The shift keeps the upper 31 bits of the state, which vary
        // better than the low ones. Changing any step here changes every height derived from the
        // noise.
        for (int i = 255; i > 0; --i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            const int j = static_cast<int>((state >> 33) % static_cast<uint64_t>(i + 1));
            std::swap(t.permutation[i], t.permutation[j]);
        }
        for (int i = 0; i < 512; ++i) {
            t.perm[i] = t.permutation[i & 255];
            t.gradient[i] = static_cast<uint8_t>(t.perm[i] % 12);
        }
        return t;
    }();
    return tables;
}

// The cast rounds towards zero, so negative fractions need one less: -1.5 casts to -1 and gives
// -2, while -2.0 stays -2.
inline int FastFloor(float x) {
    const int i = static_cast<int>(x);
    return x < static_cast<float>(i) ? i - 1 : i;
}

inline float Corner(int gi, float x, float y, float z) {
    float t = 0.6f - x * x - y * y - z * z;
    // Must come before the squaring, which would turn a negative value into a positive
    // contribution.
    if (t < 0.0f) return 0.0f;
    t *= t;
    const float* g = kGradients[gi];
    return t * t * (g[0] * x + g[1] * y + g[2] * z);
}

}  // namespace

const std::array<uint8_t, 256>& SimplexNoise::Permutation() { return GetTables().permutation; }

float SimplexNoise::Noise(float xin, float yin, float zin) {
    constexpr float F3 = 1.0f / 3.0f;
    constexpr float G3 = 1.0f / 6.0f;
    const Tables& tables = GetTables();
    // Skew into the lattice of cubes made of six tetrahedra; find the cube.
    const float s = (xin + yin + zin) * F3;
    const int i = FastFloor(xin + s);
    const int j = FastFloor(yin + s);
    const int k = FastFloor(zin + s);
    // Undoes the skew, so x0, y0 and z0 are the offsets from the cube's first corner in the input
    // space.
    const float t = static_cast<float>(i + j + k) * G3;
    const float x0 = xin - (static_cast<float>(i) - t);
    const float y0 = yin - (static_cast<float>(j) - t);
    const float z0 = zin - (static_cast<float>(k) - t);
    // Which tetrahedron: the order of the offsets inside the cube.
    int i1, j1, k1, i2, j2, k2;
    // The path from corner (0,0,0) to (1,1,1) steps along the largest offset first. For (0.5, 0.2,
    // 0.1) the cube is (0,0,0) and the order x, y, z, giving the middle corners (1,0,0) and
    // (1,1,0).
    if (x0 >= y0) {
        if (y0 >= z0) { i1 = 1; j1 = 0; k1 = 0; i2 = 1; j2 = 1; k2 = 0; }
        else if (x0 >= z0) { i1 = 1; j1 = 0; k1 = 0; i2 = 1; j2 = 0; k2 = 1; }
        else { i1 = 0; j1 = 0; k1 = 1; i2 = 1; j2 = 0; k2 = 1; }
    } else {
        if (y0 < z0) { i1 = 0; j1 = 0; k1 = 1; i2 = 0; j2 = 1; k2 = 1; }
        else if (x0 < z0) { i1 = 0; j1 = 1; k1 = 0; i2 = 0; j2 = 1; k2 = 1; }
        else { i1 = 0; j1 = 1; k1 = 0; i2 = 1; j2 = 1; k2 = 0; }
    }
    // Each step along the path adds one G3 when unskewed, so the last corner's offset is x0 - 1 +
    // 0.5.
    const float x1 = x0 - static_cast<float>(i1) + G3;
    const float y1 = y0 - static_cast<float>(j1) + G3;
    const float z1 = z0 - static_cast<float>(k1) + G3;
    const float x2 = x0 - static_cast<float>(i2) + 2.0f * G3;
    const float y2 = y0 - static_cast<float>(j2) + 2.0f * G3;
    const float z2 = z0 - static_cast<float>(k2) + 2.0f * G3;
    const float x3 = x0 - 1.0f + 3.0f * G3;
    const float y3 = y0 - 1.0f + 3.0f * G3;
    const float z3 = z0 - 1.0f + 3.0f * G3;
    // The mask also wraps negative cells, -1 becoming 255, and makes the pattern repeat every 256
    // cells.
    const int ii = i & 255;
    const int jj = j & 255;
    const int kk = k & 255;
    const auto& perm = tables.perm;
    const auto& grad = tables.gradient;
    // The largest index is 255 + 1 + 255 = 511, which the doubled tables just hold.
    const int g0 = grad[ii + perm[jj + perm[kk]]];
    const int g1 = grad[ii + i1 + perm[jj + j1 + perm[kk + k1]]];
    const int g2 = grad[ii + i2 + perm[jj + j2 + perm[kk + k2]]];
    const int g3 = grad[ii + 1 + perm[jj + 1 + perm[kk + 1]]];
    return 32.0f * (Corner(g0, x0, y0, z0) + Corner(g1, x1, y1, z1) + Corner(g2, x2, y2, z2) + Corner(g3, x3, y3, z3));
}

}  // namespace orvanta
