#pragma once
// A world with a renderer (null or offscreen), a canvas "UI" filling the screen and an event
// system, with helpers to add interface elements and to drive the pointer with scripted input.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GraphicsScene.h"

namespace engine::test {

class UiScene : public GraphicsScene {
public:
    explicit UiScene(GraphicsMode mode = GraphicsMode::Null, int width = 320, int height = 240)
        : GraphicsScene(mode, width, height) {
        GameObject& ui = world.CreateGameObject("UI");
        canvas = &ui.AddComponent<ui::Canvas>();
        events = &world.CreateGameObject("EventSystem").AddComponent<ui::EventSystem>();
    }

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

    std::unique_ptr<ScriptedInput> input;
    ui::Canvas* canvas = nullptr;
    ui::EventSystem* events = nullptr;
};

}  // namespace engine::test
