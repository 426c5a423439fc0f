#pragma once
// The catalogue's entries, one table per kind of part. Categories (catalogue tabs):
//   0 control parts (the only ones that may start a design), 1 propellant, 2 engines,
//   3 structure and staging, 4 aerodynamics, 5 utility.
#include <vector>

#include "game/content/PartTemplates.h"

namespace orvanta {

enum PartCategory : int32_t {
    kCategoryControl = 0,
    kCategoryPropellant = 1,
    kCategoryEngines = 2,
    kCategoryStructure = 3,
    kCategoryAerodynamics = 4,
    kCategoryUtility = 5,
};

std::vector<CatalogueEntry> CommandParts(const PartMaterials& materials);
std::vector<CatalogueEntry> PropellantParts(const PartMaterials& materials);
std::vector<CatalogueEntry> EngineParts(const PartMaterials& materials);
std::vector<CatalogueEntry> StructureParts(const PartMaterials& materials,
                                           const std::vector<std::shared_ptr<engine::Material>>& paints);
std::vector<CatalogueEntry> AerodynamicParts(const PartMaterials& materials);
std::vector<CatalogueEntry> UtilityParts(const PartMaterials& materials);

// Propellant densities.
inline constexpr float kLiquidFuelDensity = 1000.0f;      // kg/m^3, "C"
inline constexpr float kSolidFuelDensity = 1750.0f;       // kg/m^3, "N"
inline constexpr float kMonopropellantDensity = 1010.0f;  // kg/m^3, "N2H4"

}  // namespace orvanta
