/*
 * Joins the rows of six part kinds into one list, then spreads each row over parallel arrays, so
 * one index names the same part in all of them. The order of the kinds, and of the rows within
 * each, fixes those indexes. The paint types are made first because the structure parts take them.
 */
#include "game/content/PartsCatalogue.h"

#include "game/content/PaintMaterials.h"
#include "game/content/PartIcons.h"
#include "game/content/PartsKinds.h"

namespace orvanta {

std::shared_ptr<PartsList> MakePartsCatalogue(bool withIcons) {
    auto catalogue = std::make_shared<PartsList>();
    catalogue->PaintTypes = MakePaintMaterials();
    const PartMaterials materials = PartMaterials::Make();
    std::vector<CatalogueEntry> entries;
    // CommandParts has to stay first: its first row becomes entry 0.
    for (auto&& kind : {CommandParts(materials), PropellantParts(materials), EngineParts(materials),
                        StructureParts(materials, catalogue->PaintTypes), AerodynamicParts(materials),
                        UtilityParts(materials)})
        entries.insert(entries.end(), kind.begin(), kind.end());
    for (const CatalogueEntry& entry : entries) {
        catalogue->Parts.emplace_back(entry.sheet.name, entry.build);
        catalogue->PartsDisplayName.emplace_back(entry.sheet.displayName);
        catalogue->PartsDescription.emplace_back(entry.sheet.description);
        catalogue->PartsType.push_back(entry.sheet.category);
        catalogue->IsBasicPart.push_back(entry.sheet.basic);
        // A sprite is pushed even without icons, which keeps this array in step with Parts.
        catalogue->PartsSprites.push_back(withIcons ? MakePartIcon(catalogue->Parts.back().instance()) : engine::Sprite{});
    }
    return catalogue;
}

}  // namespace orvanta
