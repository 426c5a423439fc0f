#pragma once
// The game's layers form a chain (README: "How the code is laid out"): a lower layer never calls a
// higher one, but owns a few slots the higher layers fill. WireGameLayers fills them all; the game
// and the tool call it once at start, before any scene is built.
namespace orvanta {

// The parts (PartHooks, game/vehicle) follow the scene flow's assembly-building flag (CallScene),
// the flight controls' docking mode (RocketController) and the assembly editor's tool
// (ConstructionHandler); the planets (PlanetManager, game/orbits) follow the flight driver
// (RocketManagement), whose clock they move by. The flight layer (RocketManagement's hooks) splits
// vehicles through the spacecraft builder, shows its messages and reads pause and play time through
// the scene flow, and reads the flight controller's power, mode and target. The world's save and
// removal of a record join when the world manager provides them. Calling it again changes nothing.
void WireGameLayers();

}  // namespace orvanta
