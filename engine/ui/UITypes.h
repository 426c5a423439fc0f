#pragma once
// Small value types shared by the interface elements.

namespace engine::ui {

// Where content sits in its rectangle (texts, layout groups).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 for left, 0.5 for centre, 1 for right.
constexpr float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 for upper, 0.5 for middle, 1 for lower (measured downwards from the top).
constexpr float VerticalFraction(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

// Inner margins of a layout group, in interface units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
};

}  // namespace engine::ui
