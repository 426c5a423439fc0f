/*
 * Merges the size wishes of an element's components into one answer per axis. GetSizes asks the
 * enabled ILayoutElement components, a LayoutElement answering from its plain fields.
 * ContentSizeFitter writes the merged answer into the element's rectangle, and TakesPartInLayout
 * decides whether a group places the element at all.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

LayoutSizes LayoutElement::layoutSizes(int axis) const {
    if (axis == 0) return {minWidth, preferredWidth, flexibleWidth};
    return {minHeight, preferredHeight, flexibleHeight};
}

namespace LayoutUtility {

LayoutSizes GetSizes(const RectTransform& element, int axis) {
    LayoutSizes out;
    // The three values are contested separately: a LayoutElement (priority 1) with minWidth 50 and
    // preferredWidth -1 sets the minimum but leaves the preferred size to a component of priority
    // 0. On equal priority the larger value wins.
    int priority[3] = {-1000000, -1000000, -1000000};
    for (const auto& c : element.gameObject().components()) {
        const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->enabled()) continue;
        const LayoutSizes s = e->layoutSizes(axis);
        const int p = e->layoutPriority();
        const float values[3] = {s.min, s.preferred, s.flexible};
        float* slots[3] = {&out.min, &out.preferred, &out.flexible};
        for (int i = 0; i < 3; ++i) {
            if (values[i] < 0.0f) continue;
            if (p > priority[i] || (p == priority[i] && values[i] > *slots[i])) {
                priority[i] = p;
                *slots[i] = values[i];
            }
        }
    }
    // The preferred size is never below the minimum.
    if (out.preferred < out.min) out.preferred = out.min;
    return out;
}

bool TakesPartInLayout(const RectTransform& element) {
    if (!element.gameObject().activeInHierarchy()) return false;
    const auto* e = element.GetComponent<LayoutElement>();
    return !(e && e->enabled() && e->ignoreLayout);
}

}  // namespace LayoutUtility

void ContentSizeFitter::Fit(RectTransform& element) const {
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        // Asked for inside the loop, so the height is worked out with a fitted width already in
        // place.
        const LayoutSizes s = LayoutUtility::GetSizes(element, axis);
        const float size = modes[axis] == FitMode::MinSize ? s.min : s.preferred;
        element.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                          size);
    }
}

}  // namespace engine::ui
