#pragma once
// Two simple drawings of the same family as the map's lines, each on an object with a polyline:
// Orvanta, a numerical preview of where the focused vehicle falls (semi-implicit Euler steps under
// the nearest planet's gravity, from its centre of mass and velocity), and OrvantaRenderer, an
// axis-aligned conic outline. Both are rebuilt every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
}

namespace orvanta {

class Orvanta : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> Renderer;
    int limit = 200;          // points
    float TimeScale = 1.0f;   // s per step

    void Update() override;
};

class OrvantaRenderer : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> Renderer;
    int segments = 64;
    float xAxis = 1.0f, yAxis = 1.0f;

    void Update() override;
};

}  // namespace orvanta
