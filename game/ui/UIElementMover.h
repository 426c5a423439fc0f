#pragma once
// A looping hint (a finger showing a swipe): the element slides from originalPosition to
// finalPosition, fades out, jumps back, fades in, waits, and again, for as long as it is enabled.
// Positions are anchored positions; it fades through a CanvasGroup on its object (added when
// there is none). Real time.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

namespace orvanta {

class UIElementMover : public engine::Component {
public:
    engine::Vector2 originalPosition;
    engine::Vector2 finalPosition;
    float delayBetweenMoves = 1.0f;  // seconds
    float moveDuration = 2.0f;       // seconds
    float fadeDuration = 1.0f;       // seconds

    void OnEnable() override;

private:
    engine::Routine Loop();
};

}  // namespace orvanta
