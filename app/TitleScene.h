#pragma once
// The stage behind the title menu: a rocket on its launch pad in the evening light, turning
// slowly, with its planned ascent drawn as a fading line.
namespace engine {
class World;
}  // namespace engine

namespace orvanta {

// The scene objects: camera, sun, ground, pad, the rocket on a turntable, the ascent line.
void BuildTitleStage(engine::World& world);

}  // namespace orvanta
