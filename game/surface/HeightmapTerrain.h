#pragma once
// A flat patch of ground shaped by a height map: at start it builds the object "ProcPlane", a grid
// of 256 x 256 vertices one metre apart, each raised by scale times the brightness of its pixel.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/surface/HeightMap.h"

namespace orvanta {

class HeightmapTerrain : public engine::Component {
public:
    static constexpr int kSize = 256;  // vertices per side

    std::shared_ptr<const HeightMap> hMap;
    std::shared_ptr<engine::Material> material;
    float scale = 1.0f;  // m of height at full brightness

    void Start() override;
};

}  // namespace orvanta
