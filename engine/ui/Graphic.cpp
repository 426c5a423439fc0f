/*
 * Turns an element's own geometry into faded screen geometry in the shared batch, and computes the
 * timed tint of elements. Quads are reduced to triangles, so position mapping, group opacity and
 * clipping are applied in one place. A tint fade stores its two ends, start time and clock;
 * nothing advances per frame, since the tint is worked out whenever it is asked for.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

UIDrawContext::UIDrawContext(UIBatch& batch, const RectLayout& layout, float alpha, float pixelScale,
                             const Rect* clip, std::vector<UIVertex>& scratch)
    : batch_(batch), layout_(layout), alpha_(alpha), pixelScale_(pixelScale), clip_(clip), scratch_(scratch) {}

void UIDrawContext::AddQuad(const std::shared_ptr<Texture2D>& texture, const Rect& r, const Rect& uv, Color color,
                            bool alphaTexture) {
    const Color32 c(color);
    const UIVertex v[4] = {{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c},
                           {{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c},
                           {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c},
                           {{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c}};
    // Corners run round the rectangle from its minimum, and the two triangles share the diagonal
    // from 0 to 2.
    static constexpr uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    AddTriangles(texture, v, kQuad, alphaTexture);
}

void UIDrawContext::AddTriangles(const std::shared_ptr<Texture2D>& texture, std::span<const UIVertex> vertices,
                                 std::span<const uint32_t> indices, bool alphaTexture) {
    if (indices.empty()) return;
    scratch_.resize(vertices.size());
    const bool faded = alpha_ < 1.0f;
    for (size_t i = 0; i < vertices.size(); ++i) {
        UIVertex v = vertices[i];
        v.position = layout_.toScreen.MultiplyPoint(v.position);
        // Only alpha fades: 200 under a group opacity of 0.5 becomes 100.
        if (faded) v.color.a = static_cast<uint8_t>(Mathf::RoundToInt(v.color.a * alpha_));
        scratch_[i] = v;
    }
    batch_.AddTriangles(texture, scratch_, indices, alphaTexture, clip_);
}

RectTransform& Graphic::rectTransform() const { return EnsureRectTransform(gameObject()); }

Canvas* Graphic::canvas() const { return rectTransform().canvas(); }

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Read before the fields change, so a fade begun midway through another starts from the tint
    // on screen, without a jump.
    const Color now = tintColor();
    if (!useAlpha) target.a = now.a;
    tintFrom_ = now;
    tintTo_ = target;
    tintUnscaled_ = ignoreTimeScale;
    tintStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    // A zero, negative or NaN duration is stored as 0, which makes tintColor return the target at
    // once.
    tintDuration_ = duration > 0.0f ? duration : 0.0f;
}

Color Graphic::tintColor() const {
    if (tintDuration_ <= 0.0f) return tintTo_;
    const double now = tintUnscaled_ ? Time::unscaledTime() : Time::time();
    // A 0.2 second fade asked 0.05 seconds after its start gives t = 0.25.
    const float t = static_cast<float>((now - tintStart_) / tintDuration_);
    return Color::Lerp(tintFrom_, tintTo_, t);
}

}  // namespace engine::ui
