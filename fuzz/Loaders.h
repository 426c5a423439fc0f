#pragma once
// Every file the game reads, as its loader takes it, from bytes in memory: what the fuzz targets
// feed. Each runs the loader and what the game does next with what it read (the design's
// sections, a decoded picture's pixels, a script's first frames), and returns whether the bytes
// were accepted. Nothing here writes a file.
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvanta::hardening {

bool LoadDesign(std::span<const uint8_t> bytes);        // a ".build" design
bool LoadWorld(std::span<const uint8_t> bytes);         // World.info, also the quicksave's
bool LoadSettings(std::span<const uint8_t> bytes);      // GameSettings/SettingsProfile.txt
bool LoadTranslations(std::span<const uint8_t> bytes);  // a translation table (--csv FILE)
bool LoadPicture(std::span<const uint8_t> bytes);       // a thumbnail or a height map (PNG)
bool LoadInputScript(std::span<const uint8_t> bytes);   // an input script, played for a few frames

}  // namespace orvanta::hardening
