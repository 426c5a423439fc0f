#pragma once
// What design records cannot hold directly and is re-linked after a vehicle's parts are built:
// the drawn pipes between parts and the fuel-flow sharing lists. (The interstage shrouds are
// rebuilt by UpdateFairings, game/flight/StagingParts.h.)
#include <cstdint>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace orvanta {

// Assembly building: every drawn pipe whose two sides agree is pointed at its end point (the
// target looked up among the children of the pipe's own container) and rebuilt. Pipes whose
// sides disagree are left as they are.
void connectPipes();
// After the part with this id moved or turned: its own pipes, and the pipes of other parts that
// end on it, are pointed again (targets looked up among all parts).
void updatePipe(int32_t id);
// connectPipes over one spacecraft, looking targets up inside it only.
void connectSpacecraftPipes(const engine::GameObject& root);
// Every fuel-flow node rebuilds its list of the nodes it shares with.
void UpdateAllPipeManagerData();
// The fix-up of designs older than 0.8.7: every direct child named "SideSeparator" is turned by
// +90 degrees about its own x axis, then +90 degrees about its own y axis.
void TurnOldSideSeparators(const engine::Transform& container);

}  // namespace orvanta
