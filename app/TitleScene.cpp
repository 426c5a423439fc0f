#include "app/TitleScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/MessageTemplates.h"
#include "engine/ui/Toggle.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Turns its object about the vertical axis.
class Turntable : public engine::Component {
public:
    float degreesPerSecond = 12.0f;
    void Update() override { transform().Rotate(Vector3(0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f)); }
};

// Lifts the rocket off when launched, then brings it back to the pad once it is out of sight.
class Liftoff : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> exhaust;
    void Launch() { climbing_ = true; }
    void Update() override {
        if (!climbing_) return;
        speed_ += 4.0f * engine::Time::deltaTime();  // m/s each second
        Vector3 p = transform().localPosition();
        p.y += speed_ * engine::Time::deltaTime();
        if (p.y > 80.0f) {
            p.y = 1.4f;
            speed_ = 0.0f;
            climbing_ = false;
        }
        transform().setLocalPosition(p);
        if (exhaust) exhaust->startSize = climbing_ ? 0.9f : 0.45f;
    }

private:
    bool climbing_ = false;
    float speed_ = 0.0f;  // m/s
};

GameObject& Part(engine::World& world, const char* name, std::shared_ptr<engine::Mesh> mesh, const Color& color,
                 engine::Transform* parent, const Vector3& position, float glossiness = 0.35f) {
    GameObject& o = world.CreateGameObject(name, parent);
    o.transform().setLocalPosition(position);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto material = engine::Material::Create("Lit", color);
    material->SetFloat("_Glossiness", glossiness);
    if (glossiness <= 0.0f) material->SetFloat("_Specular", 0.0f);  // matt: soil, concrete
    o.AddComponent<engine::MeshRenderer>(material);
    o.setLayer(13);
    return o;
}

// An interface element under parent, placed by its lower-left corner inside the parent.
template <class T = engine::ui::RectTransform>
T& Element(engine::World& world, const std::string& name, GameObject& parent, const engine::Rect& rect) {
    GameObject& o = world.CreateGameObject(name, &parent.transform());
    engine::ui::RectTransform& r = engine::ui::EnsureRectTransform(o);
    r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    r.setPivot({0.0f, 0.0f});
    r.setAnchoredPosition(rect.position());
    r.setSizeDelta(rect.size());
    if constexpr (std::is_same_v<T, engine::ui::RectTransform>) return r;
    else return o.AddComponent<T>();
}

engine::ui::Image& Panel(engine::World& world, const std::string& name, GameObject& parent, const engine::Rect& rect,
                         const Color& color) {
    auto& image = Element<engine::ui::Image>(world, name, parent, rect);
    image.setSprite(RoundedPanelSprite(10));  // the title panel and its controls have small corners
    image.setType(engine::ui::Image::Type::Sliced);
    image.setColor(color);
    return image;
}

// Marks a text for translation: the scene looks its object name up as the key at start.
engine::ui::Text& Translatable(engine::ui::Text& text) {
    text.gameObject().setTag("TranslatableText");
    return text;
}

engine::ui::Text& Label(engine::World& world, const std::string& name, GameObject& parent, const engine::Rect& rect,
                        const std::string& text, int size, const Color& color,
                        engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleLeft) {
    auto& label = Element<engine::ui::Text>(world, name, parent, rect);
    label.setText(text);
    label.setFontSize(size);
    label.setColor(color);
    label.setAlignment(anchor);
    label.setRaycastTarget(false);
    return label;
}

const Color kInk{0.93f, 0.95f, 1.0f, 1.0f};
const Color kMuted{0.62f, 0.70f, 0.82f, 1.0f};
const Color kAccent{0.98f, 0.55f, 0.16f, 1.0f};
const Color kWell{0.16f, 0.21f, 0.32f, 1.0f};

}  // namespace

