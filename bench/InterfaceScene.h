#pragma once
// The interface the frame benchmarks draw: a canvas "UI" with 1000 elements in a 40-wide grid,
// every tenth a text, the rest images (with a button on every tenth image when asked).
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bench {

inline engine::ui::Canvas& AddBenchmarkInterface(engine::World& world, bool buttons) {
    namespace ui = engine::ui;
    engine::GameObject& root = world.CreateGameObject("UI");
    ui::Canvas& canvas = root.AddComponent<ui::Canvas>();
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& o = world.CreateGameObject("Element", &root.transform());
        ui::RectTransform& r = ui::EnsureRectTransform(o);
        r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        r.setPivot({0.0f, 0.0f});
        r.setAnchoredPosition({(i % 40) * 32.0f, (i / 40) * 28.0f});
        r.setSizeDelta({30.0f, 26.0f});
        if (i % 10 == 9) {
            auto& t = o.AddComponent<ui::Text>();
            t.setText("Fuel " + std::to_string(i));
            t.setFontSize(10);
        } else {
            o.AddComponent<ui::Image>().setColor(engine::Color(0.1f, 0.2f, 0.3f, 0.6f));
            if (buttons && i % 10 == 0) o.AddComponent<ui::Button>();
        }
    }
    return canvas;
}

}  // namespace bench
