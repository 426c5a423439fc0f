// Graphics card copies of meshes, textures, render targets and shader programs.
#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/GlState.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// One vertex on the graphics card: every attribute is always present (absent lists get
// neutral values), so no draw depends on GL's current attribute values.
struct PackedVertex {
    // UploadMesh hands the offsets of these fields to GL, with sizeof(PackedVertex) as the stride,
    // so a new or reordered field needs its attribute entry there kept in step.
    float position[3];
    float normal[3];
    float uv[2];
    // Sent as normalised bytes, so the shader reads 255 as 1.0.
    uint8_t color[4];
    float tangent[4];
};

// Why the mesh cannot be drawn, or "" when its lists agree.
std::string CheckMesh(const Mesh& mesh) {
    const size_t n = mesh.vertices().size();
    // An empty list passes because UploadMesh fills in neutral values. With 4 vertices, 0 or 4
    // normals fit and 3 do not.
    auto fits = [n](size_t size) { return size == 0 || size == n; };
    if (!fits(mesh.normals().size())) return std::to_string(mesh.normals().size()) + " normals";
    if (!fits(mesh.uv().size())) return std::to_string(mesh.uv().size()) + " texture coordinates";
    if (!fits(mesh.colors().size())) return std::to_string(mesh.colors().size()) + " colours";
    if (!fits(mesh.tangents().size())) return std::to_string(mesh.tangents().size()) + " tangents";
    // Indices are later copied as unsigned 32-bit numbers, where -1 would become 4294967295, and
    // GL would fetch vertices from outside the buffer.
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        for (int i : mesh.GetTriangles(s))
            if (i < 0 || static_cast<size_t>(i) >= n) return "a triangle index " + std::to_string(i);
    return "";
}

// Fills a buffer and keeps the caller's record of its size in step. Binding an element buffer also
// attaches it to the current vertex array, so the mesh's own array must be bound before the index
// upload.
void Upload(uint32_t target, uint32_t buffer, size_t& capacity, const void* data, size_t bytes, bool dynamic) {
    glBindBuffer(target, buffer);
    // A dynamic store only grows: with 1000 bytes held, 600 new bytes reuse it and 1200 replace it
    // with a store of exactly 1200. Static data gets a new store on each upload.
    if (bytes > capacity || !dynamic) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        capacity = bytes;
    } else {
        // Orphan the old store so the driver need not wait for draws still reading it.
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

// Compiles one stage and returns its shader name, or 0 after logging the compiler's message. The
// caller owns the result and must delete it.
uint32_t CompileStage(const ShaderInfo& shader, GLenum stage, const char* stageName) {
    const std::string source = shader.StageSource(stageName, ShaderDialect::Desktop330);
    const GLuint id = glCreateShader(stage);
    // Points into the local string, which has to live until glShaderSource has copied the text.
    const char* text = source.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(id, sizeof log, nullptr, log);
        Log::Error("Shader assets/shaders/" + shader.name + ".glsl (" + stageName + ") does not compile: " + log);
        glDeleteShader(id);
        return 0;
    }
    return id;
}

}  // namespace

// Makes a vertex array with its two buffers and leaves all three bound. The buffers have no
// storage yet; the callers fill them afterwards.
void CreateVertexArray(uint32_t& vao, uint32_t& vbo, uint32_t& ibo, size_t stride,
                       std::initializer_list<VertexAttribute> attributes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The vertex array remembers this binding, so a later draw needs only the array bound to find
    // its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    for (const VertexAttribute& a : attributes) {
        const bool bytes = a.kind == VertexAttribute::Kind::UnitBytes;
        glEnableVertexAttribArray(a.location);
        // This call records the buffer now bound to GL_ARRAY_BUFFER as the attribute's source, so
        // vbo has to be bound first. Byte attributes are normalised to 0..1, floats are passed as
        // they are.
        glVertexAttribPointer(a.location, a.components, bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(stride), reinterpret_cast<void*>(a.offset));
    }
}

