/*
 * Stores a material's named values in small lists and reads them back, falling back to the
 * shader's declared defaults for floats and vectors. Setters overwrite an entry of the same name
 * or append one, so a name occurs once per list. Colours go through the vector list and integers
 * through the float list.
 */
#include "engine/render/Material.h"

#include <cmath>

namespace engine {
namespace {

// Works on const and mutable lists alike. The pointer it returns holds until the list next grows
// or is replaced.
template <class List>
auto* FindIn(List& list, std::string_view name) {
    for (auto& v : list)
        if (v.name == name) return &v;
    return static_cast<decltype(&list[0])>(nullptr);
}

}  // namespace

Material::Material(std::string_view shaderName) : shader_(&ShaderLibrary::FindOrDefault(shaderName)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, const Color& color) {
    auto m = std::make_shared<Material>(shaderName);
    m->setColor(color);
    return m;
}

// The stored values stay, including those the new shader does not declare.
void Material::setShader(std::string_view shaderName) { shader_ = &ShaderLibrary::FindOrDefault(shaderName); }

void Material::SetFloat(std::string_view property, float value) {
    if (auto* v = FindIn(floats_, property))
        v->value = value;
    else
        floats_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
    if (const auto* v = FindIn(floats_, property)) return v->value;
    const ShaderProperty* p = shader_->FindProperty(property);
    // A property declared with another type reads as 0, not as its first component.
    return p && p->type == ShaderProperty::Type::Float ? p->value.x : 0.0f;
}

// Rounds to nearest instead of truncating, so 2.9999 reads as 3.
int Material::GetInt(std::string_view property) const { return static_cast<int>(std::lround(GetFloat(property))); }

void Material::SetVector(std::string_view property, const Vector4& value) {
    if (auto* v = FindIn(vectors_, property))
        v->value = value;
    else
        vectors_.push_back({std::string(property), value});
}

Vector4 Material::GetVector(std::string_view property) const {
    if (const auto* v = FindIn(vectors_, property)) return v->value;
    const ShaderProperty* p = shader_->FindProperty(property);
    return p && p->type == ShaderProperty::Type::Vector ? p->value : Vector4::zero();
}

// Shares storage with SetVector, so under one name the later call wins.
void Material::SetColor(std::string_view property, const Color& value) {
    SetVector(property, Vector4(value.r, value.g, value.b, value.a));
}

Color Material::GetColor(std::string_view property) const {
    const Vector4 v = GetVector(property);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    if (auto* v = FindIn(textures_, property))
        v->texture = std::move(texture);
    else
        textures_.push_back({std::string(property), std::move(texture)});
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    if (const auto* v = FindIn(textures_, property)) return v->texture;
    return nullptr;
}

// A texture set to null still counts, since its entry stays in the list.
bool Material::HasProperty(std::string_view property) const {
    return FindIn(floats_, property) || FindIn(vectors_, property) || FindIn(textures_, property) ||
           shader_->FindProperty(property);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    // Copied raw: -1 means unset, so the queue then follows this material's own shader.
    renderQueue_ = other.renderQueue_;
}

}  // namespace engine
