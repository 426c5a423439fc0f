/*
 * Places the children of an element in a row, a column or a grid, and reports how much room the
 * group itself would like. Both jobs start from LayoutChildren; measuring (layoutSizes) changes
 * nothing, while SetLayout writes anchors, size and position through SetChildAlongAxis. Since a
 * group is itself an ILayoutElement, a group around it gets its sizes through
 * LayoutUtility::GetSizes, so measuring runs down nested groups. The two axes are handled
 * separately, 0 from the left and 1 from the top downwards.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

float Component2(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetComponent2(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
float AlignmentFraction(TextAnchor a, int axis) { return axis == 0 ? HorizontalFraction(a) : VerticalFraction(a); }
float PaddingStart(const RectOffset& p, int axis) { return axis == 0 ? p.left : p.top; }
float PaddingTotal(const RectOffset& p, int axis) { return axis == 0 ? p.horizontal() : p.vertical(); }

}  // namespace

void LayoutGroup::Awake() { EnsureRectTransform(gameObject()); }

// Direct children only, and those without a RectTransform are skipped. The pointers are not owned.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children())
        if (auto* r = child->gameObject().GetComponent<RectTransform>(); r && LayoutUtility::TakesPartInLayout(*r))
            out.push_back(r);
    return out;
}

// Only the given axis is touched, so a full placement takes one call per axis. With both anchors
// on the same point sizeDelta is the size itself, whatever the parent measures.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    Vector2 low = child.anchorMin(), high = child.anchorMax();
    const float anchor = axis == 0 ? 0.0f : 1.0f;  // the upper-left corner of the parent
    SetComponent2(low, axis, anchor);
    SetComponent2(high, axis, anchor);
    child.SetAnchors(low, high);
    Vector2 sizeDelta = child.sizeDelta();
    SetComponent2(sizeDelta, axis, size);
    child.setSizeDelta(sizeDelta);
    Vector2 p = child.anchoredPosition();
    const float pivot = Component2(child.pivot(), axis);
    // The anchored position refers to the pivot, and y grows upwards while `position` counts down
    // from the top. Position 10, size 40 and pivot 0.5 give 30 on axis 0 and -30 on axis 1.
    SetComponent2(p, axis, axis == 0 ? position + size * pivot : -position - size * (1.0f - pivot));
    child.setAnchoredPosition(p);
}

// --- rows and columns ----------------------------------------------------------------------

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    LayoutSizes s;
    if (controls(axis)) {
        s = LayoutUtility::GetSizes(child, axis);
    } else {
        // Without size control the child's present size is both minimum and preferred, so it
        // neither shrinks nor grows.
        const float size = Component2(child.size(), axis);
        s = {size, size, 0.0f};
    }
    // Forced expansion gives a child at least one share of the spare space; a larger flexible size
    // of its own is kept.
    if (expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::layoutSizes(int axis) const {
    const std::vector<RectTransform*> children = LayoutChildren();
    // Along the group's direction the children add up; across it the largest one decides.
    const bool along = (axis == 1) == vertical_;
    LayoutSizes total;
    for (const RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        if (along) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // The count is unsigned, so size() - 1 would wrap round for an empty group. Three children
    // with spacing 10 add 20.
    if (along && !children.empty()) {
        const float gaps = spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    // Padding counts even with no children. The flexible size is a share, not a length, and gets
    // none.
    total.min += PaddingTotal(padding, axis);
    total.preferred += PaddingTotal(padding, axis);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectTransform& element) {
    const std::vector<RectTransform*> children = LayoutChildren();
    // Also keeps size() - 1 in LayoutAlongMainAxis from wrapping round.
    if (children.empty()) return;
    const int mainAxis = vertical_ ? 1 : 0;
    LayoutAlongMainAxis(element, children, mainAxis);
    LayoutAcross(element, children, 1 - mainAxis);
}

void HorizontalOrVerticalLayoutGroup::LayoutAlongMainAxis(RectTransform& element,
                                                          const std::vector<RectTransform*>& children, int axis) {
    const float available = Component2(element.rect().size(), axis) - PaddingTotal(padding, axis);
    // The children are measured once, before the first is moved, so the totals and the slots below
    // rest on the same numbers.
    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    float totalMin = spacing * static_cast<float>(children.size() - 1), totalPreferred = totalMin, totalFlexible = 0;
    for (const RectTransform* child : children) {
        sizes.push_back(ChildSizes(*child, axis));
        totalMin += sizes.back().min;
        totalPreferred += sizes.back().preferred;
        totalFlexible += sizes.back().flexible;
    }
    // Between the minimum and the preferred sizes when space is short; the rest is shared out by
    // flexibility (or, with nothing flexible, moves the row as the alignment says).
    float t = 1.0f, extra = 0.0f;
    // With minimums of 100 and preferred sizes of 200 in total, 150 available gives t = 0.5 and
    // each slot lies halfway between its two sizes. Below the total minimum t stays 0 and the
    // children run past the edge. The last branch covers equal totals, where the division would be
    // by zero.
    if (available >= totalPreferred) extra = available - totalPreferred;
    else if (totalPreferred > totalMin) t = Mathf::Clamp01((available - totalMin) / (totalPreferred - totalMin));
    else t = 0.0f;
    float position = PaddingStart(padding, axis);
    // With flexible children the slots take up all of `extra`, so the start must not move as well.
    if (totalFlexible <= 0.0f) position += extra * AlignmentFraction(childAlignment, axis);
    for (size_t i = 0; i < children.size(); ++i) {
        const LayoutSizes& s = sizes[i];
        float slot = Mathf::LerpUnclamped(s.min, s.preferred, t);
        // Extra 80 shared between flexible sizes 1 and 3 adds 20 and 60.
        if (totalFlexible > 0.0f) slot += extra * s.flexible / totalFlexible;
        if (controls(axis)) {
            SetChildAlongAxis(*children[i], axis, position, slot);
        } else {
            // The child keeps its own size and is aligned inside its slot, which is larger only by
            // its share of the extra space.
            const float own = Component2(children[i]->size(), axis);
            SetChildAlongAxis(*children[i], axis, position + (slot - own) * AlignmentFraction(childAlignment, axis), own);
        }
        position += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::LayoutAcross(RectTransform& element, const std::vector<RectTransform*>& children,
                                                   int axis) {
    const float inner = Component2(element.rect().size(), axis) - PaddingTotal(padding, axis);
    const float fraction = AlignmentFraction(childAlignment, axis);
    for (RectTransform* child : children) {
        float size;
        if (controls(axis)) {
            const LayoutSizes s = ChildSizes(*child, axis);
            // With 200 inside, a minimum of 50 and a preferred size of 120, the child gets 120, or
            // 200 when it is flexible. With only 30 inside it still gets its minimum of 50.
            size = Mathf::Clamp(inner, s.min, s.flexible > 0.0f ? std::max(inner, s.min) : s.preferred);
        } else {
            size = Component2(child->size(), axis);
        }
        // When the child is larger than the room the difference is negative, so the overhang is
        // split by the alignment too: 30 inside, size 50 and fraction 0.5 start it 10 before the
        // padding edge.
        SetChildAlongAxis(*child, axis, PaddingStart(padding, axis) + (inner - size) * fraction, size);
    }
}

// --- grid ----------------------------------------------------------------------------------

void GridLayoutGroup::GridShape(const RectTransform& element, int count, int& columns, int& rows) const {
    // Both are kept at 1 or more, so the divisions below never divide by zero and an empty grid
    // still has the shape of one cell.
    const int fixed = std::max(1, constraintCount);
    const int n = std::max(1, count);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
            rows = (n + columns - 1) / columns;
            return;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = (n + rows - 1) / rows;
            return;
        case Constraint::Flexible: break;
    }
    const Vector2 size = element.rect().size();
    if (startAxis == Axis::Horizontal) {
        // n cells have only n - 1 gaps, so one spacing is added before dividing by cell plus gap:
        // 320 wide with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The small
        // addition keeps rounding errors from losing a column that just fits.
        const float room = size.x - padding.horizontal() + spacing.x + 0.001f;
        columns = std::max(1, static_cast<int>(std::floor(room / (cellSize.x + spacing.x))));
        rows = (n + columns - 1) / columns;
    } else {
        const float room = size.y - padding.vertical() + spacing.y + 0.001f;
        rows = std::max(1, static_cast<int>(std::floor(room / (cellSize.y + spacing.y))));
        columns = (n + rows - 1) / rows;
    }
}

LayoutSizes GridLayoutGroup::layoutSizes(int axis) const {
    const int n = static_cast<int>(LayoutChildren().size());
    const auto* element = GetComponent<RectTransform>();
    int columns = 1, rows = 1;
    // A flexible grid takes its shape from the element's present rectangle, so the sizes reported
    // here change with it.
    if (element) GridShape(*element, n, columns, rows);
    const int cells = axis == 0 ? columns : rows;
    const float cell = Component2(cellSize, axis), gap = Component2(spacing, axis);
    const float pad = PaddingTotal(padding, axis);
    const float full = pad + cells * cell + (cells - 1) * gap;
    if (constraint == Constraint::Flexible && (axis == 0) == (startAxis == Axis::Horizontal)) {
        // Along the filling direction a flexible grid can shrink to one cell.
        return {pad + cell, full, 0.0f};
    }
    return {full, full, 0.0f};
}

void GridLayoutGroup::SetLayout(RectTransform& element) {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    int columns = 1, rows = 1;
    GridShape(element, n, columns, rows);
    // A first line that is not full counts only its real cells, so 2 children with room for 5
    // columns are aligned as a block two cells wide.
    const int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, n) : columns;
    const int usedRows = startAxis == Axis::Vertical ? std::min(rows, n) : rows;
    const Vector2 available = element.rect().size() - Vector2(padding.horizontal(), padding.vertical());
    const Vector2 required(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                           usedRows * cellSize.y + (usedRows - 1) * spacing.y);
    // The whole block is aligned inside the padding; if it is larger than the room, the difference
    // is negative and it sticks out.
    const Vector2 start(padding.left + (available.x - required.x) * HorizontalFraction(childAlignment),
                        padding.top + (available.y - required.y) * VerticalFraction(childAlignment));
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // The quotient picks the line and the remainder the place in it; the start axis decides
        // which of them is the column.
        int x = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int y = startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirrors the order within the same block: with 3 columns in use, column 0 becomes 2. A
        // last row that is not full then leaves its gap on the left.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + x * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + y * (cellSize.y + spacing.y), cellSize.y);
    }
}

}  // namespace engine::ui
