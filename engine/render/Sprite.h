#pragma once
// A region of a texture drawn as one picture: interface images, icons, map markers.
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;                          // region of the texture in pixels, lower-left origin
    Vector2 pivot{0.5f, 0.5f};          // normalised within rect
    float pixelsPerUnit = 100.0f;
    Vector4 border;                     // left, bottom, right, top in pixels, for sliced images

    // The whole texture with a centred pivot (a null texture gives an empty sprite).
    static Sprite FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100.0f);
    static Sprite Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                         float pixelsPerUnit = 100.0f, Vector4 border = {});

    // The region in texture coordinates (0..1); the unit square without a texture.
    Rect uvRect() const;
    // Size in world units (rect size / pixels per unit).
    Vector2 worldSize() const;
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
