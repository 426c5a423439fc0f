/*
 * Builds the triangles of a picture for the draw pass and reports its sizes to layout. Populate
 * picks one path by type: a single quad, up to nine quads around the sprite's border, or the part
 * of the picture left by the fill amount. Positions come from the context's rectangle and texture
 * coordinates from the sprite. The filled paths cut both by the same share, so the picture is
 * uncovered rather than squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::ui {

namespace {

// Interface units per sprite pixel (a canvas reference of 100 pixels per unit).
float UnitsPerPixel(const Sprite& s) { return s.pixelsPerUnit > 0.0f ? 100.0f / s.pixelsPerUnit : 1.0f; }

// Where the ray from the centre of the square [-1, 1]^2 at this angle (degrees) meets its edge.
Vector2 SquareEdge(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger of the two puts that coordinate on -1 or 1: 30 degrees gives (0.866,
    // 0.5), then (1, 0.577). The larger one is at least about 0.707, so the division never meets
    // zero.
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

}  // namespace

void Image::setFillAmount(float amount) {
    // NaN and infinity are ignored and the previous amount stays.
    if (std::isfinite(amount)) fillAmount_ = Mathf::Clamp01(amount);
}

const std::shared_ptr<Texture2D>& Image::texture() const { return sprite_.texture; }

void Image::SetNativeSize() {
    if (!hasSprite()) return;
    const float k = UnitsPerPixel(sprite_);
    RectTransform& r = rectTransform();
    r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_.rect.width * k);
    r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_.rect.height * k);
}

LayoutSizes Image::layoutSizes(int axis) const {
    if (!hasSprite()) return {0.0f, 0.0f, -1.0f};
    const float k = UnitsPerPixel(sprite_);
    const float size = (axis == 0 ? sprite_.rect.width : sprite_.rect.height) * k;
    float min = 0.0f;
    // A sliced image asks for room for its two borders at least: 10 + 10 pixels at 200 pixels per
    // unit (k = 0.5) make a minimum of 10. Other types may shrink to nothing.
    if (type_ == Type::Sliced) min = (axis == 0 ? sprite_.border.x + sprite_.border.z : sprite_.border.y + sprite_.border.w) * k;
    return {min, size, -1.0f};
}

void Image::Populate(UIDrawContext& context) {
    const Color c = drawColor();
    switch (type_) {
        case Type::Simple: AddSimple(context, c); return;
        case Type::Sliced:
            // AddSliced reads the texture's size, so it must not run without a sprite. Without a
            // border there is nothing to slice, and the simple path draws the same rectangle.
            if (hasSprite() && sprite_.hasBorder()) AddSliced(context, c);
            else AddSimple(context, c);
            return;
        case Type::Filled: AddFilled(context, c); return;
    }
}

void Image::AddSimple(UIDrawContext& context, Color color) const {
    Rect r = context.rect();
    // Both heights are divisors in the aspect ratios, so a zero one leaves the rectangle as it is.
    if (preserveAspect_ && hasSprite() && sprite_.rect.height > 0.0f && r.height != 0.0f) {
        const float spriteAspect = sprite_.rect.width / sprite_.rect.height;
        const float rectAspect = r.width / r.height;
        const Vector2 c = r.center();
        // The wider shape keeps the full width and loses height around the centre. A 200 x 100
        // sprite (aspect 2) in a 100 x 100 rectangle is drawn 100 x 50, starting 25 below the
        // centre.
        if (spriteAspect > rectAspect) r = Rect(r.x, c.y - r.width / spriteAspect * 0.5f, r.width, r.width / spriteAspect);
        else r = Rect(c.x - r.height * spriteAspect * 0.5f, r.y, r.height * spriteAspect, r.height);
    }
    context.AddQuad(texture(), r, sprite_.uvRect(), color);
}

void Image::AddSliced(UIDrawContext& context, Color color) const {
    const Rect r = context.rect();
    const Rect uv = sprite_.uvRect();
    const float k = UnitsPerPixel(sprite_);
    Vector4 border = sprite_.border * k;  // left, bottom, right, top in units
    // Borders wider than the rectangle shrink in proportion.
    if (border.x + border.z > r.width && border.x + border.z > 0.0f) {
        // Borders of 30 and 30 in a width of 40 give f = 0.667 and become 20 each, which leaves no
        // middle column.
        const float f = r.width / (border.x + border.z);
        border.x *= f;
        border.z *= f;
    }
    if (border.y + border.w > r.height && border.y + border.w > 0.0f) {
        const float f = r.height / (border.y + border.w);
        border.y *= f;
        border.w *= f;
    }
    const float tw = static_cast<float>(texture()->width()), th = static_cast<float>(texture()->height());
    const float xs[4] = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};
    // Texture cuts use the sprite's border in pixels, not the scaled or shrunk one, so a squeezed
    // border still shows its whole artwork.
    const float us[4] = {uv.xMin(), uv.xMin() + sprite_.border.x / tw, uv.xMax() - sprite_.border.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + sprite_.border.y / th, uv.yMax() - sprite_.border.w / th, uv.yMax()};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // Skips cells without area, such as the middle left by shrunk borders or the edge of a
            // side whose border is 0.
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
            context.AddQuad(texture(), Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                            Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color);
        }
    }
}

void Image::AddFilled(UIDrawContext& context, Color color) const {
    if (fillAmount_ <= 0.0f) return;
    Rect r = context.rect();
    Rect uv = sprite_.uvRect();
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            // Rectangle and texture coordinates are cut by the same share. At 0.25 from the right,
            // a rectangle 80 wide keeps its last 20 units and the last quarter of the picture. An
            // origin other than Right counts as the left.
            const float w = r.width * fillAmount_, u = uv.width * fillAmount_;
            if (fillOrigin_ == Right) {
                r = Rect(r.x + r.width - w, r.y, w, r.height);
                uv = Rect(uv.x + uv.width - u, uv.y, u, uv.height);
            } else {
                r.width = w;
                uv.width = u;
            }
            break;
        }
        case FillMethod::Vertical: {
            const float h = r.height * fillAmount_, v = uv.height * fillAmount_;
            if (fillOrigin_ == Top) {
                r = Rect(r.x, r.y + r.height - h, r.width, h);
                uv = Rect(uv.x, uv.y + uv.height - v, uv.width, v);
            } else {
                r.height = h;
                uv.height = v;
            }
            break;
        }
        case FillMethod::Radial360:
            // A full turn needs no fan and falls through to the plain quad below.
            if (fillAmount_ < 1.0f) {
                AddRadial(context, r, uv, color);
                return;
            }
            break;
    }
    context.AddQuad(texture(), r, uv, color);
}

// A fan from the centre: the sector of the rectangle between the origin direction and the fill
// amount's share of a full turn. Angles are measured in the rectangle squashed to a square, so
// half the fill covers half the area whatever the proportions.
void Image::AddRadial(UIDrawContext& context, const Rect& rect, const Rect& uv, Color color) const {
    // Indexed by Origin360: bottom, right, top, left, in degrees counter-clockwise from the right.
    // An origin outside 0 to 3 is clamped to the nearest.
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kOriginAngle[std::clamp(fillOrigin_, 0, 3)];
    const float direction = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = fillAmount_ * 360.0f;

    // Sweep positions of the boundary points: the two rays and the corners strictly between.
    float along[6];
    int count = 0;
    along[count++] = 0.0f;
    float corners[4];
    int cornerCount = 0;
    for (int k = 0; k < 4; ++k) {
        // How far the fill turns from its start before it reaches this corner. From the bottom and
        // clockwise, the corners at 45, 135, 225 and 315 degrees give 225, 135, 45 and 315, so
        // they can come out of order and are sorted below. A corner lying exactly on a ray is
        // dropped, as the ray already supplies that point.
        const float s = Mathf::Repeat((45.0f + 90.0f * k - start) * direction, 360.0f);
        if (s <= 0.0f || s >= sweep) continue;
        // Insertion into the sorted list (at most four corners).
        int i = cornerCount++;
        for (; i > 0 && corners[i - 1] > s; --i) corners[i] = corners[i - 1];
        corners[i] = s;
    }
    for (int i = 0; i < cornerCount; ++i) along[count++] = corners[i];
    along[count++] = sweep;

    const Color32 c(color);
    // Room for the centre and at most six boundary points (two rays, four corners); these make at
    // most five triangles, hence 15 indices.
    UIVertex vertices[7];
    auto at = [&](Vector2 n) {
        // Maps the square [-1, 1] to the [0, 1] share of both rectangles, so each point gets the
        // texture coordinate that matches its place.
        const Vector2 t((n.x + 1.0f) * 0.5f, (n.y + 1.0f) * 0.5f);
        return UIVertex{rect.NormalizedToPoint(t), uv.NormalizedToPoint(t), c};
    };
    vertices[0] = at({0.0f, 0.0f});
    for (int i = 0; i < count; ++i) vertices[i + 1] = at(SquareEdge(start + direction * along[i]));
    uint32_t indices[15];
    int n = 0;
    // Each triangle joins the centre to two neighbouring boundary points. Half a turn from the
    // bottom has stops 0, 45, 135 and 180, so three triangles.
    for (int i = 1; i < count; ++i) {
        indices[n++] = 0;
        indices[n++] = static_cast<uint32_t>(i);
        indices[n++] = static_cast<uint32_t>(i + 1);
    }
    context.AddTriangles(texture(), std::span<const UIVertex>(vertices, static_cast<size_t>(count + 1)),
                         std::span<const uint32_t>(indices, static_cast<size_t>(n)));
}

}  // namespace engine::ui
