#pragma once
// The pieces the menu scenes ("MenuScene", "Planner") are laid out with, and what every one of
// them carries: the interface canvas scaled by the settings, the scene services, the flight
// report and loading screen, the settings component, the music, and the interface click heard
// through the effects mixer.
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class Slider;
class Text;
class Toggle;
}  // namespace engine::ui

namespace orvanta {

class CallScene;
class SettingsManager;

namespace menu {

inline const engine::Color kInk{0.93f, 0.95f, 1.0f, 1.0f};
inline const engine::Color kMuted{0.62f, 0.70f, 0.82f, 1.0f};
inline const engine::Color kAccent{0.98f, 0.55f, 0.16f, 1.0f};
inline const engine::Color kWell{0.16f, 0.21f, 0.32f, 1.0f};
inline const engine::Color kGlass{0.05f, 0.08f, 0.15f, 0.82f};
inline const engine::Color kButton{0.17f, 0.23f, 0.36f, 1.0f};

// The canvas "UI" (its scale set by the settings), its event system and its click sound.
engine::GameObject& MenuCanvas(engine::World& world);
// The services and the rest every menu scene carries; welcome is the first-run pop-up (or null).
// The settings come right after the services, so the profile's language is loaded before the
// scene's own components start and look texts up.
struct MenuServicesParts {
    CallScene& callScene;
    SettingsManager& settings;
};
MenuServicesParts MenuServices(engine::World& world, engine::GameObject& canvas, engine::GameObject* welcome);
// The flight reports' window and pictures and the loose-parts warning on a scene's CallScene
// (part of MenuServices; the flight scene, which is no menu, takes them on their own).
void UseFlightReportTemplates(CallScene& callScene);
// Finishes the scene: the loading screen over everything and the music.
void FinishMenuScene(engine::World& world, engine::GameObject& canvas, CallScene& callScene);

// An element under parent: anchor (also the pivot), position from it, size.
engine::ui::RectTransform& Box(engine::World& world, const std::string& name, engine::Transform& parent,
                               engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A rounded panel.
engine::GameObject& Panel(engine::World& world, const std::string& name, engine::Transform& parent,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          const engine::Color& color);
// A text named by its translation key (translated when the scene starts); `fallback` until then.
engine::ui::Text& KeyLabel(engine::World& world, const std::string& key, engine::Transform& parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           const std::string& fallback, int fontSize, const engine::Color& color, bool bold = false);
// A button named `name` whose label is the translation of key.
engine::GameObject& KeyButton(engine::World& world, const std::string& name, engine::Transform& parent,
                              engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                              const engine::Color& color, const std::string& key, const std::string& fallback,
                              std::function<void()> onClick, int fontSize = 24);
// A horizontal slider from min to max.
engine::ui::Slider& MakeSlider(engine::World& world, const std::string& name, engine::Transform& parent,
                               engine::Vector2 anchor, engine::Vector2 position, float width, float min, float max);
// A switch: a box with a mark.
engine::ui::Toggle& MakeToggle(engine::World& world, const std::string& name, engine::Transform& parent,
                               engine::Vector2 anchor, engine::Vector2 position);

}  // namespace menu
}  // namespace orvanta
