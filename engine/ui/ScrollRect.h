#pragma once
// A list larger than its window that the player drags or scrolls: the content rectangle moves
// inside the viewport (which a RectMask2D usually clips), with elastic ends and inertia. The
// content is a direct child of the viewport, so both share units.
#include "engine/core/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // Moves with the normalised position (0 .. 1 each way: left to right, bottom to top).
    UIEvent<Vector2> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* r) { content_ = r; }
    // The window onto the content; this element unless set.
    RectTransform& viewport() const;
    void setViewport(RectTransform* r) { viewport_ = r; }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to spring back past an end
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    float scrollSensitivity = 20.0f;  // units per wheel step

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 n);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    void OnScroll(const PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    // The content's rectangle in the viewport's units.
    Rect ContentBounds() const;
    // How far the content must move (in its parent's units) to sit inside the viewport again,
    // were it moved by `delta` first.
    Vector2 OffsetToFit(Vector2 delta) const;
    void SetContentPosition(Vector2 position);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vector2 velocity_;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

}  // namespace engine::ui
