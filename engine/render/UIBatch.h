#pragma once
// The batched 2D pass drawn over the screen each frame: the interface appends triangles in drawing
// order; neighbours with the same texture, mode and clip share one draw command.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct UIVertex {
    Vector2 position;  // pixels, origin at the lower-left corner of the screen (or target)
    Vector2 uv;
    Color32 color;
};

struct UIDrawCommand {
    std::shared_ptr<Texture2D> texture;  // null = plain white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    Rect clipRect;                       // pixels
    bool alphaTexture = false;           // glyph atlas: colour = vertex colour, alpha = texture red
};

class UIBatch {
public:
    void Clear();
    // Appends the triangles; localIndices index into v. Merges with the previous command when
    // texture, mode and clip match. Indices outside v are refused (logged) and nothing is added.
    void AddTriangles(std::shared_ptr<Texture2D> tex, std::span<const UIVertex> v, std::span<const uint32_t> localIndices,
                      bool alphaTexture = false, const Rect* clip = nullptr);
    // A rectangle as two triangles (corners lower-left, upper-right; uv the same way).
    void AddQuad(std::shared_ptr<Texture2D> tex, const Rect& rect, const Rect& uv, Color32 color,
                 bool alphaTexture = false, const Rect* clip = nullptr);

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UIDrawCommand>& commands() const { return commands_; }
    bool empty() const { return indices_.empty(); }

private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UIDrawCommand> commands_;
};

}  // namespace engine
