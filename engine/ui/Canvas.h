#pragma once
// The root of an interface tree: its rectangle is the whole screen in interface units (screen
// pixels divided by the scale factor), drawn over everything the cameras render. Canvases are
// drawn in ascending sorting order (ties in the order they were enabled), each in hierarchy order.
// A canvas inside another canvas is drawn as part of the outer one, in its place in the tree.
//
// The interface classes live in engine::ui (engine::Image is the pixel image of engine/platform).
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class UIBatch;
}

namespace engine::ui {

class Canvas final : public Component {
public:
    // Interface units to screen pixels; the CanvasScaler on the same object decides when present.
    float scaleFactor() const;
    // Values that are not finite or not above zero are refused (logged).
    void setScaleFactor(float factor);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // No canvas above this one.
    bool isRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* rootCanvas() const;
    // The screen in interface units.
    Vector2 size() const;
    // The layout of the canvas rectangle: centred on the screen, scaled by the scale factor.
    RectLayout RootLayout() const;

    // The screen size in pixels (the renderer's, 1280 x 720 without one).
    static Vector2 screenSize();
    // The part of the screen not covered by notches and rounded corners, in pixels; the whole
    // screen unless the platform set one.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    static void ResetSafeArea();

    // The enabled root canvases in drawing order.
    static std::vector<Canvas*> ActiveRootCanvases();
    // Applies the layout groups and size fitters of every active canvas now (they otherwise run
    // when the interface is drawn).
    static void ForceUpdateCanvases();

    // Appends this canvas's elements to the batch (the renderer's overlay calls it every frame).
    void Draw(UIBatch& batch);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float scaleFactor_ = 1.0f;
    int sortingOrder_ = 0;
    long enableOrder_ = 0;
};

// How a canvas's scale factor follows the screen.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,   // the scale factor as set
        ScaleWithScreenSize  // the reference resolution fills the screen, blended between width and height
    };

    ScaleMode uiScaleMode() const { return mode_; }
    void setUiScaleMode(ScaleMode mode) { mode_ = mode; }
    float scaleFactor() const { return scaleFactor_; }
    // Values that are not finite or not above zero are refused (logged).
    void setScaleFactor(float factor);
    Vector2 referenceResolution() const { return referenceResolution_; }
    // Sizes below one pixel are refused (logged).
    void setReferenceResolution(Vector2 resolution);
    // 0 scales with the width, 1 with the height, between blends the two (geometric mean at 0.5).
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match);

    // The canvas scale factor on a screen of this size in pixels.
    float ScaleFactorFor(Vector2 screen) const;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    float match_ = 0.0f;
};

}  // namespace engine::ui
