/*
 * Enters a light in the shared RenderRegistry list when constructed and removes it when destroyed.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

Light::Light(LightType type_) : type(type_) { detail::RenderRegistry::lights().Add(this); }

Light::~Light() { detail::RenderRegistry::lights().Remove(this); }

}  // namespace engine
