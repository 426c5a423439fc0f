#pragma once
// How a surface is drawn: a shader (by name, see ShaderLibrary.h) and named values - floats,
// vectors, colours and textures - that reach the shader's uniforms of the same name
// ("_Color", "_MainTex", "_Intensity", "_LightDir", ...). A value the material does not hold reads
// as the shader's default. Materials are shared between renderers through std::shared_ptr;
// copying one makes an independent material.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Material {
public:
    // An unknown shader name is logged and drawn with "Lit".
    explicit Material(std::string_view shaderName = "Lit");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    static std::shared_ptr<Material> Create(std::string_view shaderName, const Color& color = Color::white());

    std::string name;

    const ShaderInfo& shader() const { return *shader_; }
    const std::string& shaderName() const { return shader_->name; }
    void setShader(std::string_view shaderName);

    // Floats and integers share one kind of value, colours and vectors another.
    void SetFloat(std::string_view property, float value);
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    float GetFloat(std::string_view property) const;
    int GetInt(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    // The texture set on the material (null when none: the shader then samples white).
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    // Set on this material or declared by its shader.
    bool HasProperty(std::string_view property) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

    // Drawing order: the shader's queue unless set (values of 3000 and above draw blended, far to near).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->queue; }
    void setRenderQueue(int queue) { renderQueue_ = queue; }

    // Takes every value of the other material (keeping this one's shader).
    void CopyPropertiesFromMaterial(const Material& other);

    struct FloatValue {
        std::string name;
        float value;
    };
    struct VectorValue {
        std::string name;
        Vector4 value;
    };
    struct TextureValue {
        std::string name;
        std::shared_ptr<Texture2D> texture;
    };
    const std::vector<FloatValue>& floats() const { return floats_; }
    const std::vector<VectorValue>& vectors() const { return vectors_; }
    const std::vector<TextureValue>& textures() const { return textures_; }

private:
    const ShaderInfo* shader_;
    int renderQueue_ = -1;
    std::vector<FloatValue> floats_;
    std::vector<VectorValue> vectors_;
    std::vector<TextureValue> textures_;
};

}  // namespace engine
