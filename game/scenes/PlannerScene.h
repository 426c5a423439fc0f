#pragma once
// The planner "Planner": ground control between the title and a flight. Its object "Center" holds
// four panels, one shown at a time:
//   0 "StartPanel"      the way in: designs, spacecraft, the assembly building, a launch
//   1 "DesignsPanel"    the design library: edit, delete, launch, a new design
//   2 "SpacecraftPanel" the spacecraft of the world: take control, delete
//   3 "LaunchPanel"     0 "ChooseDesign" (a design list), 1 "ChooseSite" (the launch sites in a
//                       sideways-dragged row and the launch button)
// The assembly building's launch route opens the planner on the launch panel's sites.
namespace engine {
class World;
}

namespace orvanta {

void BuildPlannerScene(engine::World& world);

}  // namespace orvanta