// Returns the graphics card copy of the mesh, refreshed when its revision has changed, or null
// when its lists do not agree. Copies are keyed by the mesh's address. DrawCamera holds the
// returned pointers while it uploads further meshes, so the map must not move its entries when it
// grows.
GpuMesh* UploadMesh(GraphicsDevice::State& state, const Mesh& mesh) {
    GpuMesh& gpu = state.meshes[&mesh];
    // A mesh that was drawable once and then went bad stops here with null until its revision
    // changes. One that never passed the check still has no vertex array and is checked again on
    // each call.
    if (gpu.vao != 0 && gpu.revision == mesh.revision()) return gpu.drawable ? &gpu : nullptr;
    gpu.revision = mesh.revision();
    const std::string problem = CheckMesh(mesh);
    gpu.drawable = problem.empty();
    if (!gpu.drawable) {
        // Remembering the reported revision keeps a bad mesh that is checked frame after frame
        // from repeating the same error.
        if (state.reportedMeshes[&mesh] != mesh.revision())
            Log::Error("Mesh '" + mesh.name + "' is not drawn: " + problem + " do not fit its " +
                       std::to_string(mesh.vertexCount()) + " vertices");
        state.reportedMeshes[&mesh] = mesh.revision();
        return nullptr;
    }
    if (gpu.vao == 0) {
        using Kind = VertexAttribute::Kind;
        CreateVertexArray(gpu.vao, gpu.vbo, gpu.ibo, sizeof(PackedVertex),
                          {{0, 3, Kind::Float, offsetof(PackedVertex, position)},
                           {1, 3, Kind::Float, offsetof(PackedVertex, normal)},
                           {2, 2, Kind::Float, offsetof(PackedVertex, uv)},
                           {3, 4, Kind::UnitBytes, offsetof(PackedVertex, color)},
                           {4, 4, Kind::Float, offsetof(PackedVertex, tangent)}});
    } else {
        // Without this, the index upload below would attach this mesh's index buffer to whichever
        // vertex array was bound last.
        glBindVertexArray(gpu.vao);
    }
    const auto& p = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    const auto& tan = mesh.tangents();
    std::vector<PackedVertex> vertices(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        PackedVertex& v = vertices[i];
        v.position[0] = p[i].x, v.position[1] = p[i].y, v.position[2] = p[i].z;
        // Missing lists get an upward normal, zero texture coordinates, white, and a tangent along
        // +x with w = 1. White leaves a multiplied colour unchanged.
        const Vector3 n = nrm.empty() ? Vector3::up() : nrm[i];
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        const Vector2 t = uv.empty() ? Vector2::zero() : uv[i];
        v.uv[0] = t.x, v.uv[1] = t.y;
        const Color32 c = col.empty() ? Color32(255, 255, 255, 255) : Color32(col[i]);
        v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
        const Vector4 g = tan.empty() ? Vector4(1.0f, 0.0f, 0.0f, 1.0f) : tan[i];
        v.tangent[0] = g.x, v.tangent[1] = g.y, v.tangent[2] = g.z, v.tangent[3] = g.w;
    }
    std::vector<uint32_t> indices;
    gpu.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // Recorded before the insert, so the current size is where this submesh starts. Submeshes
        // of 6 and 12 indices become {0, 6} and {6, 12} in the one shared index buffer.
        gpu.submeshes.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(tris.size())});
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    Upload(GL_ARRAY_BUFFER, gpu.vbo, gpu.vboBytes, vertices.data(), vertices.size() * sizeof(PackedVertex), mesh.isDynamic());
    Upload(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo, gpu.iboBytes, indices.data(), indices.size() * sizeof(uint32_t), mesh.isDynamic());
    gpu.hasNormals = !nrm.empty();
    return &gpu;
}

// Resetting the record clears its names, so a second call deletes nothing and a later UploadMesh
// would build from scratch.
void DestroyMesh(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    mesh = GpuMesh();
}

