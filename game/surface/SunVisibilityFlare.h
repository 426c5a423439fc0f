#pragma once
// The lens-flare layer of a camera: a glow on the sun and a row of rings and discs along the line
// from the sun through the middle of the picture, drawn just in front of the camera and tinted by
// the sun light's colour. The sunlight component switches the layer off while a planet covers the
// sun; switched off, no flare is drawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace orvanta {

class FlareLayer : public engine::Component {
public:
    static constexpr const char* kShaderName = "LensFlare";
    static constexpr const char* kElementName = "Flare";

    // The directional light whose sun is flared; "Orvanta_SunLight" when not set.
    engine::Ref<engine::GameObject> sunLight;
    float brightness = 1.0f;  // of the whole flare

    // Makes the flare elements (children of the camera, hidden until placed).
    void Awake() override;
    // Places the elements for this frame's camera and sun, after the camera has moved.
    void LateUpdate() override;
    void OnDisable() override;

    // How many elements are drawn this frame.
    int shownElements() const;

private:
    void Hide();
    std::vector<engine::Ref<engine::GameObject>> elements_;
};

}  // namespace orvanta
