#pragma once
// Where the frame's input comes from. A backend is a subsystem of the world: at the start of
// every frame it reports what happened since the last one into Input::state(). The newest backend
// created is the one Input uses (for haptics and the cursor); it leaves the world when destroyed.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace engine {

class InputBackend : public Subsystem {
public:
    ~InputBackend() override;
    InputBackend(const InputBackend&) = delete;
    InputBackend& operator=(const InputBackend&) = delete;

    // Starts the frame in Input::state(), lets the backend report, then works out the axes over
    // the unscaled frame time (so the interface still answers while the game is paused).
    void BeginFrame() final;

    // A short vibration where the device has one.
    virtual void Vibrate(float /*strength*/, float /*seconds*/) {}
    // Shows, hides, locks or confines the system cursor.
    virtual void ApplyCursor(CursorLockMode /*mode*/, bool /*visible*/) {}
    // Shows the pointer as the image (the system arrow for null) where there is a pointer to show.
    virtual void ApplyCursorImage(const std::shared_ptr<const Image>& /*image*/, Vector2 /*hotspot*/) {}

protected:
    // Registers with the current world, if there is one, and becomes Input's backend.
    InputBackend();
    virtual void Poll(InputState& state) = 0;

private:
    World* world_ = nullptr;
};

// No device at all: nothing is ever pressed. For tests and headless runs without a script.
class NullInput final : public InputBackend {
public:
    NullInput() = default;

protected:
    void Poll(InputState&) override {}
};

}  // namespace engine
