/*
 * Draws the orbits of the celestial bodies on the map and keeps their markers and labels readable
 * at the camera's distance. Start builds one line and, if there is a parent for it, one label for
 * each body that has a reference body with a marker. From then on Update renews the orbits in
 * turn, a few points at a time, to spread the cost over frames, while the markers and labels are
 * updated every frame. The orbits and labels lists share their indices, so an entry in one belongs
 * to the same entry in the other.
 */
#include "game/map/MapGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/RocketController.h"
#include "game/flight/RocketManagement.h"
#include "game/locale/TranslationManager.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"

namespace orvanta {
namespace {

using engine::GameObject;
using engine::Vector3;

// Planet orbit lines are thinner than the trajectories, so the two never rely on colour alone.
constexpr float kOrbitPixels = 1.5f;

engine::GameObject* Marker(engine::World& world, const std::string& body) {
    return world.Find(body + CelestialBody::kMapSuffix);
}

// A label: the body's name (first child) and a dot of its colour (second child), on a button.
GameObject& MakeLabel(engine::World& world, GameObject& parent, const CelestialBody& body) {
    // The label's object bears the body's name because SetPlanetTarget::Select reads the target
    // from it; renaming the object would change the target.
    GameObject& label = world.CreateGameObject(body.gameObject().name(), &parent.transform());
    auto& rect = engine::ui::EnsureRectTransform(label);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.setPivot({0.0f, 0.5f});
    rect.setSizeDelta({180.0f, 30.0f});
    label.AddComponent<engine::ui::Image>().setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    auto& button = label.AddComponent<engine::ui::Button>();
    auto& target = label.AddComponent<SetPlanetTarget>();
    // The listener keeps a Ref and checks it at the click rather than relying on the component
    // still being there.
    engine::Ref<SetPlanetTarget> ref = &target;
    button.onClick.AddListener([ref] {
        if (SetPlanetTarget* t = ref.get()) t->Select();
    });

    GameObject& name = world.CreateGameObject("Name", &label.transform());
    auto& nameRect = engine::ui::EnsureRectTransform(name);
    nameRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // Leaves room for the dot, which is 12 wide and centred at 8, so it spans 2 to 14.
    nameRect.setOffsetMin({22.0f, 0.0f});
    nameRect.setOffsetMax({0.0f, 0.0f});
    auto& text = name.AddComponent<engine::ui::Text>();
    text.setText(TranslationManager::Text("planets." + body.gameObject().name() + ".displayname"));
    text.setFontSize(18);
    text.setColor(engine::Color::white());
    text.setAlignment(engine::ui::TextAnchor::MiddleLeft);
    text.setRaycastTarget(false);

    GameObject& dot = world.CreateGameObject("Dot", &label.transform());
    auto& dotRect = engine::ui::EnsureRectTransform(dot);
    dotRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    dotRect.setPivot({0.5f, 0.5f});
    dotRect.setAnchoredPosition({8.0f, 0.0f});
    dotRect.setSizeDelta({12.0f, 12.0f});
    auto& image = dot.AddComponent<engine::ui::Image>();
    image.setColor(body.characteristicColor);
    image.setRaycastTarget(false);
    return label;
}

}  // namespace

// Converts screen pixels to canvas units: with a scale factor of 2, x = 500 becomes 250. The
// element has to be anchored to the lower left corner, as MakeLabel does, for the result to be the
// right place. Without an active canvas the factor is taken as 1.
void PlaceAtScreenPoint(engine::GameObject& element, const Vector3& screen) {
    auto* rect = element.GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const std::vector<engine::ui::Canvas*> canvases = engine::ui::Canvas::ActiveRootCanvases();
    const float scale = !canvases.empty() && canvases.front()->scaleFactor() > 0.0f ? canvases.front()->scaleFactor() : 1.0f;
    rect->setAnchoredPosition({screen.x / scale, screen.y / scale});
}

// Points into the body itself, so it must not be kept beyond the body's life; null when the body
// is gone.
const OrbitalElements* OrbitalElementsLineRenderer::OE() const {
    const CelestialBody* b = body.get();
    return b ? &b->OE : nullptr;
}

// Body, Renderer, segments and scaleFactor must be set before this call. The first and last of the
// segments + 2 points lie on the body, the others are steps of anomaly from it. Each refresh
// handles three indices, so the loop rounds up: 100 segments make 102 points and 34 calls, after
// which index is back at 0.
void OrbitalElementsLineRenderer::StartOrbit() {
    points.assign(static_cast<std::size_t>(segments + 2), Vector3::zero());
    index = 0;
    engine::LineRenderer* line = Renderer.get();
    const OrbitalElements* elements = OE();
    if (!line || !elements) return;
    // Metres of the real orbit, scaled to the map like everything on it; the pixel width below
    // keeps the line readable when that is too thin to see.
    const float width = lineWidth * static_cast<float>(elements->Apoapsis) * 5e-8f * scaleFactor;
    line->startWidth = line->endWidth = width;
    line->minimumPixelWidth = kOrbitPixels;
    line->setPositionCount(segments + 2);
    // A full first drawing, so the line is whole from the first frame on.
    for (int k = 0; k < (segments + 2 + 2) / 3; ++k) UpdateOrbitLittle();
    refreshes = 0;
}

void OrbitalElementsLineRenderer::UpdateOrbitLittle() {
    const OrbitalElements* elements = OE();
    engine::LineRenderer* line = Renderer.get();
    if (!elements || !line || points.size() != static_cast<std::size_t>(segments + 2)) return;
    ++refreshes;
    const double E = elements->EccentricAnomaly;
    const Vector3 now = (KeplerMath::PositionFromEllipticalOrbitalElementsEA(*elements, E) * scaleFactor).toVector3();
    // Both ends move with the body at every refresh, even though only up to three points between
    // them are renewed, so the line stays attached to it.
    points.front() = points.back() = now;
    // In single precision: the drawing needs no more, and the anomaly grows without bound.
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    // The remainder is taken in double before narrowing: near 1e6 neighbouring floats are already
    // 0.0625 radians apart.
    const float Ef = static_cast<float>(std::fmod(E, 2.0 * std::numbers::pi));
    for (int k = index; k < index + 3; ++k) {
        // The two ends are set above. With 100 segments the last group is 99, 100 and 101, and 101
        // is the closing point.
        if (k <= 0 || k > segments) continue;
        const double anomaly = static_cast<double>(Ef + static_cast<float>(k) * step);
        points[static_cast<std::size_t>(k)] =
            (KeplerMath::PositionFromEllipticalOrbitalElementsEA(*elements, anomaly) * scaleFactor).toVector3();
    }
    index += 3;
    if (index > segments + 1) index = 0;
    line->SetPositions(points);
}

void MapGenerator::Start() {
    if (started_) return;
    started_ = true;
    engine::World& w = world();
    for (GameObject* planet : w.FindGameObjectsWithTag(CelestialBody::kTag)) {
        CelestialBody* body = planet->GetComponent<CelestialBody>();
        // A body that orbits nothing gets neither line nor label, and UpdateLabels does not size
        // its marker either.
        if (!body || body->OE.ReferencePlanet.empty()) continue;
        GameObject* parentMarker = Marker(w, body->OE.ReferencePlanet);
        if (!parentMarker) continue;
        GameObject& lineObject = w.CreateGameObject(planet->name() + "_Orbit", &parentMarker->transform());
        lineObject.setLayer(kMapLayer);
        lineObject.transform().setLocalPosition(Vector3::zero());
        lineObject.transform().setLocalScale(Vector3::one());
        auto& line = lineObject.AddComponent<engine::LineRenderer>();
        // The points are relative to the reference body, so in local space the line travels with
        // that body's marker without being recomputed.
        line.useWorldSpace = false;
        engine::Color opaque = body->characteristicColor, clear = body->characteristicColor;
        opaque.a = 1.0f;
        clear.a = 0.0f;
        line.setColors(opaque, clear);
        auto& orbit = lineObject.AddComponent<OrbitalElementsLineRenderer>();
        orbit.body = body;
        orbit.scaleFactor = scaleFactor;
        orbit.segments = segments;
        orbit.Renderer = &line;
        orbit.StartOrbit();
        orbits.push_back(&orbit);
        GameObject* label = labelsParent ? &MakeLabel(w, *labelsParent, *body) : nullptr;
        // A null label is stored too, to keep the indices in step with orbits.
        labels.push_back(label);
    }
}

// Handles one orbit per call and moves on even when its entry is gone, so a destroyed line does
// not stop the round. The opacity too changes only when an orbit's turn comes.
void MapGenerator::UpdateOrbits() {
    if (orbits.empty()) return;
    if (index >= static_cast<int>(orbits.size())) index = 0;
    if (OrbitalElementsLineRenderer* orbit = orbits[static_cast<std::size_t>(index)].get()) {
        orbit->UpdateOrbitLittle();
        const OrbitalElements* elements = orbit->OE();
        const engine::Camera* camera = MapCamera.get();
        if (elements && camera && orbit->Renderer && elements->SemiMajorAxis > 0.0) {
            // Apart from the orbits of the bodies near the camera, the far ones fade in as it moves away.
            const float z = camera->transform().localPosition().z;
            // For a semi-major axis of 4e8 m the line is invisible up to a camera distance of 500
            // map metres and fully opaque from 1000.
            const float alpha = std::clamp(static_cast<float>(-8e5 * z / elements->SemiMajorAxis) - 1.0f,
                                           0.0f, 1.0f);
            engine::Color start = orbit->Renderer->startColor();
            start.a = alpha;
            orbit->Renderer->setStartColor(start);
        }
    }
    if (++index >= static_cast<int>(orbits.size())) index = 0;
}

// Bodies move farther per frame at high time factors, so more orbits are renewed: 1 normally, 4
// from a factor of 1000, 21 from 10000. With fewer orbits than that, some get several turns in one
// frame, each renewing the next three indices.
void MapGenerator::Update() {
    int count = 1;
    const float factor = RocketManagement::SimulationTime;
    if (factor >= 10000.0f) count += 20;
    else if (factor >= 1000.0f) count += 3;
    for (int i = 0; i < count; ++i) UpdateOrbits();
    UpdateLabels();
}

void MapGenerator::UpdateLabels() {
    const engine::Camera* camera = MapCamera.get();
    if (!camera) return;
    const float distance = -camera->transform().localPosition().z;
    // The height one pixel covers at depth 1; times the depth it gives the size there. A 60 degree
    // view 1000 pixels high gives about 0.00115.
    const float perPixel = 2.0f * std::tan(camera->fieldOfView * 0.5f * 0.017453292f) /
                           static_cast<float>(std::max(camera->pixelHeight(), 1));
    engine::World& w = world();
    for (std::size_t i = 0; i < orbits.size(); ++i) {
        OrbitalElementsLineRenderer* orbit = orbits[i].get();
        GameObject* label = i < labels.size() ? labels[i].get() : nullptr;
        CelestialBody* body = orbit ? orbit->body.get() : nullptr;
        if (!body) continue;
        GameObject* marker = Marker(w, body->gameObject().name());
        if (!marker) continue;
        // The marker's sphere keeps a few pixels on screen however far the camera is.
        if (marker->transform().childCount() > 0) {
            const float depth = Vector3::Distance(marker->transform().position(), camera->transform().position());
            const float r = std::max(static_cast<float>(body->Radius) * scaleFactor, markerPixels * 0.5f * perPixel * depth);
            // Only the first child is scaled, not the marker, because orbit lines hang under
            // markers as well and would be stretched with them.
            marker->transform().GetChild(0).setLocalScale({r, r, r});
        }
        if (!label) continue;
        Vector3 screen = camera->WorldToScreenPoint(marker->transform().position());
        // Hides labels behind the camera and those of orbits too small on the screen to tell
        // apart. With a scaleFactor of 1e-6, a semi-major axis of 4e8 m is 400 map metres, so its
        // label appears beyond a distance of 80.
        const bool shown = screen.z > 0.0f &&
                           static_cast<float>(body->OE.SemiMajorAxis) * scaleFactor * 0.2f < distance;
        label->SetActive(shown);
        if (!shown) continue;
        screen.z = 0.0f;
        screen.x += 10.0f;
        PlaceAtScreenPoint(*label, screen);
    }
}

void SetPlanetTarget::Select() {
    RocketController::SetDockingTarget(RocketController::kPlanetTarget, gameObject().name());
}

}  // namespace orvanta
