/*
 * Moves sideways lists and panels by pointer and lets them glide on after release.
 * HorizontalSlider polls the mouse in Update: a press is accepted or refused once, then posX
 * carries the movement of each frame, from the drag, the end springs and the fading glide.
 * SlidePanel is driven by drag events instead, which set its position and speed, and its Update
 * takes over when no drag is on. The two meet in Limits, which reads the range that FindLimit
 * measured half a second after the list was enabled.
 */
#include "game/ui/HorizontalSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace orvanta {

using engine::Input;
using engine::Mathf;
using engine::Vector2;
using engine::ui::RectTransform;

namespace {

// The object's position relative to its parent: the rectangle's where it has one.
Vector2 LocalPosition(const engine::GameObject& o) {
    if (const RectTransform* r = o.GetComponent<RectTransform>()) return r->localPosition();
    const engine::Vector3 p = o.transform().localPosition();
    return {p.x, p.y};
}

// Only x and y change; a plain transform keeps its depth.
void SetLocalPosition(engine::GameObject& o, Vector2 p) {
    if (RectTransform* r = o.GetComponent<RectTransform>()) r->setLocalPosition(p);
    else o.transform().setLocalPosition({p.x, p.y, o.transform().localPosition().z});
}

}  // namespace

// An enabled image on "GameWindows" refuses the press first. Then neighbouring hits are compared:
// a "Slide" element followed by one without the tag allows the drag, while a lone hit of either
// kind refuses it. A press that hits nothing is allowed.
bool HorizontalSlider::PressMayDrag(Vector2 pointer) {
    if (const engine::GameObject* windows = engine::World::current().Find("GameWindows")) {
        const engine::ui::Image* backdrop = windows->GetComponent<engine::ui::Image>();
        if (backdrop && backdrop->isActiveAndEnabled()) return false;
    }
    const std::vector<engine::ui::RaycastResult> hits = engine::ui::EventSystem::RaycastAll(pointer);
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < hits.size(); ++i) {
        const engine::GameObject* above = hits[i].gameObject.get();
        const engine::GameObject* below = hits[i + 1].gameObject.get();
        if (above && below && above->CompareTag("Slide") && !below->CompareTag("Slide")) return true;
    }
    return hits.empty();
}

// Runs at each enabling, so the limit is measured again; until the wait is over the previous
// limitX stays in force.
void HorizontalSlider::OnEnable() { StartRoutine(FindLimit()); }

engine::Routine HorizontalSlider::FindLimit() {
    // The list's items are laid out during its first frames.
    co_await engine::RealSeconds{0.5};
    // Stays infinite when no child is active, which the last line turns into a limit of 0. With
    // the farthest item at x 1200 the limit is -1200, the content position that brings that item
    // to where the origin started.
    float largest = -std::numeric_limits<float>::infinity();
    for (engine::Transform* child : transform().children())
        if (child->gameObject().activeSelf()) largest = std::max(largest, LocalPosition(child->gameObject()).x);
    limitX = std::isfinite(largest) ? -Mathf::Round(largest) : 0.0f;
}

