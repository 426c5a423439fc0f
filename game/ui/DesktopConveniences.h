#pragma once
// Keys and pointer pictures for desktop builds.
//
// DisableUI hides and shows the whole interface (the canvas of "UI") with the P key, for clean
// screenshots. FullscreenToggle switches between a window and full screen with F11.
// CustomCursor shows the game's own pointer and its pressed picture while a mouse button is held.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
struct Image;
}

namespace orvanta {

class DisableUI : public engine::Component {
public:
    void Update() override;
};

class FullscreenToggle : public engine::Component {
public:
    void Update() override;
};

class CustomCursor : public engine::Component {
public:
    std::shared_ptr<const engine::Image> normalCursor;
    std::shared_ptr<const engine::Image> clickCursor;
    // The pixel of both pictures that points, from their upper-left corner.
    static constexpr engine::Vector2 hotspot{16.0f, 16.0f};

    // The pressed picture while the primary or the secondary button is held, else the normal one.
    void HandleCursorChange();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace orvanta
