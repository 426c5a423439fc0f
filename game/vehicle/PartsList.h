#pragma once
// The part catalogue: one shared data asset listing the part templates with their display names,
// descriptions, categories and icons, and the paint materials. The lists are parallel, indexed by
// the catalogue index; a template's object name is the part's catalogue name (the `name` of the
// design records). The game's catalogue is built in game/content.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace orvanta {

class PartsList {
public:
    std::vector<engine::Template> Parts;
    // Replaced by the translations of "<catalogue name>.displayname" / ".description" when the
    // game is translated, with the current text as the fallback.
    std::vector<std::string> PartsDisplayName;
    std::vector<std::string> PartsDescription;
    // Category of each entry, one tab each in the catalogue panel; category 0 holds the control
    // parts, the only ones that may start a design.
    std::vector<int32_t> PartsType;
    std::vector<engine::Sprite> PartsSprites;
    std::vector<std::shared_ptr<engine::Material>> PaintTypes;
    // Also listed on the first tab of the catalogue panel.
    std::vector<bool> IsBasicPart;

    int32_t count() const { return static_cast<int32_t>(Parts.size()); }

    // The index of the last entry whose template is named `name`; 0 when none is.
    int32_t IndexOf(std::string_view name) const;
    // The paint material of a paint index; the first one for an index out of range (null when
    // the catalogue has none).
    std::shared_ptr<engine::Material> Paint(int32_t index) const;
};

}  // namespace orvanta
