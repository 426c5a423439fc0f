#pragma once
// The assembly building "RocketAssembly": the hall with its floor "Construction" (40 m above the
// world origin, so the first part stands at (0, 45, 0), 5 m above it), the camera rig, the
// editor "ConstructionHandler" with its undo history, arrows and rings, and the interface: the
// tool bar, the catalogue panel with its tabs, the settings bar, undo and redo, the mode
// switches, the mass and volume read-outs, the centre-of-mass marker, the trash can, the
// first-part window, the save and load panel and the launch button.
namespace engine {
class World;
}

namespace orvanta {

inline constexpr const char* kRocketAssemblyScene = "RocketAssembly";

void BuildRocketAssemblyScene(engine::World& world);

}  // namespace orvanta
