#include "game/vehicle/RecordValues.h"

#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "game/vehicle/PartsList.h"

namespace orvanta {
namespace {

void Refuse(const Parts& part, const std::string& what) {
    engine::Log::Warning("Design part \"" + part.name + "\" (id " + std::to_string(part.id) + "): " + what);
}

bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

std::optional<RecordSize> SizeOf(const Parts& part, const PCustomize& size) {
    const float depth = size.Depth == 0.0f ? size.Width : size.Depth;
    if (Positive(size.Width) && Positive(size.Height) && Positive(depth)) return RecordSize{size.Width, size.Height, depth};
    Refuse(part, "size " + std::to_string(size.Width) + " x " + std::to_string(size.Height) + " x " +
                     std::to_string(size.Depth) + " is not made of positive numbers; the part keeps its size");
    return std::nullopt;
}

int32_t PaintOf(const Parts& part, const PCustomize& size, const PartsList& catalogue) {
    if (size.PaintStyle >= 0 && static_cast<size_t>(size.PaintStyle) < catalogue.PaintTypes.size()) return size.PaintStyle;
    Refuse(part, "paint " + std::to_string(size.PaintStyle) + " is not in the catalogue's " +
                     std::to_string(catalogue.PaintTypes.size()) + " paints; paint 0 is used");
    return 0;
}

FluidContent ContentOf(const Parts& part, const FluidContent& content) {
    FluidContent checked = content;
    if (!std::isfinite(checked.volume) || checked.volume < 0.0f) {
        Refuse(part, "fluid volume " + std::to_string(checked.volume) + " is not a volume; the tank is empty");
        checked.volume = 0.0f;
    }
    if (!Positive(checked.density)) {
        Refuse(part, "fluid density " + std::to_string(checked.density) + " is not positive; 1000 is used");
        checked.density = 1000.0f;
    }
    if (!std::isfinite(checked.mass) || checked.mass < 0.0f) {
        Refuse(part, "fluid mass " + std::to_string(checked.mass) + " is not a mass; it is ignored");
        checked.mass = 0.0f;
    }
    return checked;
}

}  // namespace orvanta
