/*
 * Works out where interface rectangles lie, from anchors, pivot, anchored position and size up to
 * screen pixels. Nothing is cached: Layout climbs to the root canvas, or to the screen if there is
 * none, and ChildLayout applies one element's fields on each step back down. The size, corner and
 * hit-test queries build on that result, so each call costs a walk up the parents. The setters
 * only rewrite the stored fields, some of them after reading the parent's current size.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

bool Affine2D::Invert(Affine2D& out) const {
    const float det = determinant();
    // The finite check also catches NaN, which would pass the comparison. `out` is written only
    // after this test, and must not be this same map, because a to d are still read while it is
    // being filled.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // The inverse shift is the old one sent through the inverted linear part: scale 2 with tx 10
    // gives scale 0.5 with tx -5.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

namespace {

// The screen as a parent for rectangles outside any canvas: one unit per pixel.
RectLayout ScreenLayout() {
    const Vector2 s = Canvas::screenSize();
    // The rectangle is centred on its origin, and the shift by half the screen puts its lower-left
    // corner on pixel (0, 0).
    return {Rect(-s.x * 0.5f, -s.y * 0.5f, s.x, s.y), Affine2D::Translate(s * 0.5f)};
}

// The rotation and scale of the object's Transform seen from the front (rotations about x and y
// foreshorten, as an orthographic view of the turned rectangle would).
Affine2D RotationAndScale(const Transform& t) {
    const Quaternion q = t.localRotation();
    const Vector3 s = t.localScale();
    if (q == Quaternion::identity()) return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f};
    // The images of the two unit axes, with z dropped, become the columns of the map. Turned 60
    // degrees about y, the width shrinks to half.
    const Vector3 right = q * Vector3(s.x, 0.0f, 0.0f);
    const Vector3 up = q * Vector3(0.0f, s.y, 0.0f);
    return {right.x, right.y, up.x, up.y, 0.0f, 0.0f};
}

float& Along(Vector2& v, RectTransform::Axis axis) { return axis == RectTransform::Axis::Horizontal ? v.x : v.y; }

}  // namespace

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::setOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one where it is. With pivot 0.5, size
    // 100 and position 0, going from -50 to -30 gives size 80 and position 10, so offsetMax stays
    // 50.
    const Vector2 change = v - offsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += Vector2::Scale(change, Vector2::one() - pivot_);
}

void RectTransform::setOffsetMax(Vector2 v) {
    const Vector2 change = v - offsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += Vector2::Scale(change, pivot_);
}

void RectTransform::Stretch(Vector2 min, Vector2 max) {
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    // Each setter leaves the other offset alone, so their order does not matter.
    setOffsetMin(min);
    setOffsetMax(max);
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* outermost = nullptr;
    // Does not stop at the first canvas found: a later hit lies further out and replaces it.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) outermost = c;
    return outermost;
}

RectLayout RectTransform::ChildLayout(const RectLayout& parent) const {
    const Rect& pr = parent.rect;
    const Vector2 anchorLow = pr.position() + Vector2::Scale(anchorMin_, pr.size());
    const Vector2 anchorHigh = pr.position() + Vector2::Scale(anchorMax_, pr.size());
    // The anchors span part of the parent and sizeDelta is added to it: a parent 200 wide, anchors
    // 0 and 1 and sizeDelta -20 give 180.
    const Vector2 size = anchorHigh - anchorLow + sizeDelta_;
    const Vector2 pivotPosition = anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot_) + anchoredPosition_;
    RectLayout out;
    out.rect = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    // Read from right to left: turn and scale about the pivot, move the pivot to its place in the
    // parent, then apply the parent's map.
    out.toScreen = parent.toScreen * Affine2D::Translate(pivotPosition) * RotationAndScale(transform());
    return out;
}

RectLayout RectTransform::Layout() const {
    // A root canvas supplies its own layout and ends the climb; its anchors and size fields are
    // not used here.
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootLayout();
    const RectTransform* parent = parentRect();
    return ChildLayout(parent ? parent->Layout() : ScreenLayout());
}

Vector2 RectTransform::localPosition() const {
    const RectTransform* parent = parentRect();
    if (!parent) return anchoredPosition_;
    const Rect pr = parent->rect();
    const Vector2 anchorLow = pr.position() + Vector2::Scale(anchorMin_, pr.size());
    const Vector2 anchorHigh = pr.position() + Vector2::Scale(anchorMax_, pr.size());
    // The same sum as pivotPosition in ChildLayout; the two must stay in step.
    return anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot_) + anchoredPosition_;
}

void RectTransform::setLocalPosition(Vector2 position) { anchoredPosition_ += position - localPosition(); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->size() : Canvas::screenSize();
    Vector2 span = anchorMax_ - anchorMin_;
    // Solves the size formula of ChildLayout for sizeDelta: size 120 in a parent of 400 with
    // anchors 0.25 and 0.75 gives 120 - 200 = -80.
    Along(sizeDelta_, axis) = size - Along(parentSize, axis) * Along(span, axis);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = edge == Edge::Left || edge == Edge::Right ? Axis::Horizontal : Axis::Vertical;
    const bool farEdge = edge == Edge::Right || edge == Edge::Top;
    const float anchor = farEdge ? 1.0f : 0.0f;
    Along(anchorMin_, axis) = anchor;
    Along(anchorMax_, axis) = anchor;
    Along(sizeDelta_, axis) = size;
    const float pivot = Along(pivot_, axis);
    // From the far edges the position runs backwards: inset 10, size 50 and pivot 0.5 give -35
    // from the right and 35 from the left.
    Along(anchoredPosition_, axis) = farEdge ? -inset - size * (1.0f - pivot) : inset + size * pivot;
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    const RectLayout l = Layout();
    const Rect& r = l.rect;
    return {l.toScreen.MultiplyPoint({r.xMin(), r.yMin()}), l.toScreen.MultiplyPoint({r.xMin(), r.yMax()}),
            l.toScreen.MultiplyPoint({r.xMax(), r.yMax()}), l.toScreen.MultiplyPoint({r.xMax(), r.yMin()})};
}

Rect RectTransform::screenRect() const {
    const auto c = GetWorldCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 RectTransform::screenCenter() const {
    const RectLayout l = Layout();
    return l.toScreen.MultiplyPoint(l.rect.center());
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    Affine2D inverse;
    if (!Layout().toScreen.Invert(inverse)) return false;
    localPoint = inverse.MultiplyPoint(screenPoint);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const RectLayout l = Layout();
    Affine2D inverse;
    // Testing in the element's own units makes this right for turned rectangles, where screenRect
    // would be too large. An element squashed flat contains no point.
    return l.toScreen.Invert(inverse) && l.rect.Contains(inverse.MultiplyPoint(screenPoint));
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine::ui
