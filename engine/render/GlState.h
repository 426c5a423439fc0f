#pragma once
// The graphics device's OpenGL objects, by name (GL names are plain unsigned integers, so no GL
// header is needed here). Only the device's .cpp files use it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlContext.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

class Material;

struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint64_t revision = 0;
    size_t vboBytes = 0, iboBytes = 0;
    bool drawable = false;  // the mesh's lists agree with each other
    bool hasNormals = false;
    struct Range {
        uint32_t first = 0, count = 0;
    };
    std::vector<Range> submeshes;
};

struct GpuTexture {
    uint32_t id = 0;
    uint64_t revision = 0;
    int width = 0, height = 0;
};

// A colour (and depth) framebuffer; with samples > 1 it draws into multisampled buffers and
// resolves into the single-sampled colour texture.
struct GpuTarget {
    uint32_t fbo = 0, color = 0, depth = 0;
    uint32_t msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int width = 0, height = 0, samples = 1, depthBits = 24;
    bool drawn = false;
    uint32_t drawFbo() const { return msaaFbo ? msaaFbo : fbo; }
};

struct GpuProgram {
    uint32_t id = 0;
    const ShaderInfo* info = nullptr;
    int model = -1, viewProj = -1, normalMatrix = -1, cameraPos = -1, ambient = -1;
    int lightDir = -1, lightColor = -1, pointCount = -1, pointPos = -1, pointColor = -1, pointRange = -1;
    int screenSize = -1, texture = -1, alphaTexture = -1;
    // The shader's own named values ("_Color", "_MainTex", ...), set from the material.
    struct Uniform {
        std::string name;
        int location = -1;
        enum class Kind { Float, Vec4, Sampler } kind = Kind::Float;
        int unit = 0;        // texture unit of a sampler
        int components = 4;  // of a vector: 2, 3 or 4
        const ShaderProperty* property = nullptr;
    };
    std::vector<Uniform> uniforms;
};

struct GraphicsDevice::State {
    std::unique_ptr<GlContext> context;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    std::unordered_map<const RenderTexture*, GpuTarget> targets;
    std::unordered_map<std::string, GpuProgram> programs;  // by shader name; id 0 = failed to build
    int maxSamples = 1;

    // The frame: the scene at its scaled size (maybe multisampled) and the screen at full size.
    GpuTarget scene, screen;
    int screenWidth = 0, screenHeight = 0;
    // Screen pixels drawn per pixel of the screen size: 1, or 1/4 for a screen no one sees.
    float screenScale = 1.0f;
    bool sceneFinished = false;  // the scene has been copied to the screen this frame
    bool presentedOnce = false;

    // The overlay's buffers.
    uint32_t overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    size_t overlayVboBytes = 0, overlayIboBytes = 0;

    // Meshes reported once for lists that do not agree.
    std::unordered_map<const Mesh*, uint64_t> reportedMeshes;

    ~State();
};

// One attribute of an interleaved vertex: the shader location it feeds, how many values it has
// and of what kind, and where it sits in the vertex.
struct VertexAttribute {
    enum class Kind { Float, UnitBytes };  // 32-bit floats, or bytes read as 0..1
    uint32_t location = 0;
    int components = 0;
    Kind kind = Kind::Float;
    size_t offset = 0;  // bytes from the start of the vertex
};

// GlResources.cpp
// Makes a vertex array with its vertex and index buffers and lays out the interleaved vertices
// (stride bytes each) the vertex buffer will hold; the array and both buffers stay bound.
void CreateVertexArray(uint32_t& vao, uint32_t& vbo, uint32_t& ibo, size_t stride,
                       std::initializer_list<VertexAttribute> attributes);
GpuMesh* UploadMesh(GraphicsDevice::State& state, const Mesh& mesh);
uint32_t UploadTexture(GraphicsDevice::State& state, const Texture2D& texture);
void EnsureTarget(GpuTarget& target, int width, int height, int samples, int depthBits);
void DestroyTarget(GpuTarget& target);
void DestroyMesh(GpuMesh& mesh);
const GpuProgram* ProgramFor(GraphicsDevice::State& state, const ShaderInfo& shader);
// Binds the framebuffer's single-sampled copy up to date (resolving its samples).
void ResolveTarget(const GpuTarget& target);

// GlSceneDraw.cpp
void DrawCamera(GraphicsDevice::State& state, Camera& camera, const QualitySettings& quality, GpuTarget& target,
                float pixelScale);

// GlOverlay.cpp
void DrawOverlayBatch(GraphicsDevice::State& state, const UIBatch& batch);

}  // namespace engine
