/*
 * Turns a pointer drag on one of a manoeuvre node's six handles into a change of the burn.
 * PullAlong measures the pull in pixels, HandleRate turns it into a rate, and DragHandle adds that
 * rate times the elapsed seconds to one component of the node. Opposite handles share a component,
 * a colour and an axis, and Sign tells them apart. No state is kept between calls.
 */
#include "game/map/NodeHandles.h"

#include <algorithm>
#include <cmath>

namespace orvanta {
namespace {

// The component a handle moves and which way.
double& Component(ManeuverNode& node, NodeHandle handle) {
    // The result refers into the node passed in, so it must not outlive that node. The radial pair
    // leaves the switch for the final return, which gives every path a value.
    switch (handle) {
        case NodeHandle::Prograde:
        case NodeHandle::Retrograde: return node.prograde;
        case NodeHandle::Normal:
        case NodeHandle::AntiNormal: return node.normal;
        case NodeHandle::RadialOut:
        case NodeHandle::RadialIn: break;
    }
    return node.radial;
}

double Sign(NodeHandle handle) {
    return handle == NodeHandle::Retrograde || handle == NodeHandle::AntiNormal || handle == NodeHandle::RadialIn ? -1.0
                                                                                                                : 1.0;
}

// m/s per second at twice the dead band's pull and beyond it by the square: 1 m/s/s at 14 pixels,
// 100 at 104, 400 at 204.
constexpr double kRatePixels = 10.0;

}  // namespace

const char* HandleName(NodeHandle handle) {
    switch (handle) {
        case NodeHandle::Prograde: return "ProgradeHandle";
        case NodeHandle::Retrograde: return "RetrogradeHandle";
        case NodeHandle::Normal: return "NormalHandle";
        case NodeHandle::AntiNormal: return "AntiNormalHandle";
        case NodeHandle::RadialOut: return "RadialOutHandle";
        case NodeHandle::RadialIn: break;
    }
    return "RadialInHandle";
}

engine::Color HandleColor(NodeHandle handle) {
    switch (handle) {
        case NodeHandle::Prograde:
        case NodeHandle::Retrograde: return {0.72f, 0.90f, 0.18f, 1.0f};  // yellow-green
        case NodeHandle::Normal:
        case NodeHandle::AntiNormal: return {0.74f, 0.45f, 1.0f, 1.0f};   // purple
        case NodeHandle::RadialOut:
        case NodeHandle::RadialIn: break;
    }
    return {0.15f, 0.88f, 0.95f, 1.0f};  // cyan
}

// Unit length only if the frame's axes are, since the axis is negated at most.
engine::DoubleVector3 HandleDirection(const BurnFrame& frame, NodeHandle handle) {
    const engine::DoubleVector3& axis = handle == NodeHandle::Prograde || handle == NodeHandle::Retrograde ? frame.prograde
                                        : handle == NodeHandle::Normal || handle == NodeHandle::AntiNormal ? frame.normal
                                                                                                           : frame.radial;
    return axis * Sign(handle);
}

double HandleRate(double pixels) {
    // A pull of 24 pixels is 20 beyond the band, giving (20 / 10)^2 = 4 m/s per second; the cap is
    // reached near 451 pixels.
    const double beyond = std::fabs(pixels) - kHandleDeadPixels;
    // Written as a negation so that a NaN pull also gives zero.
    if (!(beyond > 0.0)) return 0.0;
    const double rate = std::min(kHandleMaximumRate, (beyond / kRatePixels) * (beyond / kRatePixels));
    // Squaring lost the sign, so it is taken back from the pull.
    return std::copysign(rate, pixels);
}

double PullAlong(engine::Vector2 press, engine::Vector2 pointer, engine::Vector2 screenDirection) {
    const engine::Vector2 unit = screenDirection.normalized();
    return static_cast<double>(engine::Vector2::Dot(pointer - press, unit));
}

ManeuverNode DragHandle(ManeuverNode node, NodeHandle handle, double pixels, double seconds) {
    // Retrograde held at 24 pixels for 0.5 s adds -1 * 4 * 0.5 = -2 m/s to prograde; a pull of -24
    // adds 2.
    Component(node, handle) += Sign(handle) * HandleRate(pixels) * seconds;
    return node;
}

}  // namespace orvanta
