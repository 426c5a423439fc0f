// One camera's view: culling, sorting, lights and the draw calls.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/BoundsMath.h"
#include "engine/render/Camera.h"
#include "engine/render/GlState.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Renders what one camera sees into a target. DrawCamera clears the camera's rectangle, collects
// an entry per drawable submesh of the visible renderers, sorts the entries and draws them in that
// order. Meshes and programs are fetched while collecting, so the draw loop finds them ready. In
// the loop StateCache drops repeated blend and cull calls, SetLights asks FrameLights which lights
// reach the entry, and SetMaterial sends the material's values and textures. FrameLights and
// StateCache last for one DrawCamera call, so neither carries anything over to the next camera.
constexpr int kMaxPointLights = 4;

struct SceneLight {
    // Borrowed, like the pointers in DrawEntry: these records are used only within one DrawCamera
    // call.
    const Light* light;
    Vector3 vector;  // directional: the way it travels; point: its position
    Color energy;
};

struct DrawEntry {
    const GpuProgram* program;
    const Material* material;
    const GpuMesh* mesh;
    Matrix4x4 model;
    Bounds bounds;
    int submesh;
    int layer;
    int queue;
    float depth;   // of the bounds centre along the view direction
    uint64_t order;  // creation order of the renderer, for stable ties
};

// The lights of this camera's frame, and per layer the directional light that lights it.
class FrameLights {
public:
    FrameLights() {
        // In chosen_, -2 means the layer has not been looked up yet, -1 that no directional light
        // lights it, and other values are indices into directional_.
        chosen_.fill(-2);
        for (Light* l : detail::RenderRegistry::lights().all()) {
            if (!l->isActiveAndEnabled() || l->isBeingDestroyed() || l->intensity <= 0.0f) continue;
            const Transform& t = l->transform();
            if (l->type == LightType::Directional)
                directional_.push_back({l, t.forward(), l->energy()});
            else
                points_.push_back({l, t.position(), l->energy()});
        }
    }
    // The brightest directional light of the layer (null when none lights it).
    const SceneLight* Directional(int layer) {
        // The layer must be 0 to 31, the size of chosen_. The choice is made once per layer and
        // then reused for later entries.
        int& c = chosen_[static_cast<size_t>(layer)];
        if (c == -2) {
            c = -1;
            float best = -1.0f;
            for (size_t i = 0; i < directional_.size(); ++i) {
                const float b = directional_[i].energy.maxColorComponent();
                // The strict comparison keeps the first of equals: energies 0.8, 1.2 and 1.2
                // choose index 1.
                if (directional_[i].light->Lights(layer) && b > best) {
                    best = b;
                    c = static_cast<int>(i);
                }
            }
        }
        return c >= 0 ? &directional_[static_cast<size_t>(c)] : nullptr;
    }
    // The nearest point lights that reach the box, at most four.
    int Points(int layer, const Bounds& box, std::array<const SceneLight*, kMaxPointLights>& out) {
        if (points_.empty()) return 0;
        near_.clear();
        for (const SceneLight& p : points_) {
            if (!p.light->Lights(layer)) continue;
            // The distance is taken to the box and not to its centre, so a long wall is still lit
            // by a lamp near one end.
            const float d = std::sqrt(box.SqrDistance(p.vector));
            if (d < p.light->range) near_.push_back({d, &p});
        }
        const size_t n = std::min<size_t>(near_.size(), kMaxPointLights);
        // Only the first n places need sorting: with 7 lights in reach, the 4 nearest move to the
        // front in order and the rest stay unordered. Slots of out beyond the returned count are
        // not written.
        std::partial_sort(near_.begin(), near_.begin() + static_cast<std::ptrdiff_t>(n), near_.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < n; ++i) out[i] = near_[i].second;
        return static_cast<int>(n);
    }

private:
    std::vector<SceneLight> directional_, points_;
    std::array<int, 32> chosen_{};
    // Scratch list for Points, kept as a member so its memory is reused from one entry to the
    // next.
    std::vector<std::pair<float, const SceneLight*>> near_;
};

