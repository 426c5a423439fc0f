#pragma once
// The rectangle of an interface element: where it sits in its parent's rectangle (anchors, pivot,
// anchored position, size) and, through the object's Transform, its local scale and rotation.
// Rectangles are worked out from the canvas down whenever they are asked for, so a change of any
// field (or of the screen size) shows at once.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

namespace engine::ui {

class Canvas;

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Affine2D Translate(Vector2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static constexpr Affine2D Scale(float s) { return {s, 0.0f, 0.0f, s, 0.0f, 0.0f}; }

    constexpr Vector2 MultiplyPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 MultiplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    // False (and the map unchanged) when the map squashes the plane to a line or a point.
    bool Invert(Affine2D& out) const;
};

// A rectangle in its own units relative to its pivot, with the map from those units to screen
// pixels (origin at the lower-left corner of the screen).
struct RectLayout {
    Rect rect;
    Affine2D toScreen;
};

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    // Normalised points of the parent's rectangle the lower-left and upper-right corners hang from.
    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; }
    // The normalised point of this rectangle that the position refers to and that it turns and
    // scales about.
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v) { pivot_ = v; }
    // The pivot's offset from the reference point between the anchors.
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    // The size minus the distance between the anchors (the size itself when the anchors meet).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v) { sizeDelta_ = v; }

    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 v);
    // Fills the parent (anchors at its corners) inset by the given offsets.
    void Stretch(Vector2 offsetMin = {}, Vector2 offsetMax = {});

    // The pivot's position relative to the parent's pivot, in the parent's units.
    Vector2 localPosition() const;
    void setLocalPosition(Vector2 position);

    // This rectangle in its own units, relative to its pivot.
    Rect rect() const { return Layout().rect; }
    Vector2 size() const { return rect().size(); }
    // Gives the rectangle this size along the axis, keeping its anchors and pivot position.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Hangs the rectangle from one edge of the parent: `inset` from that edge, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle and its map to screen pixels.
    RectLayout Layout() const;
    // The screen corners in pixels: lower left, upper left, upper right, lower right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The screen-aligned box around the corners, in pixels.
    Rect screenRect() const;
    Vector2 screenCenter() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in this rectangle's units relative to its pivot; false when the element
    // is squashed flat.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;

    // The outermost canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;
    // The nearest rectangle above this one; null at the top.
    RectTransform* parentRect() const;

    // This element's layout given its parent's.
    RectLayout ChildLayout(const RectLayout& parent) const;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

// The rectangle of the object, added when it has none yet.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine::ui
