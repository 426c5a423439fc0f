/*
 * Registers each renderer for its lifetime and manages its materials, which stay shared until an
 * own copy is requested. materials_ and own_ run in parallel, so the setters update both, and
 * material() and materials() clone an entry only while its flag is false. A null entry stands for
 * the default material, both in drawing and as the source of a copy.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

const std::shared_ptr<Material>& DefaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Lit");
        m->name = "Default";
        return m;
    }();
    return material;
}

}  // namespace

Renderer::Renderer() { detail::RenderRegistry::renderers().Add(this); }

Renderer::~Renderer() { detail::RenderRegistry::renderers().Remove(this); }

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // Gives the empty case a lasting null pointer to return by reference.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        own_.front() = false;
    }
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

Material& Renderer::material() {
    // Adds a null entry to hold the copy, which is then made from the default material.
    if (materials_.empty()) setSharedMaterial(nullptr);
    if (!own_.front()) {
        const Material& source = materials_.front() ? *materials_.front() : *DefaultMaterial();
        // The copy is complete before the assignment releases the old pointer, which may be the
        // last owner of source.
        materials_.front() = std::make_shared<Material>(source);
        own_.front() = true;
    }
    return *materials_.front();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!own_[i]) {
            const Material& source = materials_[i] ? *materials_[i] : *DefaultMaterial();
            materials_[i] = std::make_shared<Material>(source);
            own_[i] = true;
        }
        out.push_back(materials_[i].get());
    }
    return out;
}

const Material* Renderer::MaterialFor(int submesh) const {
    if (materials_.empty()) return DefaultMaterial().get();
    // With two materials, submesh 2 gets null.
    if (submesh < 0 || submesh >= static_cast<int>(materials_.size())) return nullptr;
    return materials_[static_cast<size_t>(submesh)] ? materials_[static_cast<size_t>(submesh)].get()
                                                    : DefaultMaterial().get();
}

}  // namespace engine
