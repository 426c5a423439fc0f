#pragma once
// Pictures the game draws itself: the icons of a spacecraft's flight state, the pictures of the
// ways a vehicle is lost, and the loading-screen pictures. Each is made once per run.
#include <vector>

#include "engine/render/Sprite.h"

namespace orvanta {

// A spacecraft's flight state; Parachute: coming down under an open canopy.
enum class FlightStateIcon { Suborbit, Orbit, Escape, Landed, Parachute };
// A white icon on a transparent background, 64 pixels square (coloured by its image).
const engine::Sprite& StateIconSprite(FlightStateIcon state);

// What the altitude read-out counts from: the sea (no ground below) or the ground under the vehicle.
enum class AltitudeReference { SeaLevel, Ground };
// A white icon like the state icons.
const engine::Sprite& AltitudeReferenceSprite(AltitudeReference reference);

enum class LossPicture { Boom, Splash, Overheat, Void };
// A coloured picture, 384 x 216.
const engine::Sprite& LossPictureSprite(LossPicture kind);

// Three views of a planet's rim from orbit at different hours, 640 x 360.
const std::vector<engine::Sprite>& LoadingArtSprites();

// The marks of a manoeuvre node on the map: the node itself and its six handles (the usual
// symbols: a circle with a dot for prograde, with a cross for retrograde, triangles for normal and
// anti-normal, a circle with spokes out or in for radial out and in). White on transparent, 64
// pixels square, coloured by their images.
enum class NodeIcon { Node, Prograde, Retrograde, Normal, AntiNormal, RadialOut, RadialIn };
const engine::Sprite& NodeIconSprite(NodeIcon icon);

}  // namespace orvanta