void HorizontalSlider::Update() {
    const Vector2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        click = PressMayDrag(pointer);
        if (click) initialXPos = pointer.x;
    }
    // Checked after the press, so a press and release within one frame start no drag.
    if (Input::GetMouseButtonUp(0)) click = false;
    if (click) {
        // A mousePosX of 0 means there is no earlier position, so the first frame of a drag moves
        // nothing. With Multiplier at -1, a pointer going from 100 to 110 moves the content 10
        // units on a 1280-wide screen and 5 on a 2560-wide one.
        posX = mousePosX == 0.0f ? 0.0f : Multiplier * (mousePosX - pointer.x) / engine::ui::Canvas::screenSize().x * 1280.0f;
        mousePosX = pointer.x;
    } else {
        mousePosX = 0.0f;
    }
    Vector2 p = LocalPosition(gameObject());
    // The pull is measured from the limit itself, not from the 300-unit margin, so it sets in at 9
    // units a frame. With minimX at 300, content at 700 gets 0.0001 * 400 * 400 = 16 units.
    if (p.x - 300.0f > minimX) posX -= Smoothness * (minimX - p.x) * (minimX - p.x);
    if (p.x + 300.0f < limitX) posX += Smoothness * (limitX - p.x) * (limitX - p.x);
    p.x += posX;
    SetLocalPosition(gameObject(), p);
    const float dt = engine::Time::unscaledDeltaTime();
    // The smoothing time is a number of frames, 5 by default, because posX is movement per frame.
    // During a drag the next frame overwrites the result, so the fading shows only after release.
    posX = Mathf::SmoothDamp(posX, 0.0f, glideVelocity_, dt * LerpSmoothness, dt);
}

// Measures in the parent's rectangle because the panel's own moves with the drag.
bool SlidePanel::PointerInParent(Vector2 screenPosition, Vector2& point) const {
    const RectTransform* self = GetComponent<RectTransform>();
    const RectTransform* parent = self ? self->parentRect() : nullptr;
    return parent && parent->ScreenPointToLocalPoint(screenPosition, point);
}

// Without a HorizontalSlider on the first child the range is 0 to 300. Callers hand the results to
// std::clamp, which requires low not to exceed high.
void SlidePanel::Limits(float& low, float& high) const {
    low = 0.0f;
    high = 300.0f;
    const auto& children = transform().children();
    if (children.empty()) return;
    if (const HorizontalSlider* list = children.front()->gameObject().GetComponent<HorizontalSlider>()) {
        // Kept in order so a list whose items all sit left of its origin still has a range.
        low = std::min(list->limitX, list->minimX);
        high = std::max(list->limitX, list->minimX);
    }
}

void SlidePanel::OnBeginDrag(const engine::ui::PointerEventData& eventData) {
    Vector2 pointer;
    if (!PointerInParent(eventData.position, pointer)) return;
    // Keeps the grip: a panel at 100 grabbed at 140 stores -40, so a pointer at 170 puts it at
    // 130.
    initialPos = LocalPosition(gameObject()) - pointer;
    isdragging = true;
}

void SlidePanel::OnDrag(const engine::ui::PointerEventData& eventData) {
    Vector2 pointer;
    if (!isdragging || !PointerInParent(eventData.position, pointer)) return;
    // The event system may deliver a drag in a frame of no length (several events at once);
    // the speed is then kept instead of being divided by zero.
    const float dt = engine::Time::unscaledDeltaTime();
    // Must come before the panel is moved, since it compares the new target with the old position.
    // The target is not yet clamped here, so pulling past a limit still yields speed.
    if (dt > 0.0f) xvelocity = (pointer.x + initialPos.x - LocalPosition(gameObject()).x) / dt;
    float low, high;
    Limits(low, high);
    SetLocalPosition(gameObject(), {std::clamp(initialPos.x + pointer.x, low, high), -40.0f});
}

void SlidePanel::OnEndDrag(const engine::ui::PointerEventData&) { isdragging = false; }

void SlidePanel::Update() {
    if (isdragging) return;
    const float dt = engine::Time::unscaledDeltaTime();
    float low, high;
    Limits(low, high);
    const float x = LocalPosition(gameObject()).x + xvelocity * dt;
    // Stopping at a limit leaves xvelocity alone; it goes on fading below.
    SetLocalPosition(gameObject(), {std::clamp(x, low, high), -40.0f});
    // A drag of 0 or less gives an infinite smoothing time instead of a division by zero.
    const float smoothTime = drag > 0.0f ? 1.0f / drag : std::numeric_limits<float>::infinity();
    xvelocity = Mathf::SmoothDamp(xvelocity, 0.0f, glideSmoothing_, smoothTime, dt);
}

}  // namespace orvanta
