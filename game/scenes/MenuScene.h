#pragma once
// The title scene "MenuScene": the main menu (play, settings, quit), the current mission with
// its tutorial link, the settings screen, the splash picture of the first visit, and on the very
// first run the welcome and graphics-quality pop-ups. The 3D stage behind it is the caller's.
#include <functional>

namespace engine {
class World;
}

namespace orvanta {

void BuildMenuScene(engine::World& world, const std::function<void(engine::World&)>& stage);

}  // namespace orvanta
