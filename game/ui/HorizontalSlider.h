#pragma once
// Sideways-dragged lists (the launch sites, say).
//
// HorizontalSlider is the list's content: a press that does not land on another control lets the
// finger drag it; released, it glides on and slows down, and ends that overshoot the list by more
// than 300 units are pulled back by a spring that grows with the square of the distance.
// SlidePanel is a panel dragged with the pointer events, gliding on with its last speed and
// kept between the limits of the HorizontalSlider on its first child.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"

namespace orvanta {

class HorizontalSlider : public engine::Component {
public:
    // The leftmost x the content may rest at: minus the largest x of its children (interface units).
    float limitX = 0.0f;
    // The rightmost.
    float minimX = 300.0f;
    float LerpSmoothness = 5.0f;  // frames of smoothing of the glide
    float Smoothness = 0.0001f;   // strength of the spring at the ends
    // The pointer x of the last frame while dragging (0 otherwise).
    float mousePosX = 0.0f;
    // Scales the drag, measured in units of a 1280-pixel-wide screen; -1 follows the finger.
    float Multiplier = -1.0f;
    // Units the content moves this frame.
    float posX = 0.0f;
    // The pointer x where the current drag began (site buttons tell a tap from a drag by it).
    float initialXPos = 0.0f;
    bool click = false;

    // Whether a press at the pointer may drag the list: not over another interface element (a
    // "Slide" element over one without that tag is part of the list), not while a game window is open.
    static bool PressMayDrag(engine::Vector2 pointer);

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine FindLimit();

    float glideVelocity_ = 0.0f;  // the smoothing's own state
};

class SlidePanel : public engine::Component,
                   public engine::ui::IBeginDragHandler,
                   public engine::ui::IDragHandler,
                   public engine::ui::IEndDragHandler {
public:
    float drag = 1.0f;       // 1 / seconds of smoothing of the glide
    float xvelocity = 0.0f;  // units per second
    engine::Vector2 initialPos;
    bool isdragging = false;

    void OnBeginDrag(const engine::ui::PointerEventData& eventData) override;
    void OnDrag(const engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(const engine::ui::PointerEventData& eventData) override;
    void Update() override;

private:
    // The pointer in the parent's rectangle; false when there is none to measure against.
    bool PointerInParent(engine::Vector2 screenPosition, engine::Vector2& point) const;
    // The limits of the list on the first child, lowest first.
    void Limits(float& low, float& high) const;

    float glideSmoothing_ = 0.0f;  // the glide's smoothing speed, units per second per second
};

}  // namespace orvanta
