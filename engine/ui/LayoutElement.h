#pragma once
// Sizes an element asks of the layout groups that place it: a minimum, a preferred size and a
// share of the space left over (flexible). Texts, images and layout groups answer for
// themselves; a LayoutElement overrides them.
#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

// Implemented by components that have an opinion on the size of their element. A negative value
// means no opinion. axis 0 is the width, 1 the height.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual LayoutSizes layoutSizes(int axis) const = 0;
    // Among several components of one object the highest priority answers.
    virtual int layoutPriority() const { return 0; }
};

class LayoutElement final : public Component, public ILayoutElement {
public:
    // The layout groups above skip this element and leave its rectangle alone.
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    LayoutSizes layoutSizes(int axis) const override;
    int layoutPriority() const override { return 1; }
};

namespace LayoutUtility {
// The element's sizes along the axis: for each of the three values, the answer of the enabled
// component with the highest priority that has one; 0 where none has.
LayoutSizes GetSizes(const RectTransform& element, int axis);
// Whether the layout groups above place this element.
bool TakesPartInLayout(const RectTransform& element);
}  // namespace LayoutUtility

// Gives its element the size its contents ask for (a list that grows with its entries).
class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applied when the canvas lays itself out, before the element's children are placed.
    void Fit(RectTransform& element) const;
};

}  // namespace engine::ui
