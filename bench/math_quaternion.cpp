// Rotating a vector by a quaternion against composing two quaternions: the two operations that
// every transform update does. Compare the two figures of one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Length of the inputs and outputs and the bound of every loop; the item counts multiply by it
// too, so both figures are per single product.
constexpr int kCount = 1024;

std::vector<Quaternion> MakeRotations() {
    std::vector<Quaternion> rotations;
    rotations.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // The steps 1, 7 and 13 wrap separately: i = 100 gives 100, 340 (700 % 360) and 220 (1300
        // % 360).
        rotations.push_back(Quaternion::Euler(static_cast<float>(i % 360), static_cast<float>((i * 7) % 360),
                                              static_cast<float>((i * 13) % 360)));
    }
    return rotations;
}

std::vector<Vector3> MakeVectors() {
    std::vector<Vector3> vectors;
    vectors.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // For example, i = 20 gives (10, -2, 0), as 20 % 17 is 3 and 20 % 5 is 0.
        vectors.emplace_back(static_cast<float>(i) * 0.5f, 1.0f - static_cast<float>(i % 17), static_cast<float>(i % 5));
    }
    return vectors;
}

void BM_QuaternionTimesVector(benchmark::State& state) {
    const std::vector<Quaternion> rotations = MakeRotations();
    const std::vector<Vector3> vectors = MakeVectors();
    // Sized before the timed loop, so no pass pays for an allocation.
    std::vector<Vector3> rotated(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) rotated[i] = rotations[i] * vectors[i];
        // Exposing the buffer and then clobbering memory makes the compiler carry out the stores;
        // otherwise it could drop the unread results.
        benchmark::DoNotOptimize(rotated.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_QuaternionTimesVector);

void BM_QuaternionTimesQuaternion(benchmark::State& state) {
    const std::vector<Quaternion> rotations = MakeRotations();
    std::vector<Quaternion> others = MakeRotations();
    // Pairs rotation i with i + 1, and the last with the first; unshifted, each quaternion would
    // be multiplied by its own copy.
    std::rotate(others.begin(), others.begin() + 1, others.end());
    std::vector<Quaternion> composed(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) composed[i] = rotations[i] * others[i];
        benchmark::DoNotOptimize(composed.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_QuaternionTimesQuaternion);

}  // namespace
