#pragma once
// The spacecraft thumbnail of the flight scene: an orthographic camera that pictures the focused
// vehicle from behind along its own forward axis, 128 x 128 pixels, written to
// "Worlds/DefaultWorld/Thumbs/<spacecraft id>.png" one rendered frame after the world save asks
// for it. Until the picture is taken the camera follows the vehicle; then it switches off.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "game/world/ThumbnailCamera.h"

namespace engine {
class World;
}

namespace orvanta {

class SpacecraftThumb : public ThumbnailCamera {
public:
    static inline constexpr int kSize = 128;  // pixels, each way

    SpacecraftThumb();

    // The spacecraft thumbnail camera created last.
    static inline engine::Ref<SpacecraftThumb> instance;

    engine::Ref<engine::GameObject> targetSpacecraft;

    // t is the root of the vehicle to picture (it carries PartGravity): logs "Requested thumb for
    // height " and the vehicle's height, switches the camera on 50 units behind the vehicle
    // looking along its forward axis (its up axis up) with a new 128 x 128 target and an
    // orthographic half-height of |height / 1.8 + 2|, and takes it off any parent.
    void RequestThumb(engine::GameObject& t);

    // Switches the camera off while no picture is waiting; keeps it behind the moving target.
    void Update() override;
    // With a focused vehicle: writes the waiting picture under the focused vehicle's id, then
    // switches the camera off.
    void OnPostRender() override;

private:
    void FollowTarget();

    static inline const bool processStateTracked_ = engine::ProcessState::Track(instance);
};

// The spacecraft thumbnail camera of the flight scene: the object "SpacecraftThumbCamera",
// switched off, drawing the parts' layer on a transparent background, with its SpacecraftThumb.
SpacecraftThumb& MakeSpacecraftThumbCamera(engine::World& world);

}  // namespace orvanta
