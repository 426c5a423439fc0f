/*
 * Owns the game objects and drives them one frame at a time through Step. Components enter by
 * Register, are woken and enabled by RefreshActive and ActivateComponent, wait in pendingStart_
 * for their Start, and are then called through the phase lists. Those lists hold bare pointers
 * while objects_ owns the objects, so destruction is split: Destroy flags and queues, and
 * DestroyPending later delivers the last callbacks, clears the pointers and frees the memory. Game
 * callbacks can come back into these methods, so flags are set before callbacks and lists are
 * copied or walked by index.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Assert.h"
#include "engine/platform/Log.h"

namespace engine {

World::World() : scenes_(*this) {
    ENGINE_ASSERT(current_ == nullptr, "only one world may exist at a time");
    current_ = this;
    Time::Reset();
}

World::~World() {
    // current_ stays set until the objects are gone, so OnDisable and OnDestroy handlers can still
    // call World::current().
    tearingDown_ = true;
    routines_.Clear();
    // Remove the roots one by one so every component gets OnDisable and OnDestroy.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        for (const auto& o : objects_)
            if (!o->transform().parent()) {
                root = o.get();
                break;
            }
        if (!root) break;
        DestroyNow(*root);
    }
    objects_.clear();
    if (current_ == this) current_ = nullptr;
}

World& World::current() {
    ENGINE_ASSERT(current_ != nullptr, "no world exists");
    return *current_;
}

// --- objects and components ---------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    objects_.push_back(std::move(owned));
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->started_ = true;  // a Transform has no Start of its own
    object.Attach(std::move(transform), 0);
    if (!parent) parent = scenes_.stagingRoot() ? &scenes_.stagingRoot()->transform() : nullptr;
    if (parent) {
        // Linked directly instead of through SetParent: the local values count in the parent's
        // space from the start, and no parent-change callback is sent. RefreshActive follows the
        // linking because it reads the parent's state.
        object.transform().parent_ = parent;
        parent->children_.push_back(&object.transform());
    }
    RefreshActive(object);
    return object;
}

void World::Register(Component& component, unsigned phases) {
    component.phases_ = phases;
    if (phases & kPhaseFixedUpdate) fixedUpdate_.push_back(&component);
    if (phases & kPhaseUpdate) update_.push_back(&component);
    if (phases & kPhaseLateUpdate) lateUpdate_.push_back(&component);
    if (component.gameObject().activeInHierarchy()) ActivateComponent(component);
}

void World::ActivateComponent(Component& c) {
    if (c.isBeingDestroyed()) return;
    // Awake comes once, when the object is first active, even if the component is disabled. The
    // flag is set first so that a nested activation does not send it twice.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Tested again after Awake, which may have disabled the component, deactivated its object or
    // destroyed it.
    if (c.enabled_ && !c.enableSent_ && c.gameObject().activeInHierarchy() && !c.isBeingDestroyed()) {
        c.enableSent_ = true;
        c.OnEnable();
        // A component switched off and on again before its Start is still in the list and must not
        // be queued twice.
        if (!c.started_ && std::find(pendingStart_.begin(), pendingStart_.end(), &c) == pendingStart_.end())
            pendingStart_.push_back(&c);
    }
}

void World::DeactivateComponent(Component& c) {
    // enableSent_ pairs the callbacks: OnDisable comes only after an OnEnable, and once for each.
    if (!c.enableSent_) return;
    c.enableSent_ = false;
    c.OnDisable();
}

// Brings activeInHierarchy of the object and its descendants up to date, delivering Awake,
// OnEnable and OnDisable where it changed.
void World::RefreshActive(GameObject& object) {
    const Transform* parent = object.transform().parent();
    // The parent's stored value is enough because the walk goes from parent to child. An object
    // with activeSelf_ true under an inactive parent comes out inactive.
    const bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    const bool changed = active != object.activeInHierarchy_;
    object.activeInHierarchy_ = active;
    if (changed) {
        for (auto& c : object.components_) c->RefreshRunsUpdates();
        // Index loops: callbacks may add components or children.
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (active) {
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
                routines_.StopAll(&c);
            }
        }
    }
    auto& children = object.transform().children_;
    for (size_t i = 0; i < children.size(); ++i) RefreshActive(children[i]->gameObject());
}

void World::OnParentChanged(GameObject& object) {
    RefreshActive(object);
    std::vector<GameObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().children_) subtree.push_back(&child->gameObject());
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->OnTransformParentChanged();
}

int World::RootIndex(const GameObject& object) const {
    int index = 0;
    for (const auto& o : objects_) {
        if (o.get() == &object) return index;
        if (!o->transform().parent()) ++index;
    }
    return -1;
}

std::vector<GameObject*> World::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The flag goes on the root because UnloadSceneObjects looks at roots alone; marking a nested
    // object keeps its whole tree.
    Transform& root = object.transform().root();
    root.gameObject().persistent_ = true;
}

// --- finding --------------------------------------------------------------------------------

GameObject* World::Find(std::string_view path) const {
    if (path.find('/') != std::string_view::npos) {
        const std::string_view first = path.substr(0, path.find('/'));
        // Each root with the first name is tried until the rest of the path leads to an active
        // object. For "a/b", first is "a" and the rest starts at index 2.
        for (const auto& o : objects_)
            if (!o->transform().parent() && o->name() == first && o->activeInHierarchy() && !o->isBeingDestroyed())
                if (Transform* t = o->transform().Find(path.substr(first.size() + 1));
                    t && t->gameObject().activeInHierarchy())
                    return &t->gameObject();
        return nullptr;
    }
    for (const auto& o : objects_)
        if (o->name() == path && o->activeInHierarchy() && !o->isBeingDestroyed()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy() && !o->isBeingDestroyed()) out.push_back(o.get());
    return out;
}

// --- destruction ----------------------------------------------------------------------------

void World::MarkForDestruction(GameObject& object) {
    object.destroying_ = true;
    for (auto& c : object.components_) {
        c->destroying_ = true;
        // RunPhase tests this flag before each call, so the component is passed over even in the
        // phase now running.
        c->runsUpdates_ = false;
    }
    for (Transform* child : object.transform().children_) MarkForDestruction(child->gameObject());
}

void World::Destroy(GameObject& object) {
    if (object.isBeingDestroyed()) return;
    MarkForDestruction(object);
    pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component& component) {
    ENGINE_ASSERT(dynamic_cast<Transform*>(&component) == nullptr, "a Transform goes with its object: destroy the object");
    if (component.isBeingDestroyed() || dynamic_cast<Transform*>(&component)) return;
    component.destroying_ = true;
    component.runsUpdates_ = false;
    pendingComponentDestroy_.emplace_back(component);
}

void World::Destroy(GameObject& object, double delaySeconds) {
    // The Ref is empty if the object is gone by then; otherwise the delayed call flags it and
    // removal waits for DestroyPending.
    Ref<GameObject> target(object);
    routines_.Invoke([this, target] {
        if (target) Destroy(*target);
    }, delaySeconds, 0.0, nullptr);
}

void World::DestroyNow(GameObject& object) {
    MarkForDestruction(object);
    std::vector<GameObject*> subtree{&object};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform().children_) subtree.push_back(&child->gameObject());
    // The OnDisable calls for the whole subtree come before the first OnDestroy, so an OnDestroy
    // handler finds its relatives disabled but still in memory.
    for (GameObject* o : subtree) {
        o->removing_ = true;
        for (auto& c : o->components_) {
            c->removing_ = true;
            DeactivateComponent(*c);
            routines_.StopAll(c.get());
            routines_.CancelInvokes(c.get());
        }
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->awoken_) o->components_[i]->OnDestroy();
    // The bare pointers have to leave these lists before objects_ frees the components, or the
    // next phase would follow dangling pointers.
    auto removing = [](const Component* c) { return c->removing_; };
    std::erase_if(fixedUpdate_, removing);
    std::erase_if(update_, removing);
    std::erase_if(lateUpdate_, removing);
    std::erase_if(pendingStart_, removing);
    object.transform().Unlink();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removing_; });
}

void World::DestroyPending() {
    // Destroying can ask for more destruction (OnDestroy handlers); repeat until nothing is left.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // Swapped out first, so that a Destroy called from a handler fills a fresh queue instead
        // of growing the one being walked.
        auto components = std::exchange(pendingComponentDestroy_, {});
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c || c->gameObject().isBeingDestroyed()) continue;  // gone, or goes with its object
            c->removing_ = true;
            DeactivateComponent(*c);
            routines_.StopAll(c);
            routines_.CancelInvokes(c);
            if (c->awoken_) c->OnDestroy();
            auto removing = [c](const Component* other) { return other == c; };
            std::erase_if(fixedUpdate_, removing);
            std::erase_if(update_, removing);
            std::erase_if(lateUpdate_, removing);
            std::erase_if(pendingStart_, removing);
            std::erase_if(c->gameObject().components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objects = std::exchange(pendingDestroy_, {});
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* o = ref.get()) DestroyNow(*o);
    }
}

void World::UnloadSceneObjects() {
    // Walks the copy that rootObjects returns, because DestroyNow erases from objects_.
    for (GameObject* root : rootObjects())
        if (!root->persistent_) DestroyNow(*root);
}

// --- the frame ------------------------------------------------------------------------------

void World::FlushStarts() {
    // Start can create components; those start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component disabled before its turn keeps its place in the list and starts in a later
        // flush once enabled.
        if (c->started_ || !c->isActiveAndEnabled() || c->isBeingDestroyed()) continue;
        c->started_ = true;
        c->RefreshRunsUpdates();
        c->Start();
    }
    std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
}

template <class Fn>
void World::RunPhase(std::vector<Component*>& list, Fn&& call) {
    // Components added during the phase wait for the next one.
    // Components live apart on the heap: fetch a few ahead so the loop does not wait on memory.
    constexpr size_t kLookAhead = 8;
    // The length is fixed at the start, so the list may grow during the phase but must not shrink;
    // leaving removal to DestroyPending keeps to this.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        if (i + kLookAhead < n) __builtin_prefetch(list[i + kLookAhead]);
        Component* c = list[i];
        if (c->runsUpdates_) call(*c);
    }
}

void World::Step(double realSeconds) {
    const int fixedSteps = Time::BeginFrame(realSeconds);
    for (Subsystem* s : subsystems_) s->BeginFrame();
    FlushStarts();
    for (int i = 0; i < fixedSteps; ++i) {
        Time::BeginFixedStep();
        RunPhase(fixedUpdate_, [](Component& c) { c.FixedUpdate(); });
        for (Subsystem* s : subsystems_) s->FixedStep(Time::fixedDeltaTime());
        Time::EndFixedStep();
        // Components enabled during this step get their Start before the next step or Update,
        // while those enabled in Update wait for the flush of the next frame.
        FlushStarts();
    }
    RunPhase(update_, [](Component& c) { c.Update(); });
    routines_.RunAfterUpdate();
    RunPhase(lateUpdate_, [](Component& c) { c.LateUpdate(); });
    for (Subsystem* s : subsystems_) s->Render();
    routines_.RunEndOfFrame();
    // Comes before DestroyPending, so destruction asked for during the scene switch is carried out
    // in the same frame.
    scenes_.EndOfFrame();
    DestroyPending();
    for (Subsystem* s : subsystems_) s->EndFrame();
}

void World::AddSubsystem(Subsystem& subsystem) {
    // The pointers are not owned: a subsystem has to be removed before it dies. Step iterates this
    // vector, so subsystems must not be added or removed from within their own callbacks.
    if (std::find(subsystems_.begin(), subsystems_.end(), &subsystem) == subsystems_.end())
        subsystems_.push_back(&subsystem);
}

void World::RemoveSubsystem(Subsystem& subsystem) { std::erase(subsystems_, &subsystem); }

void World::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
    // A snapshot, since callbacks may create objects. Destroy only flags, so the pointers stay
    // valid; a component disabled by an earlier callback is still called.
    std::vector<Component*> targets;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->isBeingDestroyed())
            for (const auto& c : o->components_)
                if (c->isActiveAndEnabled()) targets.push_back(c.get());
    for (Component* c : targets)
        if (!c->isBeingDestroyed()) fn(*c);
}

void World::SendApplicationPause(bool paused) {
    ForEachActiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::Quit() {
    if (quit_) return;
    // Set before the callbacks, so quitting() already holds inside them and a nested Quit returns
    // at once.
    quit_ = true;
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
