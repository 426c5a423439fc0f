#pragma once
// The design thumbnail: an orthographic camera that pictures the vehicle of the assembly building
// from the front, 512 x 512 pixels, written to "Rockets/Thumbs/<design name>.png" one rendered
// frame after it is asked for. The camera object stays switched off between pictures.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "game/world/ThumbnailCamera.h"

namespace engine {
class World;
}

namespace orvanta {

class ThumbTaker : public ThumbnailCamera {
public:
    static inline constexpr int kSize = 512;  // pixels, each way

    ThumbTaker();

    // The thumbnail camera created last.
    static inline engine::Ref<ThumbTaker> instance;

    // Switches the camera on 50 units in front of the centre (towards +z), looking at it, with a
    // new 512 x 512 target and an orthographic half-height of |height / 2 + 2|, and asks for the
    // picture of CallScene::CurrentRocket as it is now. A second request before the picture
    // replaces the first.
    void RequestThumb(float center_x, float center_y, float center_z, float height);

    // After the camera drew its frame: writes the picture and switches the camera off.
    void OnPostRender() override;

private:
    std::string designName_;

    static inline const bool processStateTracked_ = engine::ProcessState::Track(instance);
};

// The design thumbnail camera of a scene: the object "ThumbCamera", switched off, with an
// orthographic camera that draws only the parts' layer on a transparent background, and its
// ThumbTaker.
ThumbTaker& MakeDesignThumbCamera(engine::World& world);

}  // namespace orvanta
