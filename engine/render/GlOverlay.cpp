// The interface overlay: the frame's UIBatch drawn over the screen at full resolution.
#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>

#include "engine/platform/Log.h"
#include "engine/render/GlState.h"
#include "engine/render/UIBatch.h"

namespace engine {

// Draws the interface batch over the screen target, with a vertex array made on first use and two
// stream buffers refilled on each drawing call. The batch is then drawn command by command,
// changing scissor, texture and the alpha flag in between. Program and textures come from
// ProgramFor and UploadTexture, which keep their copies in the shared state. An empty batch, or a
// shader that is not found or did not build, returns before anything is drawn. Scissor, blending,
// vertex array and program are switched off at the end, so later passes do not inherit them.
void DrawOverlayBatch(GraphicsDevice::State& state, const UIBatch& batch) {
    if (batch.empty()) return;
    const ShaderInfo* shader = ShaderLibrary::Find("Overlay");
    const GpuProgram* program = shader ? ProgramFor(state, *shader) : nullptr;
    if (!program) return;
    if (!state.overlayVao) {
        using Kind = VertexAttribute::Kind;
        CreateVertexArray(state.overlayVao, state.overlayVbo, state.overlayIbo, sizeof(UIVertex),
                          {{0, 2, Kind::Float, offsetof(UIVertex, position)},
                           {2, 2, Kind::Float, offsetof(UIVertex, uv)},
                           {3, 4, Kind::UnitBytes, offsetof(UIVertex, color)}});
    }
    glBindVertexArray(state.overlayVao);
    const size_t vbytes = batch.vertices().size() * sizeof(UIVertex);
    const size_t ibytes = batch.indices().size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, state.overlayVbo);
    // Doubling leaves room for growth: 1000 bytes against a store of 800 sets the size to 2000,
    // which then serves until a batch needs more than 2000.
    if (vbytes > state.overlayVboBytes) state.overlayVboBytes = vbytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(state.overlayVboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), batch.vertices().data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.overlayIbo);
    if (ibytes > state.overlayIboBytes) state.overlayIboBytes = ibytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(state.overlayIboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), batch.indices().data());

    glBindFramebuffer(GL_FRAMEBUFFER, state.screen.fbo);
    glViewport(0, 0, state.screen.width, state.screen.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target keeps its coverage: alpha 0.5 over an opaque pixel
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program->id);
    // The batch is in pixels of the screen size; the screen drawn may be smaller (an unseen one).
    glUniform2f(program->screenSize, static_cast<float>(state.screenWidth), static_cast<float>(state.screenHeight));
    glUniform1i(program->texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 must be active by now, because an upload binds the texture on the active unit.
    const uint32_t white = UploadTexture(state, *Texture2D::white());
    for (const UIDrawCommand& c : batch.commands()) {
        if (c.indexCount == 0) continue;
        if (c.clip) {
            const float k = state.screenScale;
            // Rounding outward keeps partly covered pixels: at scale 0.5 a clip from 3 to 9
            // becomes 1 to 5.
            const int x0 = static_cast<int>(std::floor(c.clipRect.xMin() * k)), y0 = static_cast<int>(std::floor(c.clipRect.yMin() * k));
            const int x1 = static_cast<int>(std::ceil(c.clipRect.xMax() * k)), y1 = static_cast<int>(std::ceil(c.clipRect.yMax() * k));
            if (x1 <= x0 || y1 <= y0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture ? UploadTexture(state, *c.texture) : white);
        glUniform1i(program->alphaTexture, c.alphaTexture ? 1 : 0);
        // The last argument is a byte offset into the bound index buffer, so first index 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
