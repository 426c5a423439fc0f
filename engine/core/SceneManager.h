#pragma once
// The game's scenes by name, each built by a list of steps. A load switches scenes at the end of
// the frame; an asynchronous load builds one step per frame out of sight (progress rising to 0.9)
// and completes when the new scene is switched in (progress 1).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class World;
class GameObject;

using SceneStep = std::function<void(World&)>;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false, the built scene waits at 0.9 instead of being switched in.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    void Register(std::string name, std::vector<SceneStep> steps);
    bool Has(const std::string& name) const;
    std::vector<std::string> names() const;

    // Unknown names are reported in the log and change nothing.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    const std::string& activeSceneName() const { return active_; }
    bool loading() const { return pendingSync_ || async_ != nullptr; }

private:
    friend class World;
    struct Definition {
        std::string name;
        std::vector<SceneStep> steps;
    };
    const Definition* Lookup(const std::string& name) const;
    // Called by the world at the end of every frame.
    void EndOfFrame();
    // Where new root objects go while a scene is being built out of sight (null otherwise).
    GameObject* stagingRoot() const { return building_ ? staging_.get() : nullptr; }

    World& world_;
    std::vector<Definition> scenes_;
    std::string active_;
    const Definition* pendingSync_ = nullptr;
    const Definition* asyncScene_ = nullptr;
    std::shared_ptr<AsyncOperation> async_;
    size_t asyncNextStep_ = 0;
    Ref<GameObject> staging_;
    bool building_ = false;  // an asynchronous step is running
};

}  // namespace engine
