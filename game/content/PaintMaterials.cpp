/*
 * Holds the fixed list of paints and builds the matching materials, walking the table in order so
 * that a material's index is also its paint's index.
 */
#include "game/content/PaintMaterials.h"

namespace orvanta {

// The row number is what parts and designs refer to, so a new paint belongs at the end; inserting
// or moving a row makes existing indices mean another colour.
const std::vector<PaintSheet>& PaintTable() {
    static const std::vector<PaintSheet> table = {
        // name              colour (linear RGB)
        {"White",            {0.92f, 0.92f, 0.90f, 1.0f}},
        {"Signal Orange",    {0.95f, 0.42f, 0.08f, 1.0f}},
        {"Carbon Black",     {0.07f, 0.07f, 0.08f, 1.0f}},
        {"Steel Grey",       {0.52f, 0.54f, 0.57f, 1.0f}},
        {"Racing Red",       {0.78f, 0.09f, 0.10f, 1.0f}},
        {"Deep Blue",        {0.10f, 0.22f, 0.62f, 1.0f}},
        {"Forest Green",     {0.13f, 0.45f, 0.20f, 1.0f}},
        {"Sun Yellow",       {0.96f, 0.80f, 0.12f, 1.0f}},
        {"Insulation Foam",  {0.80f, 0.47f, 0.22f, 1.0f}},
        {"Gold Foil",        {0.83f, 0.66f, 0.26f, 1.0f}},
    };
    return table;
}

std::vector<std::shared_ptr<engine::Material>> MakePaintMaterials() {
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const PaintSheet& paint : PaintTable()) {
        auto material = engine::Material::Create("Lit", paint.color);
        material->name = paint.name;
        materials.push_back(std::move(material));
    }
    return materials;
}

}  // namespace orvanta
