#pragma once
// The six handles drawn around a manoeuvre node on the map, and what a drag on one does: each
// stands along its direction of the burn frame (prograde and retrograde yellow-green, normal and
// anti-normal purple, radial out and in cyan); pulling the pointer along the handle's screen
// direction changes that handle's component of the burn at a rate that grows with the pull, so a
// short pull gives fine control and a long one covers a large burn quickly. Pure.
#include <array>

#include "engine/math/Color.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Vector2.h"
#include "game/orbits/ManeuverNode.h"

namespace orvanta {

enum class NodeHandle { Prograde, Retrograde, Normal, AntiNormal, RadialOut, RadialIn };
inline constexpr std::array<NodeHandle, 6> kNodeHandles = {NodeHandle::Prograde, NodeHandle::Retrograde,
                                                           NodeHandle::Normal,   NodeHandle::AntiNormal,
                                                           NodeHandle::RadialOut, NodeHandle::RadialIn};

// The object name of a handle on the map ("ProgradeHandle", ...).
const char* HandleName(NodeHandle handle);
// Its colour.
engine::Color HandleColor(NodeHandle handle);
// Its direction in the burn frame (scene frame, unit).
engine::DoubleVector3 HandleDirection(const BurnFrame& frame, NodeHandle handle);

// Pixels of pull below which a handle does nothing (a steady finger).
inline constexpr double kHandleDeadPixels = 4.0;
// m/s per second of the handle's component for a pull of `pixels` along its screen direction
// (negative: back towards the node and beyond): zero within the dead band, then growing with the
// square of the pull beyond it, up to kHandleMaximumRate.
double HandleRate(double pixels);
inline constexpr double kHandleMaximumRate = 2000.0;  // m/s per second

// The pull of a drag along a handle's screen direction (pixels): the pointer's way from the press
// projected on that direction (normalised here).
double PullAlong(engine::Vector2 press, engine::Vector2 pointer, engine::Vector2 screenDirection);

// The node after `seconds` of a drag held at `pixels` of pull on `handle`: only the handle's own
// component changes, grown along the handle (retrograde lowers prograde, and so on).
ManeuverNode DragHandle(ManeuverNode node, NodeHandle handle, double pixels, double seconds);

}  // namespace orvanta
