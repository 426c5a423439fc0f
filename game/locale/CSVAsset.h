#pragma once
// A CSV text asset built into the game. The translation table "all_languages" is one: the file
// assets/translations/all_languages.csv, embedded into the binary when the game is built.
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

struct CSVAsset {
    std::string name;
    // The asset's text; absent when the asset holds none.
    std::optional<std::string_view> csvFile;
};

// The translation table shipped inside the game.
const CSVAsset& AllLanguagesAsset();

}  // namespace orvanta
