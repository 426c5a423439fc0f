#pragma once
// Clips everything below its element to the element's rectangle (the screen-aligned box around
// it when turned): the viewport of a scrolled list.
#include "engine/core/Component.h"

namespace engine::ui {

class RectMask2D final : public Component {};

}  // namespace engine::ui
