/*
 * Finds catalogue entries by template name and paint materials by index, falling back to the first
 * one.
 */
#include "game/vehicle/PartsList.h"

namespace orvanta {

int32_t PartsList::IndexOf(std::string_view name) const {
    // Scanning backwards lets the last of several equal names win.
    for (int32_t i = count() - 1; i >= 0; --i)
        if (Parts[static_cast<size_t>(i)].name() == name) return i;
    return 0;
}

std::shared_ptr<engine::Material> PartsList::Paint(int32_t index) const {
    if (PaintTypes.empty()) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= PaintTypes.size()) return PaintTypes.front();
    return PaintTypes[static_cast<size_t>(index)];
}

}  // namespace orvanta
