/*
 * Collects the triangles of a 2D pass into shared vertex and index arrays, with a list of commands
 * that each cover a run of indices. Quads go through AddTriangles, which alone decides whether to
 * extend the last command or start another. Clear empties all three arrays together, since
 * commands refer to indices and indices to vertices.
 */
#include "engine/render/UIBatch.h"

#include <string>

#include "engine/platform/Log.h"

namespace engine {

void UIBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void UIBatch::AddTriangles(std::shared_ptr<Texture2D> tex, std::span<const UIVertex> v,
                           std::span<const uint32_t> localIndices, bool alphaTexture, const Rect* clip) {
    if (localIndices.empty()) return;
    // All indices are checked before anything is appended, so a refused call leaves the batch
    // unchanged.
    for (uint32_t i : localIndices) {
        if (i >= v.size()) {
            Log::Error("UIBatch::AddTriangles: index " + std::to_string(i) + " is past the " +
                       std::to_string(v.size()) + " vertices given; triangles dropped");
            return;
        }
    }
    // Taken before the insert, as local indices count from the caller's first vertex. After one
    // quad, a second quad's 0, 1, 2, 0, 2, 3 are stored as 4, 5, 6, 4, 6, 7.
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    const uint32_t first = static_cast<uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), v.begin(), v.end());
    for (uint32_t i : localIndices) indices_.push_back(base + i);

    const bool clipped = clip != nullptr;
    // Only the last command may grow; joining an earlier one would change the drawing order.
    if (!commands_.empty()) {
        UIDrawCommand& last = commands_.back();
        if (last.texture == tex && last.alphaTexture == alphaTexture && last.clip == clipped &&
            (!clipped || last.clipRect == *clip) && last.firstIndex + last.indexCount == first) {
            last.indexCount += static_cast<uint32_t>(localIndices.size());
            return;
        }
    }
    UIDrawCommand command;
    command.texture = std::move(tex);
    command.firstIndex = first;
    command.indexCount = static_cast<uint32_t>(localIndices.size());
    command.clip = clipped;
    // The rectangle is copied, so the caller's clip pointer need only last for the call.
    if (clipped) command.clipRect = *clip;
    command.alphaTexture = alphaTexture;
    commands_.push_back(std::move(command));
}

void UIBatch::AddQuad(std::shared_ptr<Texture2D> tex, const Rect& rect, const Rect& uv, Color32 color, bool alphaTexture,
                      const Rect* clip) {
    const UIVertex v[4] = {
        {{rect.xMin(), rect.yMin()}, {uv.xMin(), uv.yMin()}, color},
        {{rect.xMax(), rect.yMin()}, {uv.xMax(), uv.yMin()}, color},
        {{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMax()}, color},
        {{rect.xMin(), rect.yMax()}, {uv.xMin(), uv.yMax()}, color},
    };
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    static constexpr uint32_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(std::move(tex), v, kIndices, alphaTexture, clip);
}

}  // namespace engine
