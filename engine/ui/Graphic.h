#pragma once
// Base of every interface element that draws (images, texts): a colour, whether the pointer hit
// test sees it, and a tint that buttons fade between their states.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/UIBatch.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Where an element draws during one pass: its rectangle (own units, relative to its pivot), the
// map to screen pixels and the opacity of the groups above it. Geometry is given in the element's
// own units and lands in the batch in screen pixels.
class UIDrawContext {
public:
    // scratch is working space for the transformed vertices, kept by the caller between elements.
    UIDrawContext(UIBatch& batch, const RectLayout& layout, float alpha, float pixelScale, const Rect* clip,
                  std::vector<UIVertex>& scratch);

    const Rect& rect() const { return layout_.rect; }
    const Affine2D& toScreen() const { return layout_.toScreen; }
    float alpha() const { return alpha_; }
    // Screen pixels per interface unit of the canvas (for sharp text).
    float pixelScale() const { return pixelScale_; }

    void AddQuad(const std::shared_ptr<Texture2D>& texture, const Rect& localRect, const Rect& uv, Color color,
                 bool alphaTexture = false);
    // Vertex positions in the element's units, colours before the group opacity.
    void AddTriangles(const std::shared_ptr<Texture2D>& texture, std::span<const UIVertex> vertices,
                      std::span<const uint32_t> indices, bool alphaTexture = false);

private:
    UIBatch& batch_;
    const RectLayout& layout_;
    float alpha_;
    float pixelScale_;
    const Rect* clip_;
    std::vector<UIVertex>& scratch_;
};

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Whether the pointer hit test finds this element (a transparent element still counts).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform& rectTransform() const;
    Canvas* canvas() const;

    // Fades the tint (which multiplies the colour) to `target` over `duration` seconds of
    // unscaled (or game) time; without useAlpha the tint keeps its opacity.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true, bool useAlpha = true);
    // The tint now.
    Color tintColor() const;
    // Colour times tint.
    Color drawColor() const { return color_ * tintColor(); }

    // Appends this element's geometry.
    virtual void Populate(UIDrawContext& context) = 0;
    // Whether a point in the element's units (already inside its rectangle) hits it.
    virtual bool HitTest(Vector2 /*localPoint*/, const Rect& /*rect*/) const { return true; }

    void Awake() override;

protected:
    Graphic() = default;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    double tintStart_ = 0.0;
    float tintDuration_ = 0.0f;
    bool tintUnscaled_ = true;
};

}  // namespace engine::ui
