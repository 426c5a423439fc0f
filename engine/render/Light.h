#pragma once
// A light: directional (like the sun: its object's forward axis is the way the light travels)
// or a point light with a range. It lights the renderers whose layer is in its culling mask.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    explicit Light(LightType type = LightType::Directional);
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;                 // point lights: no light beyond this distance, m
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: lights layer n

    bool Lights(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
    // colour x intensity, the light a surface facing it receives.
    Color energy() const { return color * intensity; }
};

}  // namespace engine
