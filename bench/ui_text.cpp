// The cost of interface text.
//   BM_LayoutGlyphs: laying out 10,000 glyphs of Latin text wrapped into lines 800 units wide:
//   decoding, font choice, shaping, line breaking, alignment and glyph placement (the glyphs are
//   already in the atlas, as they are after the first frame).
//   BM_LayoutMixedScripts: about 10,000 characters cycling through the twelve languages of the
//   translations (fallback fonts, Han, Hangul, Devanagari and Thai shaping).
//   BM_DrawLaidOutText: the same 10,000 Latin glyphs drawn from the text's kept layout into the
//   overlay batch, what an unchanged text costs every frame.
// Compare them as ratios from one run; items per second count glyphs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

namespace {

using namespace engine;

// Exactly `characters` characters of the (ASCII) piece, repeated.
std::string Repeat(const std::string& piece, size_t characters) {
    std::string out;
    while (out.size() < characters) out += piece;
    out.resize(characters);
    return out;
}

// One glyph per character: no pair here forms a ligature.
const std::string& LatinText() {
    static const std::string text = Repeat("The rocket climbs towards orbit. ", 10000);
    return text;
}

const std::string& MixedText() {
    static const std::string text = [] {
        const char* lines[] = {"Launch the rocket. ", "Lancer la fusée. ", "Größe ändern. ", "¿Listo? ",
                               "Ação rápida. ",        "È pronto. ",        "Запустить ракету. ", "发射火箭。",
                               "ロケットを発射する。", "로켓 발사. ",        "रॉकेट लॉन्च करें। ", "ปล่อยจรวด "};
        std::string out;
        int characters = 0;
        for (int i = 0; characters < 10000; ++i) {
            const std::string line = lines[i % 12];
            out += line;
            for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
        }
        return out;
    }();
    return text;
}

ui::TextGenerationSettings Wrapped() {
    ui::TextGenerationSettings s;
    s.fontSize = 14;
    s.extents = {800.0f, 100000.0f};
    return s;
}

void Layout(benchmark::State& state, const std::string& text) {
    ui::TextGenerator generator;
    const ui::TextGenerationSettings settings = Wrapped();
    generator.Populate(text, settings);  // fonts found and glyphs drawn into the atlas once
    for (auto _ : state) {
        generator.Populate(text, settings);
        benchmark::DoNotOptimize(generator.quads().data());
    }
    state.SetItemsProcessed(state.iterations() * generator.glyphCount());
    state.counters["glyphs"] = generator.glyphCount();
    state.counters["lines"] = static_cast<double>(generator.lines().size());
}

void BM_LayoutGlyphs(benchmark::State& state) { Layout(state, LatinText()); }
BENCHMARK(BM_LayoutGlyphs)->Unit(benchmark::kMillisecond);

void BM_LayoutMixedScripts(benchmark::State& state) { Layout(state, MixedText()); }
BENCHMARK(BM_LayoutMixedScripts)->Unit(benchmark::kMillisecond);

void BM_DrawLaidOutText(benchmark::State& state) {
    World world;
    Graphics graphics;  // null mode: only the batch is built
    GameObject& root = world.CreateGameObject("UI");
    ui::Canvas& canvas = root.AddComponent<ui::Canvas>();
    GameObject& o = world.CreateGameObject("Log", &root.transform());
    ui::Text& text = o.AddComponent<ui::Text>();
    ui::RectTransform& r = text.rectTransform();
    r.setSizeDelta({800.0f, 100000.0f});
    text.setText(LatinText());
    text.setFontSize(14);
    text.setVerticalOverflow(ui::VerticalWrapMode::Overflow);
    UIBatch batch;
    canvas.Draw(batch);
    const size_t glyphs = batch.indices().size() / 6;
    for (auto _ : state) {
        batch.Clear();
        canvas.Draw(batch);
        benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(glyphs));
    state.counters["glyphs_drawn"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_DrawLaidOutText)->Unit(benchmark::kMillisecond);

}  // namespace
