/*
 * Holds the lists in function-local statics, built on first use, so objects constructed during
 * static initialisation can already register.
 */
#include "engine/render/RenderRegistry.h"

namespace engine::detail {

Registry<Camera>& RenderRegistry::cameras() {
    static Registry<Camera> registry;
    return registry;
}

Registry<Renderer>& RenderRegistry::renderers() {
    static Registry<Renderer> registry;
    return registry;
}

Registry<Light>& RenderRegistry::lights() {
    static Registry<Light> registry;
    return registry;
}

}  // namespace engine::detail
