#pragma once
// Shared by the orbit tests and benchmarks: the two-body problem integrated numerically
// (Boost.Odeint, Dormand-Prince 5(4) with tight tolerances) as the reference for propagation.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include <boost/numeric/odeint.hpp>

#include "engine/math/DoubleVector.h"

namespace orvanta::test {

// The state-vector order used by FindKeplarianOrbitalElements: y and z of the scene exchanged.
inline engine::DoubleVector3 Swap(const engine::DoubleVector3& v) { return {v.x, v.z, v.y}; }

// A test name from a case's name: letters and digits kept, anything else made '_'.
inline std::string CaseName(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

inline double RelativeError(const engine::DoubleVector3& actual, const engine::DoubleVector3& expected) {
    return (actual - expected).magnitude() / expected.magnitude();
}

struct TwoBodyState {
    engine::DoubleVector3 position;
    engine::DoubleVector3 velocity;
};

// Position and velocity after t seconds of free fall around a point mass with parameter mu.
inline TwoBodyState IntegrateTwoBody(const TwoBodyState& start, double mu, double t) {
    using State = std::array<double, 6>;
    State s = {start.position.x, start.position.y, start.position.z,
               start.velocity.x, start.velocity.y, start.velocity.z};
    const auto gravity = [mu](const State& x, State& dxdt, double) {
        const double r2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
        const double k = -mu / (r2 * std::sqrt(r2));
        dxdt = {x[3], x[4], x[5], k * x[0], k * x[1], k * x[2]};
    };
    namespace odeint = boost::numeric::odeint;
    auto stepper = odeint::make_controlled(1e-14, 1e-14, odeint::runge_kutta_dopri5<State>());
    odeint::integrate_adaptive(stepper, gravity, s, 0.0, t, t / 1e5);
    return {{s[0], s[1], s[2]}, {s[3], s[4], s[5]}};
}

struct Apsides {
    double periapsis, apoapsis;  // m from the centre
};
// The textbook formulas, from the energy and the angular momentum of a state around mu.
inline Apsides ApsidesOf(const engine::DoubleVector3& p, const engine::DoubleVector3& v, double mu) {
    const double r = p.magnitude();
    const double energy = v.sqrMagnitude() / 2.0 - mu / r;
    const double a = -mu / (2.0 * energy);
    const double h = engine::DoubleVector3::Cross(p, v).magnitude();
    const double e = std::sqrt(std::max(0.0, 1.0 + 2.0 * energy * h * h / (mu * mu)));
    return {a * (1.0 - e), a * (1.0 + e)};
}

}  // namespace orvanta::test
