/*
 * Switches scenes by recording a request and acting on it in EndOfFrame. For LoadScene the old
 * scene is unloaded and the new one built in one go; for LoadSceneAsync the steps run one per
 * frame under an inactive persistent holder, and the objects move to the root once activation is
 * allowed. A pending LoadScene goes first, and the asynchronous load makes no progress in that
 * frame.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

void SceneManager::Register(std::string name, std::vector<SceneStep> steps) {
    for (auto& scene : scenes_)
        if (scene.name == name) {
            scene.steps = std::move(steps);
            return;
        }
    scenes_.push_back({std::move(name), std::move(steps)});
}

bool SceneManager::Has(const std::string& name) const { return Lookup(name) != nullptr; }

std::vector<std::string> SceneManager::names() const {
    std::vector<std::string> out;
    for (const auto& scene : scenes_) out.push_back(scene.name);
    return out;
}

const SceneManager::Definition* SceneManager::Lookup(const std::string& name) const {
    for (const auto& scene : scenes_)
        if (scene.name == name) return &scene;
    return nullptr;
}

void SceneManager::LoadScene(const std::string& name) {
    const Definition* scene = Lookup(name);
    if (!scene) {
        Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
        return;
    }
    // A later LoadScene in the same frame overwrites this one.
    pendingSync_ = scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    const Definition* scene = Lookup(name);
    if (!scene) {
        Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
        return op;
    }
    if (async_) {
        Log::Warning("Scene '" + name + "' replaces the scene '" + asyncScene_->name + "' that was still loading");
        if (staging_) world_.DestroyNow(*staging_);
    }
    async_ = op;
    asyncScene_ = scene;
    asyncNextStep_ = 0;
    return op;
}

void SceneManager::EndOfFrame() {
    if (pendingSync_) {
        // Cleared before the steps run, so a LoadScene made by a step is kept for the next frame.
        const Definition* scene = std::exchange(pendingSync_, nullptr);
        world_.UnloadSceneObjects();
        active_ = scene->name;
        for (const auto& step : scene->steps) step(world_);
        return;
    }
    if (!async_) return;

    const size_t total = asyncScene_->steps.size();
    if (asyncNextStep_ < total) {
        if (!staging_) {
            GameObject& holder = world_.CreateGameObject("Loading " + asyncScene_->name);
            holder.SetActive(false);
            world_.DontDestroyOnLoad(holder);
            staging_ = &holder;
        }
        building_ = true;
        asyncScene_->steps[asyncNextStep_++](world_);
        building_ = false;
        // With 4 steps the first gives 0.9 * 1 / 4 = 0.225 and the last 0.9.
        async_->progress_ = 0.9f * static_cast<float>(asyncNextStep_) / static_cast<float>(total);
        return;
    }
    async_->progress_ = 0.9f;
    if (!async_->allowSceneActivation) return;

    // Comes before the staged objects leave their persistent holder, so that only the old scene is
    // unloaded.
    world_.UnloadSceneObjects();
    active_ = asyncScene_->name;
    // Still empty when the scene has no steps, as the holder is made with the first step.
    if (staging_) {
        Transform& holder = staging_->transform();
        while (holder.childCount() > 0) holder.GetChild(0).SetParent(nullptr, true);
        world_.DestroyNow(*staging_);
    }
    async_->progress_ = 1.0f;
    async_->done_ = true;
    async_.reset();
    asyncScene_ = nullptr;
}

}  // namespace engine
