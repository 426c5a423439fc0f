/*
 * Makes object trees by running the builder, either as fresh copies or as one cached tree under a
 * shared inactive holder. Both paths use the current world and rename the top object after the
 * template.
 */
#include "engine/core/Template.h"

#include "engine/core/World.h"
#include "engine/platform/Assert.h"

namespace engine {
namespace {
// The inactive holder of every kept template tree; it survives scene changes.
Transform& TemplateHolder(World& world) {
    static constexpr const char* kName = "Templates (kept)";
    // Found by name among the roots, so templates in one world share one holder.
    for (GameObject* root : world.rootObjects())
        if (root->name() == kName) return root->transform();
    GameObject& holder = world.CreateGameObject(kName);
    holder.SetActive(false);
    world.DontDestroyOnLoad(holder);
    return holder.transform();
}
}  // namespace

Template::Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

GameObject& Template::Instantiate(Transform* parent) const {
    ENGINE_ASSERT(builder_ != nullptr, "an empty template cannot be instantiated");
    GameObject& object = builder_(World::current(), parent);
    object.setName(name_);
    return object;
}

GameObject& Template::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
    GameObject& object = Instantiate(parent);
    object.transform().SetPositionAndRotation(position, rotation);
    return object;
}

GameObject& Template::instance() const {
    // The Ref empties when the kept tree is destroyed, so the next call builds it again in the
    // current world.
    if (!instance_) {
        World& world = World::current();
        GameObject& object = builder_(world, &TemplateHolder(world));
        object.setName(name_);
        instance_ = &object;
    }
    return *instance_;
}

}  // namespace engine
