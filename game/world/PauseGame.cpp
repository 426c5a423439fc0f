/*
 * Sets the engine-wide time scale; UnPause sets 1 whatever it was before.
 */
#include "game/world/PauseGame.h"

#include "engine/core/Time.h"

namespace orvanta {

void PauseGame::Pause() { engine::Time::setTimeScale(0.0f); }

void PauseGame::UnPause() { engine::Time::setTimeScale(1.0f); }

}  // namespace orvanta
