/*
 * Moves a content rectangle inside a viewport in answer to drags, the wheel and leftover speed.
 * The input handlers write the content's anchored position at once, while LateUpdate springs it
 * back past an end, lets it glide, samples the drag speed and raises onValueChanged. Each mover
 * except setNormalizedPosition relies on OffsetToFit to learn how far a position lies outside the
 * limits, and all of them write through SetContentPosition. Helpers that dereference content_
 * without a check count on their callers having tested it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

namespace {

// Resistance when dragged past an end: the further out, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    // A viewport without size would divide by zero below, so it gives no stretch.
    if (viewSize <= 0.0f) return 0.0f;
    // Approaches viewSize but never exceeds it. With a view of 200, a pull of 100 gives (1 - 1 /
    // 1.275) * 200, about 43, in the direction of the pull.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

// Axis 0 is x and any other is y. This overload returns a reference, so loops over both axes can
// assign through it.
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

RectTransform& ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return *v;
    return EnsureRectTransform(gameObject());
}

// Takes the smallest upright box around the four corners, measured in the viewport's space.
// content_ must be set.
Rect ScrollRect::ContentBounds() const {
    const RectTransform* c = content_.get();
    const RectTransform& view = viewport();
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector2& corner : c->GetWorldCorners()) {
        Vector2 local;
        // One corner that can't be converted makes the whole box meaningless, so an empty
        // rectangle is returned.
        if (!view.ScreenPointToLocalPoint(corner, local)) return {};
        lo = Vector2::Min(lo, local);
        hi = Vector2::Max(hi, local);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Tests a position before it is applied: callers pass the proposed position minus the current one.
// A switched off axis keeps an offset of 0, as does everything when movement is unrestricted.
Vector2 ScrollRect::OffsetToFit(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content_) return offset;
    const Rect view = viewport().rect();
    Rect bounds = ContentBounds();
    bounds.x += delta.x;
    bounds.y += delta.y;
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float contentMin = Axis(bounds.min(), a), contentMax = Axis(bounds.max(), a);
        const float viewMin = Axis(view.min(), a), viewMax = Axis(view.max(), a);
        if (contentMax - contentMin < viewMax - viewMin) {
            // Shorter than the window: held at the start (the left, or the top).
            Axis(offset, a) = a == 0 ? viewMin - contentMin : viewMax - contentMax;
        } else if (contentMin > viewMin) {
            // A gap at the low end: content from 10 to 250 in a view from 0 to 100 gets -10.
            Axis(offset, a) = viewMin - contentMin;
        } else if (contentMax < viewMax) {
            // A gap at the high end: content from -200 to 80 in a view from 0 to 100 gets +20.
            Axis(offset, a) = viewMax - contentMax;
        }
    }
    return offset;
}

// An axis that is switched off keeps its present coordinate, so callers may pass a full position
// without masking it.
void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content_.get();
    Vector2 p = c->anchoredPosition();
    if (horizontal) p.x = position.x;
    if (vertical) p.y = position.y;
    c->setAnchoredPosition(p);
}

// Gives the share of the hidden length that lies before the view's low edge. Content from -50 to
// 250 in a view from 0 to 100 hides 200, so the result is 50 / 200 = 0.25. An axis with nothing to
// scroll reads 0.
Vector2 ScrollRect::normalizedPosition() const {
    if (!content_) return {};
    const Rect view = viewport().rect(), bounds = ContentBounds();
    Vector2 n;
    for (int a = 0; a < 2; ++a) {
        const float range = Axis(bounds.size(), a) - Axis(view.size(), a);
        Axis(n, a) = range > 0.0f ? (Axis(view.min(), a) - Axis(bounds.min(), a)) / range : 0.0f;
    }
    return n;
}

void ScrollRect::setNormalizedPosition(Vector2 n) {
    if (!content_) return;
    const Rect view = viewport().rect(), bounds = ContentBounds();
    Vector2 p = content_->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float range = Axis(bounds.size(), a) - Axis(view.size(), a);
        if (range <= 0.0f) continue;
        // The inverse of normalizedPosition: with 200 hidden and n = 0.25 the content's low edge
        // belongs 50 below the view's.
        const float wantedMin = Axis(view.min(), a) - Mathf::Clamp01(Axis(n, a)) * range;
        Axis(p, a) += wantedMin - Axis(bounds.min(), a);
    }
    SetContentPosition(p);
    // Leftover speed would carry the content away from the place just set. Listeners hear of the
    // move from LateUpdate.
    velocity_ = {};
}

// Stops a glide before the new drag, so its old speed doesn't mix into the next one.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !content_ || !isActiveAndEnabled()) return;
    // From where the press began, so the content stays under the finger once the drag starts.
    if (!viewport().ScreenPointToLocalPoint(eventData.pressPosition, pointerStart_)) return;
    // Stored together with pointerStart_; OnDrag needs both from the same moment.
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    if (!dragging_ || eventData.button != InputButton::Left || !content_) return;
    Vector2 local;
    if (!viewport().ScreenPointToLocalPoint(eventData.position, local)) return;
    // Worked out from the start of the drag and not from the last event, so the elastic give below
    // doesn't build up from one event to the next.
    Vector2 position = contentStart_ + (local - pointerStart_);
    const Vector2 offset = OffsetToFit(position - content_->anchoredPosition());
    // Held inside the viewport; an elastic list gives way a little, less the further it is pulled.
    position += offset;
    // offset has just brought the content back to the end; subtracting the damped part lets it out
    // again. A pull 100 too far in a view of 200 ends about 43 out.
    if (movementType == MovementType::Elastic) {
        const Vector2 view = viewport().rect().size();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentPosition(position);
}

// velocity_ is left as sampled, and LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(const PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& eventData) {
    if (!content_ || !isActiveAndEnabled()) return;
    Vector2 delta = eventData.scrollDelta;
    delta.y = -delta.y;  // the wheel away from the player shows what is above
    // A list that only scrolls one way takes the wheel for that way.
    if (vertical && !horizontal) {
        // The stronger wheel axis wins: (3, -1) scrolls a vertical list by 3.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
    // An elastic list may overshoot here, and LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += OffsetToFit(position - content_->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = OffsetToFit({});
    Vector2 position = c->anchoredPosition();
    // The spring and the glide wait while a drag holds the content, and are skipped when it rests
    // within its limits.
    if (!dragging_ && dt > 0.0f && (offset.sqrMagnitude() > 0.0f || velocity_.sqrMagnitude() > 0.0f)) {
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0.0f) {
                float speed = Axis(velocity_, a);
                const float target = Axis(position, a) + Axis(offset, a);
                // speed is carried between frames through velocity_, so a glide that runs past an
                // end flows into the spring without a jolt.
                Axis(position, a) = Mathf::SmoothDamp(Axis(position, a), target, speed, elasticity, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                    // Lands exactly on the end once slow and close, instead of creeping towards
                    // it.
                    if (std::fabs(target - Axis(position, a)) < 0.01f) Axis(position, a) = target;
                }
                Axis(velocity_, a) = speed;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after a second, in one step or in many.
                float v = Axis(velocity_, a) * std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                Axis(velocity_, a) = v;
                Axis(position, a) += v * dt;
            } else {
                Axis(velocity_, a) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) position += OffsetToFit(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f && hasPrevious_) {
        const Vector2 now = (c->anchoredPosition() - previousPosition_) / dt;
        // Blends towards this frame's speed, by a fifth when dt is 0.02, so one uneven frame
        // doesn't decide the speed at release.
        velocity_ = Vector2::Lerp(velocity_, now, dt * 10.0f);
    }
    // Comparing positions catches every kind of move, and must come before previousPosition_ is
    // overwritten. The first update has nothing to compare with and stays silent.
    if (hasPrevious_ && !(c->anchoredPosition() == previousPosition_)) onValueChanged.Invoke(normalizedPosition());
    previousPosition_ = c->anchoredPosition();
    hasPrevious_ = true;
}

}  // namespace engine::ui
