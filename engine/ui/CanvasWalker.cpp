/*
 * Walks the objects under a canvas depth first and hands each enabled graphic to a visitor,
 * together with its layout and the state gathered on the way down. Component types are sorted once
 * into sets of bits, which then steer the walk. Opacity, input switches and the clip rectangle
 * travel down by value, so one branch cannot affect its siblings. With layout applied, a fitter
 * runs before its object's layout is worked out, and a layout group before the children are
 * walked.
 */
#include "engine/ui/CanvasWalker.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {

Rect ScreenBounds(const RectLayout& layout) {
    const Rect& r = layout.rect;
    // All four corners are needed because the transform may rotate: a 10 x 10 square turned by 45
    // degrees needs a box about 14.1 wide.
    const Vector2 corners[4] = {layout.toScreen.MultiplyPoint({r.xMin(), r.yMin()}),
                                layout.toScreen.MultiplyPoint({r.xMin(), r.yMax()}),
                                layout.toScreen.MultiplyPoint({r.xMax(), r.yMax()}),
                                layout.toScreen.MultiplyPoint({r.xMax(), r.yMin()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

namespace {

// What a component is to the walk, worked out once per component type (the casts are the
// costly part of a walk over a thousand elements).
enum Kind : uint8_t {
    kOther = 0,
    kRect = 1,
    kGraphic = 2,
    kGroup = 4,
    kLayout = 8,
    kFitter = 16,
    kMask = 32,
};

uint8_t KindOf(Component* c) {
    // Keyed by the type's type_info object: should a type have two, it is merely worked out twice.
    static std::unordered_map<const std::type_info*, uint8_t> kinds;
    // Adds an entry only for a type not met before, so the casts below run once for it. A Canvas
    // gets no bit, so a nested one is walked like a plain object.
    auto [it, added] = kinds.try_emplace(&typeid(*c), kOther);
    if (added) {
        uint8_t k = kOther;
        if (dynamic_cast<RectTransform*>(c)) k |= kRect;
        if (dynamic_cast<Graphic*>(c)) k |= kGraphic;
        if (dynamic_cast<CanvasGroup*>(c)) k |= kGroup;
        if (dynamic_cast<LayoutGroup*>(c)) k |= kLayout;
        if (dynamic_cast<ContentSizeFitter*>(c)) k |= kFitter;
        if (dynamic_cast<RectMask2D*>(c)) k |= kMask;
        it->second = k;
    }
    return it->second;
}

class Walker {
public:
    Walker(Canvas& canvas, bool applyLayout, CanvasVisitor& visitor)
        : canvas_(canvas), applyLayout_(applyLayout), visitor_(visitor) {}

    // An inactive object, or one being destroyed, ends the walk for its whole subtree. Below the
    // root, an object without an enabled RectTransform takes over its parent's layout.
    void Walk(GameObject& object, const RectLayout& parent, WalkState state, bool root) {
        if (!object.activeInHierarchy() || object.isBeingDestroyed()) return;
        RectTransform* rect = nullptr;
        LayoutGroup* group = nullptr;
        ContentSizeFitter* fitter = nullptr;
        bool mask = false;
        size_t firstGraphic = graphics_.size();
        for (const auto& c : object.components()) {
            Component* component = c.get();
            const uint8_t kind = KindOf(component);
            if (kind == kOther || !component->enabled()) continue;
            // Each of these types derives from Component alone or first, so the casts are exact.
            if (kind & kRect) rect = static_cast<RectTransform*>(component);
            // Only collected here: a group, mask or rectangle later in the component list must
            // still count for these graphics.
            if (kind & kGraphic) graphics_.push_back(static_cast<Graphic*>(component));
            if (kind & kGroup) {
                const auto* cg = static_cast<CanvasGroup*>(component);
                if (cg->ignoreParentGroups()) {
                    state.alpha = cg->alpha();
                    state.interactable = cg->interactable();
                    state.blocksRaycasts = cg->blocksRaycasts();
                } else {
                    // Nested groups multiply, 0.5 under 0.5 giving 0.25; with ignoreParentGroups
                    // the inner one would stay at 0.5.
                    state.alpha *= cg->alpha();
                    state.interactable = state.interactable && cg->interactable();
                    state.blocksRaycasts = state.blocksRaycasts && cg->blocksRaycasts();
                }
            }
            if (kind & kLayout) group = static_cast<LayoutGroup*>(component);
            if (kind & kFitter) fitter = static_cast<ContentSizeFitter*>(component);
            if (kind & kMask) mask = true;
        }
        // Runs before ChildLayout so that the layout includes what the fitter sets. The root is
        // left out because its layout comes from the canvas.
        if (applyLayout_ && fitter && rect && !root) fitter->Fit(*rect);
        const RectLayout layout = root ? canvas_.RootLayout() : (rect ? rect->ChildLayout(parent) : parent);
        if (applyLayout_ && group && rect) group->SetLayout(*rect);
        // Set before the visits, so a mask also clips the graphics on its own object. Nested masks
        // keep only the overlap, and a rotated mask clips to its screen-aligned box.
        if (mask && rect) {
            const Rect bounds = ScreenBounds(layout);
            state.clipRect = state.clipped ? state.clipRect.Intersection(bounds) : bounds;
            state.clipped = true;
        }
        const size_t lastGraphic = graphics_.size();
        for (size_t i = firstGraphic; i < lastGraphic; ++i) visitor_.Visit(*graphics_[i], layout, state);
        // Emptied before the children are walked, so they reuse the same storage.
        graphics_.resize(firstGraphic);
        const Transform& t = object.transform();
        for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i).gameObject(), layout, state, false);
    }

private:
    Canvas& canvas_;
    bool applyLayout_;
    CanvasVisitor& visitor_;
    std::vector<Graphic*> graphics_;  // a stack shared by the levels of the walk
};

}  // namespace

void WalkCanvas(Canvas& canvas, bool applyLayout, CanvasVisitor& visitor) {
    Walker walker(canvas, applyLayout, visitor);
    WalkState state;
    state.pixelScale = canvas.scaleFactor();
    walker.Walk(canvas.gameObject(), canvas.RootLayout(), state, true);
}

}  // namespace engine::ui
