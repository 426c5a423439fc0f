#pragma once
// The flight scene "Launch": the flight objects (the universe with the solar system and its
// terrain, the flight driver with the telemetry and the background spacecraft on "Spacecrafts", the
// follow camera "Target" and the read-outs), the sun light, the air and the sea, the world manager,
// which builds the focused spacecraft of the saved world (it flies once the driver starts, 2 s
// after the scene opens, standing on the terrain, or on a flat pad where its planet has none), and
// the quicksave, load-quicksave and launch-again buttons.
namespace engine {
class World;
}

namespace orvanta {

void BuildLaunchScene(engine::World& world);

}  // namespace orvanta
