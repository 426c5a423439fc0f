#pragma once
// One pass over a canvas in drawing order (an element, then its children in sibling order),
// shared by drawing and by the pointer hit test. With layout on, size fitters and layout groups
// place their children as the pass reaches them.
#include "engine/render/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;
class Graphic;

struct WalkState {
    float alpha = 1.0f;           // opacity of the canvas groups above
    bool interactable = true;     // the canvas groups above let controls take input
    bool blocksRaycasts = true;   // the canvas groups above let the hit test find elements
    bool clipped = false;         // a rectangle mask above clips to clipRect (screen pixels)
    Rect clipRect;
    float pixelScale = 1.0f;      // the canvas scale factor
};

class CanvasVisitor {
public:
    virtual ~CanvasVisitor() = default;
    // Every enabled graphic on an active object, in drawing order.
    virtual void Visit(Graphic& graphic, const RectLayout& layout, const WalkState& state) = 0;
};

void WalkCanvas(Canvas& canvas, bool applyLayout, CanvasVisitor& visitor);

// The screen-aligned box around a layout's rectangle.
Rect ScreenBounds(const RectLayout& layout);

}  // namespace engine::ui
