/*
 * Adapters that turn one byte buffer into a call on a parser and reduce the outcome to a bool. The
 * bytes are viewed as text without a copy, so the buffer must outlive the call. World and settings
 * share one template that differs only in record type and name, while the others go on to use what
 * was parsed.
 */
#include "fuzz/Loaders.h"

#include <string_view>

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Png.h"
#include "engine/platform/Records.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/SettingsManager.h"
#include "game/locale/TranslationCheck.h"
#include "game/locale/TranslationManager.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Utility.h"
#include "game/world/WorldRecord.h"

namespace orvanta::hardening {
namespace {

std::string_view Text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <class T>
bool LoadRecordText(std::span<const uint8_t> bytes, std::string_view name) {
    T record;
    std::vector<std::string> problems;
    return engine::RecordFromText(Text(bytes), name, record, &problems).ok();
}

}  // namespace

bool LoadDesign(std::span<const uint8_t> bytes) {
    std::vector<std::string> problems;
    auto design = DesignFromText(Text(bytes), "fuzz.build", &problems);
    if (!design) return false;
    // Parsing alone is not acceptance: the version check can still turn down a design that was
    // read.
    if (!IsOlderThan087(design.value().version_number)) return false;
    const std::vector<int32_t> sections = Utility::findSections(design.value());
    // Accepted only if there is one section entry per part and the design can be written back as
    // text.
    return sections.size() == design.value().Parts.size() && !DesignToText(design.value()).empty();
}

bool LoadWorld(std::span<const uint8_t> bytes) { return LoadRecordText<World>(bytes, "World.info"); }

bool LoadSettings(std::span<const uint8_t> bytes) {
    return LoadRecordText<SettingsProfile>(bytes, "SettingsProfile.txt");
}

bool LoadTranslations(std::span<const uint8_t> bytes) {
    const std::string_view text = Text(bytes);
    const bool clean = FindTableFaults(text, "english").empty();
    const CSVAsset asset{"fuzz.csv", text};
    const bool loaded = TranslationManager::LoadTranslations(&asset, "english");
    const std::vector<std::string> required = {"window.close"};
    CheckTranslations(text, required);
    // The table is static state, so it is dropped here to keep one input from affecting the next.
    TranslationManager::appStrings.reset();
    return clean && loaded;
}

bool LoadPicture(std::span<const uint8_t> bytes) {
    auto image = engine::DecodePng(bytes);
    // Four bytes per pixel: 2 by 3 needs 24. The cast makes the product size_t from the first
    // factor on.
    return image.ok() && image.value().rgba.size() == static_cast<size_t>(image.value().width) * image.value().height * 4;
}

bool LoadInputScript(std::span<const uint8_t> bytes) {
    engine::World world;
    engine::ScriptedInput input(Text(bytes), "fuzz.script");
    for (int frame = 0; frame < 8 && !world.quitting(); ++frame) world.Step(0.02);
    return input.malformedLines() == 0;
}

}  // namespace orvanta::hardening
