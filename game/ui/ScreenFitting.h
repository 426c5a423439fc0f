#pragma once
// Fitting the interface to the screen.
//
// FitScreenSize makes its rectangle as wide as the screen with the given aspect ratio (a
// backdrop picture). AdjustWithScreen pushes its Left and Right objects apart by the width of the
// safe area. SafeAreaAdjuster keeps its elements clear of notches and rounded corners: the
// right-hand ones move in from the right edge, the left-hand ones from the left, by the parts of
// the screen outside the safe area.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace engine::ui {
class RectTransform;
}

namespace orvanta {

class FitScreenSize : public engine::Component {
public:
    float AspectRatio = 1.777f;  // width / height

    void Start() override;
};

class AdjustWithScreen : public engine::Component {
public:
    engine::Ref<engine::Transform> Left;
    engine::Ref<engine::Transform> Right;

    void Start() override;
};

class SafeAreaAdjuster : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::RectTransform>> rightElements;
    std::vector<engine::Ref<engine::ui::RectTransform>> leftElements;

    // Moves the elements clear of the parts of the screen outside the safe area.
    void SetSafeAreaPositions();
    // Puts every element back at anchored x 0.
    void SetPositionsNull();
};

}  // namespace orvanta
