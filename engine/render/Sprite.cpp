/*
 * Builds sprites from a texture and pixel region, and converts that region to texture coordinates
 * or world units.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite Sprite::FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit) {
    Sprite s;
    // Measured before the move below empties the pointer; with a null texture the rect keeps its
    // default.
    if (texture) s.rect = Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    s.texture = std::move(texture);
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

Sprite Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    Sprite s;
    s.texture = std::move(texture);
    s.rect = rect;
    s.pivot = pivot;
    s.pixelsPerUnit = pixelsPerUnit;
    s.border = border;
    return s;
}

Rect Sprite::uvRect() const {
    if (!texture) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // In a 128x64 texture, a 32x32 region at (64, 0) gives (0.5, 0, 0.25, 0.5).
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Vector2 Sprite::worldSize() const {
    if (pixelsPerUnit <= 0.0f) return Vector2::zero();
    return rect.size() / pixelsPerUnit;
}

}  // namespace engine
