#pragma once
// Input from SDL events: keyboard, text, mouse, wheel, touches and game controllers (sticks,
// buttons, rumble). Works with or without a window; with one, positions are converted to pixels
// of the window with the origin at its bottom left. It reads the whole SDL event queue: closing
// the window asks the world to quit, and going to the background (phones) pauses the application.
// As on phones, a touch also arrives as the primary mouse button at the same place (SDL's mouse
// emulation), so code that only reads the mouse still works on a touch screen.
#include <memory>

#include "engine/input/InputBackend.h"

namespace engine {

class SdlInput final : public InputBackend {
public:
    SdlInput();
    ~SdlInput() override;

    void Vibrate(float strength, float seconds) override;
    void ApplyCursor(CursorLockMode mode, bool visible) override;
    void ApplyCursorImage(const std::shared_ptr<const Image>& image, Vector2 hotspot) override;

protected:
    void Poll(InputState& state) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