// Tracks GL state so repeated draws do not repeat calls.
struct StateCache {
    // No real setting equals -1, so the first call sets the GL state whatever it was before. Code
    // running inside the draw loop must not change these settings itself, or the cache would skip
    // a call that is needed.
    int blend = -1, cull = -1, frontCw = -1;
    uint32_t program = 0;
    void Blend(BlendMode mode) {
        const int m = static_cast<int>(mode);
        if (m == blend) return;
        blend = m;
        if (mode == BlendMode::Opaque) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            return;
        }
        glEnable(GL_BLEND);
        // Blended surfaces are still tested against depth but do not write it, so they cannot hide
        // something blended that is drawn after them.
        glDepthMask(GL_FALSE);
        // Alpha and premultiplied blending differ only in the colour's source factor. The
        // remaining case adds the colour and leaves the target's alpha as it was.
        if (mode == BlendMode::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else if (mode == BlendMode::Premultiplied)
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    }
    void Cull(bool back, bool mirrored) {
        if (static_cast<int>(back) != cull) {
            cull = back;
            if (back) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
        }
        // Front faces wind clockwise on screen; a mirroring transform turns them the other way.
        if (static_cast<int>(!mirrored) != frontCw) {
            frontCw = !mirrored;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
    }
};

// Determinant of the upper left 3x3 part. Its sign tells whether a transform mirrors: scale (-1,
// 1, 1) gives -1, while (-1, -1, 1) gives 1 and is only a turn.
float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Sends the material's values for the uniforms ProgramFor listed. The program must already be in
// use, because glUniform calls write to the current one.
void SetMaterial(GraphicsDevice::State& state, const GpuProgram& program, const Material& material) {
    for (const auto& u : program.uniforms) {
        switch (u.kind) {
            case GpuProgram::Uniform::Kind::Float: glUniform1f(u.location, material.GetFloat(u.name)); break;
            case GpuProgram::Uniform::Kind::Vec4: {
                const Vector4 v = material.GetVector(u.name);
                if (u.components == 4) glUniform4f(u.location, v.x, v.y, v.z, v.w);
                else if (u.components == 3) glUniform3f(u.location, v.x, v.y, v.z);
                else glUniform2f(u.location, v.x, v.y);
                break;
            }
            case GpuProgram::Uniform::Kind::Sampler: {
                auto texture = material.GetTexture(u.name);
                const Texture2D& t = texture ? *texture : *Texture2D::white();
                // The unit is selected before UploadTexture, since an upload binds on the active
                // unit and would otherwise replace another sampler's texture.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
                glBindTexture(GL_TEXTURE_2D, UploadTexture(state, t));
                break;
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void SetLights(const GpuProgram& program, FrameLights& lights, const DrawEntry& e) {
    // A program with neither uniform takes no lighting, so the search for lights is skipped.
    if (program.lightDir < 0 && program.pointCount < 0) return;
    const SceneLight* sun = lights.Directional(e.layer);
    // Without a directional light the colour is black, which also clears what an earlier entry
    // left in the program.
    const Vector3 dir = sun ? sun->vector : Vector3::down();
    const Color c = sun ? sun->energy : Color::black();
    glUniform3f(program.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(program.lightColor, c.r, c.g, c.b);
    std::array<const SceneLight*, kMaxPointLights> points{};
    const int n = lights.Points(e.layer, e.bounds, points);
    glUniform1i(program.pointCount, n);
    float pos[3 * kMaxPointLights] = {}, col[3 * kMaxPointLights] = {}, range[kMaxPointLights] = {};
    for (int i = 0; i < n; ++i) {
        const SceneLight& p = *points[static_cast<size_t>(i)];
        // Three floats per light, packed as GL expects a vec3 array: light 1 fills places 3 to 5.
        pos[3 * i] = p.vector.x, pos[3 * i + 1] = p.vector.y, pos[3 * i + 2] = p.vector.z;
        col[3 * i] = p.energy.r, col[3 * i + 1] = p.energy.g, col[3 * i + 2] = p.energy.b;
        range[i] = p.light->range;
    }
    if (n > 0) {
        glUniform3fv(program.pointPos, n, pos);
        glUniform3fv(program.pointColor, n, col);
        glUniform1fv(program.pointRange, n, range);
    }
}

}  // namespace

void DrawCamera(GraphicsDevice::State& state, Camera& camera, const QualitySettings& quality, GpuTarget& target,
                float pixelScale) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.drawFbo());
    const Rect r = camera.pixelRect();
    // The edges are scaled and rounded, not the width, so neighbouring cameras meet without a gap:
    // at scale 0.5, 0..333 and 333..666 become 0..167 and 167..333. Clamping keeps the rectangle
    // inside the target.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.xMin() * pixelScale)), 0, target.width);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.yMin() * pixelScale)), 0, target.height);
    const int x1 = std::clamp(static_cast<int>(std::lround(r.xMax() * pixelScale)), 0, target.width);
    const int y1 = std::clamp(static_cast<int>(std::lround(r.yMax() * pixelScale)), 0, target.height);
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // glClear ignores the viewport but obeys the scissor, so without it the clear would wipe the
    // areas of other cameras.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // Clearing depth does nothing while depth writes are off, so they are enabled first.
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const float nearPlane = camera.nearClipPlane;
    // Shortens the view with the quality setting: near 1, far 101 and a detail of 0.5 give a far
    // plane at 51. Culling and drawing both use this plane through viewProj, so they agree.
    const float farPlane = nearPlane + (camera.farClipPlane - nearPlane) * Mathf::Clamp(quality.farDetail, 0.1f, 1.0f);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 viewProj = camera.ProjectionMatrix(farPlane) * view;
    const Frustum frustum = Frustum::FromMatrix(viewProj);
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();

    std::vector<DrawEntry> entries;
    for (Renderer* renderer : detail::RenderRegistry::renderers().all()) {
        if (!renderer->isActiveAndEnabled() || renderer->isBeingDestroyed()) continue;
        const int layer = renderer->gameObject().layer();
        if (!camera.Draws(layer)) continue;
        const Bounds box = renderer->bounds();
        if (!frustum.Intersects(box)) continue;
        Renderer::DrawItem item;
        // Called only after the layer and frustum tests, so hidden renderers are not prepared or
        // uploaded.
        if (!renderer->PrepareDraw(camera, item) || !item.mesh) continue;
        const GpuMesh* mesh = UploadMesh(state, *item.mesh);
        if (!mesh) continue;
        // Measured along the view direction and shared by the renderer's submeshes, which
        // therefore tie on depth in the sort.
        const float depth = Vector3::Dot(box.center - eye, forward);
        for (int s = 0; s < static_cast<int>(mesh->submeshes.size()); ++s) {
            if (mesh->submeshes[static_cast<size_t>(s)].count == 0) continue;
            const Material* material = renderer->MaterialFor(s);
            if (!material) continue;
            const GpuProgram* program = ProgramFor(state, material->shader());
            if (!program) continue;
            // The program and mesh pointers lead into the state's caches, and they must stay valid
            // while later renderers add to those caches.
            entries.push_back({program, material, mesh, item.localToWorld, box, s, layer, material->renderQueue(), depth,
                               renderer->instanceId()});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= 2500) {  // blended: farthest first
            if (a.depth != b.depth) return a.depth > b.depth;
        } else {  // opaque: one program at a time, nearest first so hidden pixels are skipped
            if (a.program != b.program) return a.program->id < b.program->id;
            if (a.depth != b.depth) return a.depth < b.depth;
        }
        // std::sort does not keep the order of equals. Comparing renderer and then submesh settles
        // ties the same way each frame, so overlapping surfaces do not flicker.
        if (a.order != b.order) return a.order < b.order;
        return a.submesh < b.submesh;
    });

    FrameLights lights;
    StateCache cache;
    glEnable(GL_DEPTH_TEST);
    // Lets a surface at exactly the depth already stored pass, so a later draw of the same
    // geometry still shows.
    glDepthFunc(GL_LEQUAL);
    const Color ambient = RenderSettings::ambientLight;
    const GpuProgram* bound = nullptr;
    for (const DrawEntry& e : entries) {
        const GpuProgram& program = *e.program;
        // Uniform values stay with their program, so the camera's values are sent only when the
        // program changes. Grouping opaque entries by program keeps these switches few.
        if (&program != bound) {
            bound = &program;
            glUseProgram(program.id);
            glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, viewProj.data());
            glUniform3f(program.cameraPos, eye.x, eye.y, eye.z);
            glUniform3f(program.ambient, ambient.r, ambient.g, ambient.b);
        }
        cache.Blend(program.info->blend);
        cache.Cull(program.info->cullBack, Determinant3(e.model) < 0.0f);
        glUniformMatrix4fv(program.model, 1, GL_FALSE, e.model.data());
        if (program.normalMatrix >= 0) {
            // The inverse transpose keeps normals perpendicular under uneven scale: stretching x
            // by 2 multiplies the normal's x by 0.5.
            const Matrix4x4 n = e.model.inverse().transpose();
            // Written column by column, the order GL reads when its transpose argument is
            // GL_FALSE.
            const float m3[9] = {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
            glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, m3);
        }
        SetLights(program, lights, e);
        SetMaterial(state, program, *e.material);
        glBindVertexArray(e.mesh->vao);
        const auto& range = e.mesh->submeshes[static_cast<size_t>(e.submesh)];
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Blended entries may have left depth writes off. They are restored here along with the other
    // settings, so later passes start from plain state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace engine
