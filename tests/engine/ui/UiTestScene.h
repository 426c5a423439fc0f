#pragma once
// A world with a renderer (null or offscreen), a canvas "UI" filling the screen and an event
// system, with helpers to add interface elements and to drive the pointer with scripted input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Png.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

class UiScene {
public:
    explicit UiScene(GraphicsMode mode = GraphicsMode::Null, int width = 320, int height = 240) {
        Input::ResetState();
        GraphicsSettings settings;
        settings.mode = mode;
        settings.width = width;
        settings.height = height;
        graphics = std::make_unique<Graphics>(settings);
        world.AddSubsystem(*graphics);
        GameObject& ui = world.CreateGameObject("UI");
        canvas = &ui.AddComponent<ui::Canvas>();
        events = &world.CreateGameObject("EventSystem").AddComponent<ui::EventSystem>();
    }
    ~UiScene() {
        input.reset();
        world.RemoveSubsystem(*graphics);
        Input::ResetState();
    }

    bool offscreen() const { return graphics->mode() == GraphicsMode::Offscreen; }

    // An element under parent (the canvas by default) with its anchors at the parent's lower-left
    // corner and its pivot at its own, so `rect` is its position and size in the parent's units.
    template <class T = ui::RectTransform>
    T& Add(const std::string& name, const Rect& rect, GameObject* parent = nullptr) {
        GameObject& o = world.CreateGameObject(name, parent ? &parent->transform() : &canvas->transform());
        ui::RectTransform& r = ui::EnsureRectTransform(o);
        r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        r.setPivot({0.0f, 0.0f});
        r.setAnchoredPosition(rect.position());
        r.setSizeDelta(rect.size());
        if constexpr (std::is_same_v<T, ui::RectTransform>) return r;
        else return o.AddComponent<T>();
    }

    // Plays the script from the next frame on (see engine/input/ScriptedInput.h).
    void Play(const std::string& script) { input = std::make_unique<ScriptedInput>(script, "test script"); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    // One frame, then the screen decoded from the PNG a screenshot would hold.
    Image Shot() {
        Step();
        auto decoded = DecodePng(EncodePng(graphics->ReadScreen()));
        EXPECT_TRUE(decoded.ok()) << decoded.error();
        return decoded.ok() ? decoded.value() : Image();
    }

    World world;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<ScriptedInput> input;
    ui::Canvas* canvas = nullptr;
    ui::EventSystem* events = nullptr;
};

struct Rgba {
    int r, g, b, a;
};

// The pixel at (x, y) with y counted from the bottom, as screen points are.
inline Rgba PixelAt(const Image& image, int x, int y) {
    const size_t i = (static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

#define SKIP_WITHOUT_OFFSCREEN(scene)                                                                  \
    if (!(scene).offscreen())                                                                          \
    GTEST_SKIP() << "no offscreen OpenGL context on this machine (see the log above for the reason)"

}  // namespace engine::test
