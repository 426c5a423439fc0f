#pragma once
// Views of the flight display for screenshots and debugging, opened with --scene: the flight scene
// with an example design on its pad, and after two seconds a state that shows every gauge.
//   "DisplayView": tanks partly drained, a hot part and a spacecraft target well off the camera's
//                  axis, so the fuel and heat gauges, the target panel and its arrow are all shown;
//   "ExplosionView": the vehicle's crash explosion going off 60 m beyond it.
namespace engine {
class SceneManager;
}

namespace orvanta {

void RegisterFlightDisplayViews(engine::SceneManager& scenes);

}  // namespace orvanta
