#pragma once
// The title scene "MenuScene" until the game's menus arrive: a rocket on its launch pad in the
// evening light with its planned ascent drawn as a fading line, and a small panel of controls.
namespace engine {
class World;
}

namespace orvanta {

// The scene objects: camera, sun, ground, pad, the rocket on a turntable, the ascent line.
void BuildTitleStage(engine::World& world);
// The interface canvas "UI" with the title and the controls that drive the stage (the launch
// button, the engine switch, the turntable slider). New title-screen controls go here.
void BuildTitleControls(engine::World& world);

}  // namespace orvanta
