/*
 * Ties a backend's lifetime to the world and Input, and runs each frame's input update.
 */
#include "engine/input/InputBackend.h"

#include "engine/core/Time.h"

namespace engine {

InputBackend::InputBackend() : world_(World::currentOrNull()) {
    Input::state().Reset();
    if (world_) world_->AddSubsystem(*this);
    Input::SetBackend(this);
}

InputBackend::~InputBackend() {
    // The world is touched only while it is still the current one.
    if (world_ && World::currentOrNull() == world_) world_->RemoveSubsystem(*this);
    if (Input::backend() == this) Input::SetBackend(nullptr);
}

void InputBackend::BeginFrame() {
    InputState& state = Input::state();
    state.BeginFrame();
    Poll(state);
    // Axes come last because they are worked out from the keys Poll reported.
    state.Finish(Time::unscaledDeltaTime());
}

}  // namespace engine
