/*
 * Builds the row of spacecraft buttons from the saved world and edits that world's records.
 * SearchFiles reads the world once, then pairs each record with the design copy stored under its
 * id: the record gives speed, state and planet, the copy gives name, parts and the fallback
 * picture. Records without a usable copy go through DeleteCraftFile, which rewrites the world file
 * while the loop continues on its own copy. The buttons come from ButtonTemplate, whose extra
 * pieces are looked up by name under the thumbnail, so the names must match those given in
 * MakeSpacecraftButtonTemplate.
 */
#include "game/world/ListSpacecrafts.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"
#include "game/orbits/OrvantaPlanets.h"
#include "game/ui/InterfaceColors.h"
#include "game/ui/MessageTemplates.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/ButtonLoadSystem.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/ListRockets.h"
#include "game/world/LoadButtonScroll.h"
#include "game/world/WorldInfo.h"

namespace orvanta {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// Takes the id as text, since DeleteCraftFile gets it that way: "12" gives SpaceCrafts/12.build in
// the default world's folder.
std::filesystem::path CraftDesignPath(std::string_view id) {
    return DefaultWorldFolder() / "SpaceCrafts" / (std::string(id) + ".build");
}

std::filesystem::path CraftThumbPath(int32_t id) {
    return DefaultWorldFolder() / "Thumbs" / (std::to_string(id) + ".png");
}

float LocalX(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? rect->localPosition().x : object.transform().localPosition().x;
}

// Text too long for its box wraps and is then cut off. The label is no raycast target, so a press
// on it goes to the button beneath.
Text& SmallLabel(GameObject& o, int size, engine::Color color, engine::ui::TextAnchor anchor) {
    Text& t = o.AddComponent<Text>();
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(anchor);
    t.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    t.setVerticalOverflow(engine::ui::VerticalWrapMode::Truncate);
    t.setRaycastTarget(false);
    return t;
}

// Gives null when the button has no thumbnail, the thumbnail has no such piece, or the piece lacks
// a T. Callers test the result and skip that detail, so a plainer template still works.
template <class T>
T* Piece(const GameObject& button, const char* name) {
    const engine::Transform* thumbnail = button.transform().Find(kListButtonThumbnail);
    const engine::Transform* piece = thumbnail ? thumbnail->Find(name) : nullptr;
    return piece ? piece->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

engine::Template MakeSpacecraftButtonTemplate() {
    return engine::Template("SpacecraftButton", [](engine::World& world, engine::Transform* parent) -> GameObject& {
        // Made when the first spacecraft button is instantiated and kept, so later buttons reuse
        // the same base template.
        static const engine::Template listButton = MakeListButtonTemplate();
        GameObject& o = listButton.Instantiate(parent);
        o.setName("SpacecraftButton");
        // The result of Find is used unchecked: the base template must keep its thumbnail child,
        // which also carries the pieces added below.
        engine::Transform& picture = o.transform().Find(kListButtonThumbnail)->transform();
        // Along the foot of the picture: the state icon and line on a dark band.
        RectTransform& band = MakeElement(world, "StateBand", picture, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                          {0.0f, 4.0f}, {-8.0f, 30.0f});
        AddRoundedPanel(band.gameObject(), engine::Color(0.0f, 0.0f, 0.0f, 0.55f), false);
        RectTransform& icon = MakeElement(world, kSpacecraftStateIcon, picture, {0.0f, 0.0f}, {0.0f, 0.0f},
                                          {0.0f, 0.0f}, {8.0f, 7.0f}, {24.0f, 24.0f});
        Image& iconImage = icon.gameObject().AddComponent<Image>();
        iconImage.setPreserveAspect(true);
        iconImage.setRaycastTarget(false);
        // The line starts at 36, 4 units past the icon's right edge (8 + 24 = 32). Being 42
        // narrower than the picture, it ends 6 units before the right side.
        RectTransform& state = MakeElement(world, kSpacecraftStateLabel, picture, {0.0f, 0.0f}, {1.0f, 0.0f},
                                           {0.0f, 0.0f}, {36.0f, 4.0f}, {-42.0f, 30.0f});
        SmallLabel(state.gameObject(), 13, colors::kHeading, engine::ui::TextAnchor::MiddleLeft);
        // In the upper corners: the planet's colour and the speed.
        RectTransform& mark = MakeElement(world, kSpacecraftPlanetMark, picture, {0.0f, 1.0f}, {0.0f, 1.0f},
                                          {0.0f, 1.0f}, {10.0f, -10.0f}, {16.0f, 16.0f});
        // The mark gets no colour here; SearchFiles sets it once it knows the spacecraft's planet.
        Image& dot = mark.gameObject().AddComponent<Image>();
        dot.setSprite(RoundedPanelSprite(8));
        dot.setType(Image::Type::Sliced);
        dot.setRaycastTarget(false);
        RectTransform& speed = MakeElement(world, kSpacecraftSpeedLabel, picture, {0.0f, 1.0f}, {1.0f, 1.0f},
                                           {1.0f, 1.0f}, {-8.0f, -6.0f}, {-40.0f, 24.0f});
        SmallLabel(speed.gameObject(), 14, colors::kSecondaryText, engine::ui::TextAnchor::MiddleRight);
        return o;
    });
}

// Without a world file there is nothing to read, so the row is only cleared and the notice shown.
// The parts label must be fetched before SearchFiles, which puts it on the buttons.
void ListSpacecrafts::Start() {
    partsname = TranslationManager::TranslateText("planner.parts", "parts");
    std::error_code error;
    if (std::filesystem::exists(WorldInfoPath(), error)) SearchFiles();
    else {
        RemoveListButtons(transform());
        ShowNothingYet(true);
    }
}

// The notice is optional: when the reference holds no object, nothing happens.
void ListSpacecrafts::ShowNothingYet(bool shown) {
    if (GameObject* nothing = NoSpacecraftsYet.get()) nothing->SetActive(shown);
}

void ListSpacecrafts::SearchFiles() {
    // Both the selection and the remembered craft are cleared before the buttons go, so neither
    // outlives the row it was made in.
    if (LoadButtonScroll* list = GetComponent<LoadButtonScroll>()) {
        list->Unselect();
        list->SelectedCraft = nullptr;
    }
    RemoveListButtons(transform());
    auto world = ReadWorldInfo();
    // A world file that cannot be read is treated like a world without spacecraft.
    if (!world || world.value().spacecrafts.empty()) {
        ShowNothingYet(true);
        return;
    }
    // Counts the buttons made, not the records read: if three records are all dropped for want of
    // a design, this stays 0 and the notice appears.
    int listed = 0;
    for (const SpaceCrafts& craft : world.value().spacecrafts) {
        const std::string id = std::to_string(craft.id);
        std::error_code error;
        // Starts out as an error, so a missing file takes the same branch as a failed read.
        engine::Result<SavedRocket> design = engine::Error{"missing"};
        if (std::filesystem::exists(CraftDesignPath(id), error)) design = ReadDesign(CraftDesignPath(id));
        if (!design || design.value().Parts.empty()) {
            engine::Log::Warning("Spacecraft list: spacecraft " + id + " (" + craft.build_name +
                                 ") has no design copy with parts at " + CraftDesignPath(id).string() +
                                 "; it is taken out of the world");
            // This reads and rewrites the world file by itself. The loop walks the copy read
            // above, so erasing the record there does not disturb the iteration.
            DeleteCraftFile(id);
            continue;
        }
        GameObject& button = AddListButton(ButtonTemplate, transform(), id);
        const ListButtonParts parts = FindListButtonParts(button);
        if (parts.nameLabel) parts.nameLabel->setText(design.value().name);
        if (parts.partsLabel) parts.partsLabel->setText(std::to_string(design.value().Parts.size()) + " " + partsname);
        // The length of the velocity, rounded to a whole number: 7.6 becomes "8 m/s".
        if (Text* speed = Piece<Text>(button, kSpacecraftSpeedLabel))
            speed->setText(std::to_string(engine::Mathf::RoundToInt(static_cast<float>(craft.velocity.magnitude()))) +
                           " m/s");

        // The command part decides the picture: the last one in the design.
        const engine::Sprite* icon = nullptr;
        // There is no break, so a later match replaces an earlier one: a "Probe" followed by a
        // "Capsule" ends with the capsule icon. A design with none of these parts keeps a null
        // icon.
        for (const Parts& part : design.value().Parts) {
            if (part.name == "Capsule") icon = &CapsuleIcon;
            else if (part.name == "Capsule Large") icon = &CapsuleLargeIcon;
            else if (part.name == "Probe") icon = &ProbeIcon;
            else if (part.name == "Module") icon = &ModuleIcon;
        }
        if (parts.thumbnail && icon && icon->texture) parts.thumbnail->setSprite(*icon);
        // Must come after the icon is set. A stored picture replaces the icon, while a missing one
        // leaves it in place as the fallback.
        ShowThumbnail(parts, CraftThumbPath(craft.id));

        // Also serves as the sign that the state was recognised: for any other state it stays
        // null, and the state line and icon keep what the template gave them.
        const engine::Sprite* stateIcon = nullptr;
        std::string stateText;
        if (craft.state == "Orbit") {
            stateText = TranslationManager::TranslateText("spacecraft.state.orbit", "Orbiting ");
            stateIcon = &OrbitIcon;
        } else if (craft.state == "Suborbit") {
            stateText = TranslationManager::TranslateText("spacecraft.state.suborbit", "Falling towards ");
            stateIcon = &SuborbitalIcon;
        } else if (craft.state == "Escape") {
            stateText = TranslationManager::TranslateText("spacecraft.state.escape", "Escaping from ");
            stateIcon = &EscapeIcon;
        } else if (craft.state == "Landed") {
            stateText = TranslationManager::TranslateText("spacecraft.state.landed", "Landed on ");
            stateIcon = &LandedIcon;
        }
        if (stateIcon) {
            // The record's planet name is both part of the key and the fallback: "Earth" looks up
            // "planets.Earth.displayname" and shows "Earth" if there is no translation.
            const std::string planet = TranslationManager::TranslateText(
                "planets." + craft.reference_planet + ".displayname", craft.reference_planet);
            if (Text* line = Piece<Text>(button, kSpacecraftStateLabel)) line->setText(stateText + " " + planet);
            // The texture is tested apart from the text, so an icon that was never assigned still
            // leaves a readable state line.
            if (Image* image = Piece<Image>(button, kSpacecraftStateIcon); image && stateIcon->texture)
                image->setSprite(*stateIcon);
        }
        // Without the bodies, or when no body bears the record's planet name, the mark keeps the
        // template's colour.
        if (Image* mark = Piece<Image>(button, kSpacecraftPlanetMark); mark && ep)
            for (const Planet& body : ep->celestial_bodies)
                if (body.name == craft.reference_planet) mark->setColor(body.characteristic_color);
        ++listed;
    }
    ShowNothingYet(listed == 0);
}

// A design copy that is already gone is no error for remove, so the record is still erased and
// nothing is logged. The buttons are not touched; the row changes at the next SearchFiles.
void ListSpacecrafts::DeleteCraftFile(std::string_view name) {
    std::error_code error;
    std::filesystem::remove(CraftDesignPath(name), error);
    if (error) engine::Log::Warning("Spacecraft " + std::string(name) + ": design copy not deleted: " + error.message());
    auto world = ReadWorldInfo();
    // If the world cannot be read, nothing is written back, so the file on disk stays as it is.
    if (!world) return;
    // Ids are compared as text, so the name must be the plain decimal form: "12" matches
    // spacecraft 12, "012" does not.
    std::erase_if(world.value().spacecrafts,
                  [&](const SpaceCrafts& craft) { return std::to_string(craft.id) == name; });
    (void)WriteWorldInfo(world.value());
}

// The id is stored as given, without a look at whether a spacecraft with it exists. The whole
// world is read and written back to change this one field.
void ListSpacecrafts::SetFocusedSpacecraft(int32_t newspacecraft) {
    auto world = ReadWorldInfo();
    if (!world) return;
    world.value().rocket_focused_id = newspacecraft;
    (void)WriteWorldInfo(world.value());
}

void ListSpacecrafts::Update() {
    const float listX = LocalX(gameObject());
    for (const engine::Transform* child : transform().children()) {
        GameObject& button = child->gameObject();
        if (!button.GetComponent<ButtonLoadSystem>()) continue;
        engine::ui::CanvasGroup* content = button.GetComponent<engine::ui::CanvasGroup>();
        if (!content) continue;
        // Shares the distance of the design list, so both lists hide at the same point. With the
        // container at -600, a button at 1500 lies at 900 and is shown. A hidden button also stops
        // blocking raycasts, so its unseen card catches no presses.
        const bool shown = std::fabs(LocalX(button) + listX) < ListRockets::kShownDistance;
        content->setAlpha(shown ? 1.0f : 0.0f);
        content->setBlocksRaycasts(shown);
    }
}

}  // namespace orvanta