// Returns the GL texture for this image, uploading only when the revision differs. An unchanged
// texture returns without being bound, while an upload leaves it bound on the active unit, so
// callers bind the result themselves.
uint32_t UploadTexture(GraphicsDevice::State& state, const Texture2D& texture) {
    GpuTexture& gpu = state.textures[&texture];
    if (gpu.id != 0 && gpu.revision == texture.revision()) return gpu.id;
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // RGBA rows are a multiple of 4 bytes long, so this alignment expects no padding: 3 pixels
    // make a row of 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const void* pixels = texture.GetPixels32().data();
    // New storage is needed only when the size changes; otherwise the pixels are overwritten in
    // place.
    if (gpu.width != texture.width() || gpu.height != texture.height()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        gpu.width = texture.width();
        gpu.height = texture.height();
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    // Neither filter uses mipmaps. Only level 0 is uploaded, and with GL's default minifying
    // filter the texture would count as incomplete. A changed filter or wrap mode reaches GL only
    // along with a new revision, because of the early return above.
    const GLint filter = texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.revision = texture.revision();
    return gpu.id;
}

// Names that are 0 are skipped, so this also works on a target that was never built. EnsureTarget
// relies on that for its first call.
void DestroyTarget(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.msaaFbo) glDeleteFramebuffers(1, &t.msaaFbo);
    if (t.color) glDeleteTextures(1, &t.color);
    const GLuint buffers[3] = {t.depth, t.msaaColor, t.msaaDepth};
    for (GLuint b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    t = GpuTarget();
}

// Makes the target match the requested size, samples and depth. A match returns at once and keeps
// the contents; a difference rebuilds everything, loses the old image and leaves framebuffer 0
// bound. Callers therefore bind the framebuffer they want afterwards.
void EnsureTarget(GpuTarget& t, int width, int height, int samples, int depthBits) {
    if (t.fbo && t.width == width && t.height == height && t.samples == samples && t.depthBits == depthBits) return;
    DestroyTarget(t);
    t.width = width;
    t.height = height;
    t.samples = samples;
    t.depthBits = depthBits;
    // 24 bits or more select the 24-bit format and smaller values the 16-bit one. With 0 the
    // format goes unused, as no depth buffer is made.
    const GLenum depthFormat = depthBits >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;

    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // With multisampling the drawing and its depth test happen in msaaFbo, and this framebuffer
    // only receives the resolved colour, so it needs no depth of its own.
    if (depthBits > 0 && samples <= 1) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // The failure is only logged. The target keeps its names and settings, so asking for the same
    // one again returns early and does not repeat the message.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Graphics: a " + std::to_string(width) + "x" + std::to_string(height) + " render target is incomplete");
    if (samples > 1) {
        glGenRenderbuffers(1, &t.msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenFramebuffers(1, &t.msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
        if (depthBits > 0) {
            glGenRenderbuffers(1, &t.msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
            // Colour and depth must have the same sample count, or the framebuffer is incomplete.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Graphics: a " + std::to_string(width) + "x" + std::to_string(height) + " render target with " +
                       std::to_string(samples) + " samples is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Combines the samples of a multisampled target into its plain colour texture; other targets need
// nothing. Only colour is copied. The scissor test also clips blits, so it has to be off when this
// is called.
void ResolveTarget(const GpuTarget& t) {
    if (!t.msaaFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    // Source and destination rectangles are equal because GL does not allow a multisampled blit to
    // scale.
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the linked program for a shader, built on first request and cached by shader name, or
// null when it failed. The entry is added before compiling, so a failure stays cached with id 0
// and is neither compiled nor logged again. The ShaderInfo is kept by pointer and must outlive the
// entry.
const GpuProgram* ProgramFor(GraphicsDevice::State& state, const ShaderInfo& shader) {
    auto found = state.programs.find(shader.name);
    if (found != state.programs.end()) return found->second.id ? &found->second : nullptr;
    GpuProgram& program = state.programs[shader.name];
    program.info = &shader;
    const GLuint vs = CompileStage(shader, GL_VERTEX_SHADER, "VERTEX");
    const GLuint fs = CompileStage(shader, GL_FRAGMENT_SHADER, "FRAGMENT");
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Deleting an attached shader only marks it, and GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        Log::Error("Shader assets/shaders/" + shader.name + ".glsl does not link: " + log);
        glDeleteProgram(id);
        return nullptr;
    }
    // Stored only after a successful link, since a non-zero id is what marks the entry as usable.
    program.id = id;
    // A uniform the shader does not use gets location -1, which the glUniform calls silently
    // ignore. That is why most setters need no check.
    auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    program.model = at("u_model");
    program.viewProj = at("u_viewProj");
    program.normalMatrix = at("u_normalMatrix");
    program.cameraPos = at("u_cameraPos");
    program.ambient = at("u_ambient");
    program.lightDir = at("u_lightDir");
    program.lightColor = at("u_lightColor");
    program.pointCount = at("u_pointCount");
    program.pointPos = at("u_pointPos");
    program.pointColor = at("u_pointColor");
    program.pointRange = at("u_pointRange");
    program.screenSize = at("u_screenSize");
    program.texture = at("u_texture");
    program.alphaTexture = at("u_alphaTexture");

    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform1i below writes to the program in use, so it has to be bound before the loop.
    glUseProgram(id);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        // A leading underscore marks a value set from the material by SetMaterial. The other names
        // are set by engine code through the locations above.
        if (name[0] != '_') continue;
        GpuProgram::Uniform u;
        u.name = name;
        u.location = glGetUniformLocation(id, name);
        u.property = shader.FindProperty(u.name);
        if (type == GL_FLOAT) {
            u.kind = GpuProgram::Uniform::Kind::Float;
        } else if (type == GL_FLOAT_VEC4 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC2) {
            u.kind = GpuProgram::Uniform::Kind::Vec4;
            u.components = type == GL_FLOAT_VEC4 ? 4 : type == GL_FLOAT_VEC3 ? 3 : 2;
        } else if (type == GL_SAMPLER_2D) {
            u.kind = GpuProgram::Uniform::Kind::Sampler;
            // Samplers get units 0, 1, 2 in the order GL lists them. The assignment is stored in
            // the program, so SetMaterial only has to bind textures to those units.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        } else {
            Log::Warning("Shader " + shader.name + ": named value " + u.name + " has a type materials cannot set; left at 0");
            continue;
        }
        program.uniforms.push_back(std::move(u));
    }
    glUseProgram(0);
    return &program;
}

// Frees the GL objects held in the state. These are GL calls, so the context must still be current
// when the state is destroyed.
GraphicsDevice::State::~State() {
    for (auto& [mesh, gpu] : meshes) DestroyMesh(gpu);
    for (auto& [texture, gpu] : textures)
        if (gpu.id) glDeleteTextures(1, &gpu.id);
    for (auto& [rt, gpu] : targets) DestroyTarget(gpu);
    for (auto& [name, program] : programs)
        if (program.id) glDeleteProgram(program.id);
    DestroyTarget(scene);
    DestroyTarget(screen);
    if (overlayVao) glDeleteVertexArrays(1, &overlayVao);
    if (overlayVbo) glDeleteBuffers(1, &overlayVbo);
    if (overlayIbo) glDeleteBuffers(1, &overlayIbo);
}

}  // namespace engine
