/*
 * Sizes and shifts interface objects from the canvas's screen size and safe area. FitScreenSize
 * and AdjustWithScreen do so once, in Start, and do not follow later changes; SafeAreaAdjuster
 * acts when its methods are called.
 */
#include "game/ui/ScreenFitting.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace orvanta {

using engine::Vector2;
using engine::ui::Canvas;
using engine::ui::RectTransform;

namespace {

void SetAnchoredX(RectTransform& r, float x) { r.setAnchoredPosition({x, r.anchoredPosition().y}); }

// A rectangle is positioned by x and y, a plain transform keeps its z as well.
void SetLocalX(engine::Transform& t, float x) {
    if (RectTransform* r = t.gameObject().GetComponent<RectTransform>()) {
        r->setLocalPosition({x, r->localPosition().y});
    } else {
        const engine::Vector3 p = t.localPosition();
        t.setLocalPosition({x, p.y, p.z});
    }
}

}  // namespace

void FitScreenSize::Start() {
    float ratio = AspectRatio;
    // Written as a negated comparison so that NaN is caught too.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) {
        engine::Log::Warning("FitScreenSize: \"" + gameObject().name() + "\" has the aspect ratio " + std::to_string(AspectRatio) +
                             ", which is not a positive number; 1.777 is used");
        ratio = 1.777f;
    }
    const float width = Canvas::screenSize().x;
    engine::ui::EnsureRectTransform(gameObject()).setSizeDelta({width, width / ratio});
}

void AdjustWithScreen::Start() {
    // The safe width rescaled to a screen 360 high: 2400 on a height of 1080 gives 800, so Left
    // goes to -800 and Right to 800.
    const float r = engine::Mathf::Round(Canvas::safeArea().width * 360.0f / Canvas::screenSize().y);
    if (engine::Transform* left = Left.get()) SetLocalX(*left, -r);
    if (engine::Transform* right = Right.get()) SetLocalX(*right, r);
}

void SafeAreaAdjuster::SetSafeAreaPositions() {
    const std::vector<Canvas*> canvases = gameObject().GetComponentsInParent<Canvas>();
    // The outermost canvas scales the interface; it refuses scale factors that are not positive.
    const float scale = canvases.empty() ? 1.0f : canvases.back()->scaleFactor();
    const engine::Rect safe = Canvas::safeArea();
    const float screenWidth = Canvas::screenSize().x;
    // Dividing by the scale turns screen pixels into canvas units. With a screen of 2400, a safe
    // area from 100 to 2300 and scale 2, right elements go to -50 and left ones to 50.
    for (const auto& ref : rightElements)
        if (RectTransform* r = ref.get()) SetAnchoredX(*r, -(screenWidth - (safe.x + safe.width)) / scale);
    for (const auto& ref : leftElements)
        if (RectTransform* r = ref.get()) SetAnchoredX(*r, safe.x / scale);
}

void SafeAreaAdjuster::SetPositionsNull() {
    for (const auto& ref : rightElements)
        if (RectTransform* r = ref.get()) SetAnchoredX(*r, 0.0f);
    for (const auto& ref : leftElements)
        if (RectTransform* r = ref.get()) SetAnchoredX(*r, 0.0f);
}

}  // namespace orvanta
