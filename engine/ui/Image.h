#pragma once
// A picture in an interface rectangle: a sprite (or plain colour) drawn whole, nine-sliced by the
// sprite's border, or partly filled (progress bars, round gauges).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    // Without a texture the image is a plain rectangle of its colour.
    const Sprite& sprite() const { return sprite_; }
    void setSprite(const Sprite& sprite) { sprite_ = sprite; }
    void clearSprite() { sprite_ = Sprite{}; }
    bool hasSprite() const { return sprite_.texture != nullptr; }

    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    // Clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    // Which side (or, for Radial360, which direction from the centre) the fill starts at.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    // Radial fills turn clockwise (otherwise counter-clockwise).
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { fillClockwise_ = on; }
    // Simple images keep the sprite's proportions inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }
    // Sliced images draw their centre part.
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool on) { fillCenter_ = on; }

    // Makes the rectangle the sprite's size in pixels.
    void SetNativeSize();

    void Populate(UIDrawContext& context) override;
    LayoutSizes layoutSizes(int axis) const override;

private:
    void AddSimple(UIDrawContext& context, Color color) const;
    void AddSliced(UIDrawContext& context, Color color) const;
    void AddFilled(UIDrawContext& context, Color color) const;
    void AddRadial(UIDrawContext& context, const Rect& rect, const Rect& uv, Color color) const;
    const std::shared_ptr<Texture2D>& texture() const;

    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

}  // namespace engine::ui
