#pragma once
// The flight scene "Launch", as far as the world and the launch go: the solar system, the
// spacecraft container "Spacecrafts" with the launch step and the background-spacecraft list, the
// world manager, which builds the focused spacecraft of the saved world (held still until the
// flight driver arrives), and the quicksave, load-quicksave and launch-again buttons.
namespace engine {
class World;
}

namespace orvanta {

void BuildLaunchScene(engine::World& world);

}  // namespace orvanta
