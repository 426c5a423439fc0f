#pragma once
// Layout groups place the active children of their element (lists and grids of buttons). They
// run when the canvas lays itself out, from the canvas down, before the children are drawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement {
public:
    RectOffset padding;
    // Where the children sit when they do not fill the element.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children inside the element's rectangle.
    virtual void SetLayout(RectTransform& element) = 0;

    void Awake() override;

protected:
    // The children the group places, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Hangs the child from the element's upper-left corner: `position` from the left (axis 0)
    // or top (axis 1) edge, `size` long.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    // The children are given sizes (from their minimum, preferred and flexible sizes) ...
    bool childControlWidth = true;
    bool childControlHeight = true;
    // ... and share the space left over (or, without size control, are spread over it).
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout(RectTransform& element) override;
    LayoutSizes layoutSizes(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void LayoutAlongMainAxis(RectTransform& element, const std::vector<RectTransform*>& children, int axis);
    void LayoutAcross(RectTransform& element, const std::vector<RectTransform*>& children, int axis);
    LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

    bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    // Horizontal fills a row before starting the next one.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // columns or rows, at least 1

    void SetLayout(RectTransform& element) override;
    LayoutSizes layoutSizes(int axis) const override;

private:
    // Columns and rows for this many children in the element.
    void GridShape(const RectTransform& element, int count, int& columns, int& rows) const;
};

}  // namespace engine::ui