void BuildTitleStage(engine::World& world) {
    GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({-4.0f, 3.0f, -15.0f});
    cameraObject.transform().LookAt({2.2f, 5.6f, 0.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 45.0f;
    camera.backgroundColor = Color(0.11f, 0.17f, 0.30f, 1.0f);

    GameObject& sunObject = world.CreateGameObject("Sun");
    sunObject.transform().setEulerAngles({35.0f, -40.0f, 0.0f});
    engine::Light& sun = sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
    sun.color = Color(1.0f, 0.93f, 0.82f);
    sun.intensity = 1.05f;

    Part(world, "Ground", engine::MeshBuilders::Plane(600.0f, 600.0f, 1, 1), Color(0.25f, 0.31f, 0.27f), nullptr,
         Vector3::zero(), 0.0f).setLayer(10);
    Part(world, "LaunchPad", engine::MeshBuilders::Cylinder(2.4f, 0.3f, 48), Color(0.58f, 0.58f, 0.56f), nullptr,
         {0.0f, 0.15f, 0.0f}, 0.0f).setLayer(10);
    const Color tower(0.72f, 0.24f, 0.16f);
    Part(world, "Tower", engine::MeshBuilders::Cube({0.5f, 8.0f, 0.5f}), tower, nullptr, {2.0f, 4.3f, 1.4f}).setLayer(10);
    for (float y : {3.2f, 6.2f})
        Part(world, "TowerArm", engine::MeshBuilders::Cube({1.0f, 0.18f, 0.3f}), tower, nullptr, {1.45f, y, 1.4f}).setLayer(10);
    // Low hills on the horizon, a pale moon and a scatter of stars.
    const Color hill(0.17f, 0.22f, 0.22f);
    const Vector3 hills[] = {{-90, 0, 170}, {-35, 0, 200}, {30, 0, 180}, {95, 0, 210}, {150, 0, 190}};
    for (size_t i = 0; i < std::size(hills); ++i) {
        GameObject& h = Part(world, "Hill", engine::MeshBuilders::Sphere(1.0f, 32, 16), hill, nullptr, hills[i], 0.0f);
        h.transform().setLocalScale({45.0f + 9.0f * (i % 3), 7.0f + 2.5f * (i % 2), 25.0f});
        h.setLayer(10);
    }
    GameObject& moon = world.CreateGameObject("Moon");
    moon.transform().setPosition({135.0f, 100.0f, 230.0f});
    moon.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Sphere(6.0f, 32, 16));
    moon.AddComponent<engine::MeshRenderer>(engine::Material::Create("Unlit", Color(0.93f, 0.93f, 0.86f)));
    engine::Random stars(2024);
    auto starMaterial = engine::Material::Create("Unlit", Color(0.85f, 0.9f, 1.0f));
    for (int i = 0; i < 90; ++i) {
        const Vector3 d = Vector3(stars.Range(-1.0f, 1.0f), stars.Range(0.12f, 1.0f), stars.Range(0.15f, 1.0f)).normalized();
        GameObject& star = world.CreateGameObject("Star");
        star.transform().setPosition(d * 300.0f);
        star.transform().setLocalScale(Vector3::one() * stars.Range(0.5f, 1.2f));
        star.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Cube());
        star.AddComponent<engine::MeshRenderer>(starMaterial);
    }

    GameObject& rocket = world.CreateGameObject("Rocket");
    rocket.transform().setPosition({0.0f, 1.4f, 0.0f});  // just lifting off
    rocket.AddComponent<Turntable>();
    engine::Transform* r = &rocket.transform();
    const Color white(0.92f, 0.92f, 0.90f), steel(0.30f, 0.31f, 0.34f), capsule(0.34f, 0.45f, 0.62f);
    Part(world, "Engine", engine::MeshBuilders::Cone(0.5f, 0.28f, 0.6f, 32), steel, r, {0.0f, 0.3f, 0.0f}, 0.7f);
    Part(world, "Tank", engine::MeshBuilders::Cylinder(0.6f, 2.4f, 40), white, r, {0.0f, 1.8f, 0.0f});
    Part(world, "Decoupler", engine::MeshBuilders::Cylinder(0.62f, 0.16f, 40), kAccent, r, {0.0f, 3.08f, 0.0f});
    Part(world, "UpperTank", engine::MeshBuilders::Cylinder(0.6f, 1.4f, 40), white, r, {0.0f, 3.86f, 0.0f});
    Part(world, "Capsule", engine::MeshBuilders::Cone(0.6f, 0.18f, 1.1f, 40), capsule, r, {0.0f, 5.11f, 0.0f}, 0.6f);
    Part(world, "Nose", engine::MeshBuilders::Sphere(0.18f, 20, 12), capsule, r, {0.0f, 5.68f, 0.0f}, 0.6f);
    for (int i = 0; i < 4; ++i) {
        // A triangular plate standing on edge against the tank, facing round it.
        GameObject& fin = Part(world, "Fin", engine::MeshBuilders::Prism(3, 0.45f, 0.06f), kAccent, r, {}, 0.3f);
        const engine::Quaternion yaw = engine::Quaternion::Euler(0.0f, 45.0f + 90.0f * i, 0.0f);
        fin.transform().setLocalRotation(yaw * engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
        fin.transform().setLocalPosition(yaw * Vector3(0.0f, 0.0f, 0.78f) + Vector3(0.0f, 0.95f, 0.0f));
    }

    GameObject& flame = world.CreateGameObject("Exhaust", r);
    flame.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // forward points down
    engine::ParticleSystem& exhaust = flame.AddComponent<engine::ParticleSystem>();
    exhaust.emissionRate = 60.0f;
    exhaust.startLifetime = 0.5f;
    exhaust.startSpeed = 4.0f;
    exhaust.startSize = 0.45f;
    exhaust.endSizeMultiplier = 3.0f;
    exhaust.coneAngle = 14.0f;
    exhaust.startColor = Color(1.0f, 0.62f, 0.25f, 0.9f);
    exhaust.colorOverLifetimeEnabled = true;
    exhaust.colorOverLifetime.SetKeys({{Color(1.0f, 0.95f, 0.8f), 0.0f}, {Color(1.0f, 0.45f, 0.15f), 0.4f}, {Color(0.5f, 0.2f, 0.1f), 1.0f}},
                                      {{1.0f, 0.0f}, {0.6f, 0.5f}, {0.0f, 1.0f}});
    exhaust.simulationSpace = engine::ParticleSimulationSpace::World;
    exhaust.SetRandomSeed(7);
    rocket.AddComponent<Liftoff>().exhaust = &exhaust;

    // The planned ascent: straight up from the pad, then turning east, fading as it goes.
    GameObject& ascent = world.CreateGameObject("AscentLine");
    engine::LineRenderer& line = ascent.AddComponent<engine::LineRenderer>();
    std::vector<Vector3> points;
    for (int i = 0; i <= 48; ++i) {
        const float t = static_cast<float>(i) / 48.0f;
        points.push_back({16.0f * t * t, 7.6f + 9.0f * std::sqrt(t), 6.0f * t * t});
    }
    line.SetPositions(points);
    line.startWidth = 0.09f;
    line.endWidth = 0.03f;
    engine::Gradient fade;
    fade.SetKeys({{kAccent, 0.0f}, {Color(0.45f, 0.85f, 1.0f), 0.6f}}, {{0.95f, 0.0f}, {0.8f, 0.4f}, {0.0f, 1.0f}});
    line.colorGradient = fade;
}

GameObject& BuildTitleCanvas(engine::World& world) {
    GameObject& ui = world.CreateGameObject("UI");
    ui.AddComponent<engine::ui::Canvas>();
    auto& scaler = ui.AddComponent<engine::ui::CanvasScaler>();
    scaler.setUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution({1280.0f, 720.0f});
    scaler.setMatchWidthOrHeight(0.5f);
    world.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    return ui;
}

void BuildTitleControls(engine::World& world) {
    GameObject* canvas = world.Find("UI");
    if (!canvas) canvas = &BuildTitleCanvas(world);
    GameObject& ui = *canvas;

    // The panel hangs from the upper-left corner of the screen.
    engine::ui::Image& panel = Panel(world, "TitlePanel", ui, {0, 0, 380, 330}, Color(0.05f, 0.08f, 0.15f, 0.78f));
    panel.rectTransform().SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    panel.rectTransform().setPivot({0.0f, 1.0f});
    panel.rectTransform().setAnchoredPosition({36.0f, -36.0f});
    GameObject& p = panel.gameObject();
    Label(world, "Title", p, {28, 250, 330, 70}, "ORVANTA", 44, kInk);
    Translatable(Label(world, "menu.tagline", p, {30, 222, 330, 30}, "Build rockets. Fly them. Explore.", 18, kMuted));

    engine::ui::Image& launchImage = Panel(world, "LaunchButton", p, {28, 148, 324, 54}, kAccent);
    auto& launch = launchImage.gameObject().AddComponent<engine::ui::Button>();
    Translatable(Label(world, "menu.launch", launchImage.gameObject(), {0, 0, 324, 54}, "Launch", 24,
                       Color(0.1f, 0.06f, 0.03f), engine::ui::TextAnchor::MiddleCenter));

    // The engine switch: a box with a check mark, and its label.
    GameObject& engineRow = Element(world, "EngineToggle", p, {28, 92, 324, 36}).gameObject();
    auto& toggle = engineRow.AddComponent<engine::ui::Toggle>();
    engine::ui::Image& box = Panel(world, "Box", engineRow, {0, 2, 32, 32}, kWell);
    toggle.setTargetGraphic(&box);
    engine::ui::Image& check = Panel(world, "Checkmark", box.gameObject(), {7, 7, 18, 18}, kAccent);
    check.setRaycastTarget(false);
    toggle.setGraphic(&check);
    toggle.SetIsOnWithoutNotify(true);
    // The label takes presses too, so the whole row flips the switch.
    Translatable(Label(world, "menu.enginerunning", engineRow, {46, 0, 270, 36}, "Engine running", 20, kInk))
        .setRaycastTarget(true);
    toggle.onValueChanged.AddListener([&world](bool on) {
        if (GameObject* flame = world.Find("Rocket/Exhaust"))
            if (auto* exhaust = flame->GetComponent<engine::ParticleSystem>()) on ? exhaust->Play() : exhaust->Stop();
    });
    // Launching lights the engine first.
    launch.onClick.AddListener([&world, engineSwitch = engine::Ref<engine::ui::Toggle>(&toggle)] {
        if (engineSwitch) engineSwitch->setIsOn(true);
        if (GameObject* rocket = world.Find("Rocket"))
            if (auto* liftoff = rocket->GetComponent<Liftoff>()) liftoff->Launch();
    });

    // The turntable speed: track, fill and handle, as every slider is built.
    Translatable(Label(world, "menu.turntable", p, {28, 50, 324, 28}, "Turntable", 18, kMuted));
    GameObject& sliderObject = Element(world, "SpinSlider", p, {28, 24, 324, 24}).gameObject();
    auto& slider = sliderObject.AddComponent<engine::ui::Slider>();
    Panel(world, "Background", sliderObject, {0, 6, 324, 12}, kWell);
    GameObject& fillArea = Element(world, "Fill Area", sliderObject, {0, 6, 324, 12}).gameObject();
    auto& fill = Panel(world, "Fill", fillArea, {0, 0, 0, 0}, kAccent);
    fill.rectTransform().setSizeDelta({0.0f, 0.0f});
    GameObject& handleArea = Element(world, "Handle Slide Area", sliderObject, {12, 0, 300, 24}).gameObject();
    auto& handle = Panel(world, "Handle", handleArea, {0, 0, 0, 0}, kInk);
    handle.rectTransform().setSizeDelta({24.0f, 0.0f});
    handle.rectTransform().setPivot({0.5f, 0.5f});
    slider.setFillRect(&fill.rectTransform());
    slider.setHandleRect(&handle.rectTransform());
    slider.setTargetGraphic(&handle);
    slider.setMinValue(0.0f);
    slider.setMaxValue(60.0f);
    slider.setValue(12.0f);
    slider.onValueChanged.AddListener([&world](float degreesPerSecond) {
        if (GameObject* rocket = world.Find("Rocket"))
            if (auto* turntable = rocket->GetComponent<Turntable>()) turntable->degreesPerSecond = degreesPerSecond;
    });
}

}  // namespace orvanta
