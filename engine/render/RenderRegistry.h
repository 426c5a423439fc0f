#pragma once
// The renderer's lists of cameras, renderers and lights, kept by their constructors and
// destructors in creation order, so a frame never searches the scene for them.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;

namespace detail {

template <class T>
class Registry {
public:
    void Add(T* item) { items_.push_back(item); }
    void Remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& all() const { return items_; }

private:
    std::vector<T*> items_;
};

struct RenderRegistry {
    static Registry<Camera>& cameras();
    static Registry<Renderer>& renderers();
    static Registry<Light>& lights();
};

}  // namespace detail
}  // namespace engine
