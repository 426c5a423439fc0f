/*
 * Builds the planning scene, where a design or spacecraft is picked and a launch is prepared. Its
 * four pages are children of one object, "Center", and ShowPanel switches between them by child
 * index, so the order in which BuildPlannerScene creates them is part of the contract. The list
 * pages share one layout from ListOn, and their buttons act on the selection through the list's
 * LoadButtonScroll before changing page or scene. The launch page keeps no choice of its own:
 * small components ask the callbacks in CallLaunch::launchStep on each update, and a tap on a site
 * calls back into them.
 */
#include "game/scenes/PlannerScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/LaunchSites.h"
#include "game/content/PartIcons.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/locale/TranslationManager.h"
#include "game/scenes/MenuKit.h"
#include "game/ui/GamePictures.h"
#include "game/ui/HorizontalSlider.h"
#include "game/ui/InterfaceColors.h"
#include "game/ui/MessageTemplates.h"
#include "game/vehicle/PartsList.h"
#include "game/world/CallLaunch.h"
#include "game/world/CallScene.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/ListRockets.h"
#include "game/world/ListSpacecrafts.h"
#include "game/world/LoadButtonScroll.h"

namespace orvanta {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Text;
using namespace menu;

// The furthest the pointer may move sideways between press and release for it to count as a tap;
// exactly 10 still does.
constexpr float kTapTolerance = 10.0f;  // pixels

// A launch site's button in the row: shows its marker while its site is the chosen one, and
// chooses it on a tap (a finger sliding along the row drags the row instead).
class SiteButton : public engine::Component {
public:
    // The highlight to switch, a child of this button. Switching the child leaves the button
    // active, so Update goes on running while the site is not chosen.
    engine::Ref<GameObject> marker;
    void Update() override {
        // The choice is compared with the object's name, so the button must be named exactly like
        // its site, as BuildSiteRow does. The callback may be unset, and then no site counts as
        // chosen.
        const bool chosen = CallLaunch::launchStep.chosenSite && CallLaunch::launchStep.chosenSite() == gameObject().name();
        if (GameObject* m = marker.get()) m->SetActive(chosen);
    }
};

// Keeps the launch panel's line naming the chosen design up to date.
class ChosenDesignLine : public engine::Component {
public:
    engine::Ref<Text> line;
    void Update() override {
        Text* t = line.get();
        if (!t) return;
        // An unset callback and a callback without a choice both end as nullopt and show "-". The
        // design name "Persistent" is a reserved one and is shown as a translated "Last edited";
        // other names appear as they are.
        const auto design = CallLaunch::launchStep.chosenDesign ? CallLaunch::launchStep.chosenDesign() : std::nullopt;
        const std::string name = !design ? std::string("-")
                                 : *design == "Persistent"
                                     ? TranslationManager::TranslateText("planner.lastedited", "Last edited")
                                     : *design;
        // Update runs every frame, so the text is written only when the name differs from what is
        // already shown.
        if (t->text() != name) t->setText(name);
    }
};

// Shows exactly one child of Center (and, for the launch panel, one of its two pages).
void ShowPanel(GameObject* center, int panel, int launchPage = 0) {
    // A missing Center is accepted and nothing happens. An index beyond the last child would match
    // no page and hide them all.
    if (!center) return;
    for (int i = 0; i < center->transform().childCount(); ++i) center->transform().GetChild(i).gameObject().SetActive(i == panel);
    // Index 3 is the launch page, whose child 0 chooses the design and child 1 the site. For the
    // other pages launchPage is ignored, and the launch page keeps whichever of the two was last
    // shown.
    if (panel == 3) {
        engine::Transform& launch = center->transform().GetChild(3);
        launch.GetChild(0).gameObject().SetActive(launchPage == 0);
        launch.GetChild(1).gameObject().SetActive(launchPage == 1);
    }
}

// For button actions, which hold the world and not Center: the object is looked up by name at each
// press, so renaming "Center" would leave these buttons without effect.
void ShowPanel(engine::World& world, int panel, int launchPage = 0) { ShowPanel(world.Find("Center"), panel, launchPage); }

// Fills its parent completely and has no picture, so the scene's backdrop shows through between a
// page's elements.
GameObject& PanelPage(engine::World& world, const std::string& name, engine::Transform& parent) {
    GameObject& page = MakeElement(world, name, parent, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}).gameObject();
    return page;
}

// A heading across the top of a page.
void Heading(engine::World& world, engine::Transform& page, const std::string& key, const std::string& fallback) {
    KeyLabel(world, key, page, {0.5f, 1.0f}, {0.0f, -4.0f}, {1000.0f, 72.0f}, fallback, 36, kInk, true);
}

// A design or spacecraft list across the lower part of the page, with its options panel.
CraftList ListOn(engine::World& world, GameObject& page, const std::string& optionsName) {
    // The list takes the page's full width, from 110 to 450 above its bottom edge. The options row
    // below it covers 24 to 96, which leaves 14 units between the two.
    GameObject& holder = MakeElement(world, "ListArea", page.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                     {0.0f, 110.0f}, {0.0f, 340.0f}).gameObject();
    CraftList list = MakeCraftList(world, holder.transform());
    GameObject& options = MakeElement(world, optionsName, page.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                                      {0.0f, 24.0f}, {1000.0f, 72.0f}).gameObject();
    // The callers add their own buttons to this options row and find it again through this field,
    // so it has to be set before the list is returned.
    list.scroll->SelectedCraftOptions = &options;
    return list;
}

engine::Ref<LoadButtonScroll> RefTo(LoadButtonScroll* scroll) { return engine::Ref<LoadButtonScroll>(scroll); }

void BuildStartPanel(engine::World& world, engine::Transform& center, CallScene& callScene) {
    GameObject& page = PanelPage(world, "StartPanel", center);
    Heading(world, page.transform(), "pause.groundcontrol", "Ground control");
    struct Card {
        const char* name;
        const char* key;
        const char* fallback;
        engine::Color color;
        std::function<void()> go;
    };
    const engine::Ref<CallScene> flow(callScene);
    // The numbers passed to ShowPanel are child indices of Center: 1 for the designs, 2 for the
    // spacecraft and 3 for the launch page, opened at its design list. They must change together
    // with the building order in BuildPlannerScene.
    const Card cards[] = {
        {"DesignsButton", "planner.designs", "Designs", kButton, [&world] { ShowPanel(world, 1); }},
        {"SpacecraftButton", "planner.spacecraft", "Spacecraft", kButton, [&world] { ShowPanel(world, 2); }},
        {"BuildButton", "planner.build", "Build", kButton,
         [flow] {
             if (CallScene* c = flow.get()) c->LoadScene("RocketAssembly");
         }},
        {"LaunchPanelButton", "planner.launch", "Launch", kAccent, [&world] { ShowPanel(world, 3, 0); }},
    };
    // Puts the cards at x = -390, -130, 130 and 390, evenly about the middle; cards of 236 at
    // steps of 260 leave gaps of 24. The count and the first position are fixed numbers, so
    // another card means changing both.
    for (int i = 0; i < 4; ++i)
        KeyButton(world, cards[i].name, page.transform(), {0.5f, 0.5f}, {-390.0f + 260.0f * static_cast<float>(i), 0.0f},
                  {236.0f, 236.0f}, cards[i].color, cards[i].key, cards[i].fallback, cards[i].go, 28);
}

void BuildDesignsPanel(engine::World& world, engine::Transform& center, CallScene& callScene) {
    GameObject& page = PanelPage(world, "DesignsPanel", center);
    Heading(world, page.transform(), "planner.designs", "Designs");
    CraftList list = ListOn(world, page, "DesignOptions");
    list.container->AddComponent<ListRockets>().ButtonTemplate = MakeListButtonTemplate();
    const engine::Ref<LoadButtonScroll> scroll = RefTo(list.scroll);
    const engine::Ref<CallScene> flow(callScene);
    engine::Transform& options = list.scroll->SelectedCraftOptions->transform();
    // The selected design is persisted before the scene change, while this page's list and its
    // selection still exist.
    KeyButton(world, "EditButton", options, {0.5f, 0.5f}, {-330.0f, 0.0f}, {200.0f, 60.0f}, kButton, "planner.edit",
              "Edit", [scroll, flow] {
                  if (LoadButtonScroll* s = scroll.get()) s->PersistBuildFile();
                  if (CallScene* c = flow.get()) c->LoadScene("RocketAssembly");
              });
    // Neither the list nor a design is passed on; the spacecraft page's delete button makes the
    // very same call.
    KeyButton(world, "DeleteDesignButton", options, {0.5f, 0.5f}, {-110.0f, 0.0f}, {200.0f, 60.0f}, kButton,
              "planner.delete", "Delete", [] { CallScene::GenerateDeleteSelectedCraftWindow(); });
    // The design is already picked on this page, so the action goes straight to the site page (3,
    // 1) and skips the launch page's own list. The craft is loaded first, before the page with the
    // list is hidden.
    KeyButton(world, "LaunchDesignButton", options, {0.5f, 0.5f}, {110.0f, 0.0f}, {200.0f, 60.0f}, kAccent,
              "planner.launch", "Launch", [scroll, &world] {
                  if (LoadButtonScroll* s = scroll.get()) s->LoadCraft2();
                  ShowPanel(world, 3, 1);
              });
    // Belongs to the page and not to the options row, since it needs no selected design. The new
    // build is made before the assembly scene is loaded.
    KeyButton(world, "NewDesignButton", page.transform(), {1.0f, 1.0f}, {-40.0f, -14.0f}, {260.0f, 56.0f},
              colors::kAccentBlue, "planner.newdesign", "New design", [flow, list] {
                  if (ListRockets* l = list.container->GetComponent<ListRockets>()) l->NewPersistentBuild();
                  if (CallScene* c = flow.get()) c->LoadScene("RocketAssembly");
              });
}

void BuildSpacecraftPanel(engine::World& world, engine::Transform& center) {
    GameObject& page = PanelPage(world, "SpacecraftPanel", center);
    Heading(world, page.transform(), "planner.spacecraft", "Spacecraft");
    CraftList list = ListOn(world, page, "SpacecraftOptions");
    ListSpacecrafts& crafts = list.container->AddComponent<ListSpacecrafts>();
    crafts.ButtonTemplate = MakeSpacecraftButtonTemplate();
    crafts.SuborbitalIcon = StateIconSprite(FlightStateIcon::Suborbit);
    crafts.OrbitIcon = StateIconSprite(FlightStateIcon::Orbit);
    crafts.EscapeIcon = StateIconSprite(FlightStateIcon::Escape);
    crafts.LandedIcon = StateIconSprite(FlightStateIcon::Landed);
    crafts.ep = &SolarSystemCatalogue();
    // The command parts of the catalogue, as the catalogue draws them.
    static const std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);
    // The catalogue is static, so it is made on the first visit to this scene and reused on later
    // ones, while the icons are drawn anew for each ListSpacecrafts.
    for (const engine::Template& part : catalogue->Parts) {
        // Matches the parts by their exact names and points at the field to fill. Parts with other
        // names give null and are passed over, so no picture is drawn for them; renaming one of
        // these four in the catalogue would leave its icon unset.
        engine::Sprite* icon = part.name() == "Capsule"         ? &crafts.CapsuleIcon
                               : part.name() == "Capsule Large" ? &crafts.CapsuleLargeIcon
                               : part.name() == "Probe"         ? &crafts.ProbeIcon
                               : part.name() == "Module"        ? &crafts.ModuleIcon
                                                                : nullptr;
        if (icon) *icon = MakePartIcon(part.instance(), 128);
    }
    // Placed in the viewport and not in the container that holds the list component, so the notice
    // is centred in the visible area. The list component is given it below, to show or hide.
    Text& nothing = KeyLabel(world, "planner.nospacecraftsyet", list.viewport->transform(), {0.5f, 0.5f}, {},
                             {900.0f, 120.0f}, "Nothing is flying yet.", 24, kMuted);
    crafts.NoSpacecraftsYet = &nothing.gameObject();
    const engine::Ref<LoadButtonScroll> scroll = RefTo(list.scroll);
    engine::Transform& options = list.scroll->SelectedCraftOptions->transform();
    // The selected spacecraft is handed over before the scene changes. The load is a static call,
    // which is why this builder, unlike the designs page, needs no CallScene.
    KeyButton(world, "ControlButton", options, {0.5f, 0.5f}, {-120.0f, 0.0f}, {220.0f, 60.0f}, kAccent,
              "planner.control", "Take control", [scroll] {
                  if (LoadButtonScroll* s = scroll.get()) s->ControlCraft();
                  CallScene::SimpleLoad("Launch");
              });
    KeyButton(world, "DeleteSpacecraftButton", options, {0.5f, 0.5f}, {120.0f, 0.0f}, {220.0f, 60.0f}, kButton,
              "planner.delete", "Delete", [] { CallScene::GenerateDeleteSelectedCraftWindow(); });
}

// Lays the launch sites out side by side in a row that slides under a mask. The viewport clips and
// the row inside it moves, so the buttons keep their places relative to the row.
void BuildSiteRow(engine::World& world, engine::Transform& page) {
    GameObject& viewport = Panel(world, "SiteList", page, {0.5f, 0.5f}, {0.0f, -10.0f}, {1200.0f, 250.0f},
                                 colors::kListBackground);
    viewport.GetComponent<engine::ui::RectTransform>()->setPivot({0.5f, 0.5f});
    viewport.AddComponent<engine::ui::RectMask2D>();
    // The row's origin is the middle of the view; the first site starts at its left edge.
    GameObject& row = MakeElement(world, "Sites", viewport.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {0.0f, 0.0f}, {0.0f, 0.0f}).gameObject();
    row.AddComponent<HorizontalSlider>().minimX = 0.0f;
    const std::vector<LaunchLocation> sites = GameLaunchSites();
    for (size_t i = 0; i < sites.size(); ++i) {
        const LaunchLocation& site = sites[i];
        // Cards of 220 at steps of 240 leave gaps of 20. The first starts at -570, which is 30
        // inside the view's left edge at -600; the fifth runs from 390 to 610 and is cut at 600,
        // so it and later ones are reached by sliding. The name is the site's own, as SiteButton
        // compares it with the choice.
        GameObject& button = Panel(world, site.name, row.transform(), {0.5f, 0.5f},
                                   {-570.0f + 240.0f * static_cast<float>(i), 0.0f}, {220.0f, 210.0f}, colors::kCard);
        // Moves the pivot to the middle of the left edge, so the x given above is where the card
        // begins and not its centre.
        button.GetComponent<engine::ui::RectTransform>()->setPivot({0.0f, 0.5f});
        button.setTag("Slide");
        // A planet the catalogue does not know gives null, and its globe falls back to the muted
        // grey.
        engine::ui::Image& globe = AddRoundedPanel(
            Box(world, "Globe", button.transform(), {0.5f, 1.0f}, {0.0f, -18.0f}, {96.0f, 96.0f}).gameObject(),
            SolarSystemCatalogue().Find(site.planet_name) ? SolarSystemCatalogue().Find(site.planet_name)->characteristic_color
                                                          : kMuted,
            false);
        // 48 is half of the globe's 96-unit box, so the rounded corners meet and no straight edge
        // is left.
        globe.setSprite(RoundedPanelSprite(48));  // a disc
        Text& name = AddLabel(Box(world, "SiteName", button.transform(), {0.5f, 0.0f}, {0.0f, 52.0f}, {200.0f, 34.0f})
                                  .gameObject(),
                              22, kInk, engine::ui::TextAnchor::MiddleCenter, true);
        name.setText(site.name);
        // The key is put together from the site's planet_name, which must therefore match the
        // spelling in the translations; the bare name is the fallback.
        KeyLabel(world, "planets." + site.planet_name + ".displayname", button.transform(), {0.5f, 0.0f},
                 {0.0f, 18.0f}, {200.0f, 30.0f}, site.planet_name, 18, kMuted)
            .setAlignment(engine::ui::TextAnchor::MiddleCenter);
        // The fourth child: the marker of the chosen site.
        GameObject& marker = MakeElement(world, "Chosen", button.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                         {}, {8.0f, 8.0f}).gameObject();
        // The marker reaches 4 units beyond the card on each side, and at an alpha of 0.35 the
        // card still shows through it.
        AddRoundedPanel(marker, engine::Color(kAccent.r, kAccent.g, kAccent.b, 0.35f), false);
        // Created last but moved to the front of the children, so it is drawn behind the globe and
        // the two texts. SiteButton keeps a reference to it and does not depend on its index.
        marker.transform().SetAsFirstSibling();
        button.AddComponent<SiteButton>().marker = &marker;
        // A copy for the click action, which outlives this function; site refers into the local
        // list and would be gone by then.
        const std::string siteName = site.name;
        const engine::Ref<HorizontalSlider> slider(row.GetComponent<HorizontalSlider>());
        button.AddComponent<engine::ui::Button>().onClick.AddListener([siteName, slider] {
            // A press that slid along the row was a drag of the row, not a choice.
            const HorizontalSlider* s = slider.get();
            // A press at x = 500 released at 512 has moved 12, more than 10, and chooses nothing;
            // one released at 508 does choose. Without a slider to ask, the press counts as a tap.
            if (s && std::fabs(engine::Input::mousePosition().x - s->initialXPos) > kTapTolerance) return;
            // With the callback unset a tap does nothing. The highlight is not touched here: each
            // SiteButton sees the new choice at its next update.
            if (CallLaunch::launchStep.chooseSite) CallLaunch::launchStep.chooseSite(siteName);
        });
    }
}

// Builds the launch page's two steps, first the design and then the site. They have to be the
// panel's children 0 and 1 in this order, as ShowPanel picks them by index.
void BuildLaunchPanel(engine::World& world, engine::Transform& center) {
    GameObject& panel = PanelPage(world, "LaunchPanel", center);
    GameObject& choose = PanelPage(world, "ChooseDesign", panel.transform());
    Heading(world, choose.transform(), "planner.choosedesign", "Choose a design to launch");
    CraftList list = ListOn(world, choose, "ChooseOptions");
    list.container->AddComponent<ListRockets>().ButtonTemplate = MakeListButtonTemplate();
    const engine::Ref<LoadButtonScroll> scroll = RefTo(list.scroll);
    // Takes the same two steps as the designs page's launch button, so both ways arrive at the
    // site page with the craft already loaded.
    KeyButton(world, "ChooseSiteButton", list.scroll->SelectedCraftOptions->transform(), {0.5f, 0.5f}, {}, {300.0f, 60.0f},
              kAccent, "planner.launchsite", "Launch site", [scroll, &world] {
                  if (LoadButtonScroll* s = scroll.get()) s->LoadCraft2();
                  ShowPanel(world, 3, 1);
              });

    GameObject& sites = PanelPage(world, "ChooseSite", panel.transform());
    Heading(world, sites.transform(), "planner.launchsite", "Launch site");
    Text& chosen = AddLabel(Box(world, "ChosenDesign", sites.transform(), {0.5f, 1.0f}, {0.0f, -70.0f}, {1000.0f, 40.0f})
                                .gameObject(),
                            26, kAccent, engine::ui::TextAnchor::MiddleCenter, true);
    // Sits on the site page itself, so the line is kept up to date from the page on which it is
    // shown.
    sites.AddComponent<ChosenDesignLine>().line = &chosen;
    BuildSiteRow(world, sites.transform());
    // Takes no design or site from here; what was chosen has already gone through the list and the
    // launchStep callbacks.
    KeyButton(world, "LaunchButton", sites.transform(), {0.5f, 0.0f}, {0.0f, 40.0f}, {340.0f, 76.0f}, kAccent,
              "planner.launch", "Launch", [] { CallLaunch::Launch(); }, 32);
}

}  // namespace

// Puts the scene together from back to front: the backdrop comes first, then the pages, the bar,
// the notices and finally the loading screen, since later siblings cover earlier ones.
void BuildPlannerScene(engine::World& world) {
    GameObject& canvas = MenuCanvas(world);
    // There is no first-run pop-up in this scene, hence the null.
    CallScene& callScene = MenuServices(world, canvas, nullptr).callScene;

    // The backdrop: a planet's rim from orbit, darkened so the panels read over it.
    GameObject& backdrop = MakeElement(world, "Backdrop", canvas.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                       {}, {}).gameObject();
    auto& picture = backdrop.AddComponent<engine::ui::Image>();
    // Uses the first of the loading pictures, so that list must not be empty. The colour below 1
    // multiplies the picture and so darkens it.
    picture.setSprite(LoadingArtSprites()[0]);
    picture.setColor(engine::Color(0.75f, 0.75f, 0.8f, 1.0f));
    GameObject& camera = world.CreateGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.AddComponent<engine::Camera>().backgroundColor = engine::Color(0.02f, 0.03f, 0.07f, 1.0f);

    GameObject& center = MakeElement(world, "Center", canvas.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {},
                                     {}).gameObject();
    // Keeps 40 units free at both sides, 20 at the bottom and 110 at the top, where the bar takes
    // up 20 to 84.
    center.GetComponent<engine::ui::RectTransform>()->Stretch({40.0f, 20.0f}, {-40.0f, -110.0f});
    // These four calls give the pages their indices 0 to 3. A page added between them would shift
    // the numbers used in ShowPanel, in the start page's cards and in the launch buttons.
    BuildStartPanel(world, center.transform(), callScene);
    BuildDesignsPanel(world, center.transform(), callScene);
    BuildSpacecraftPanel(world, center.transform());
    BuildLaunchPanel(world, center.transform());
    // Comes after the pages are built, as they are created active and this call hides all but the
    // start page.
    ShowPanel(&center, 0);

    // The top bar: back to the title, or from a panel to the start panel.
    GameObject& bar = Panel(world, "TopBar", canvas.transform(), {0.0f, 1.0f}, {24.0f, -20.0f}, {260.0f, 64.0f}, kGlass);
    // Child 0 is the start page. While it is hidden the button returns to it, even from the site
    // page, which does not step back to the design list. When it is already showing, or Center is
    // gone, the title scene is loaded.
    KeyButton(world, "BackButton", bar.transform(), {0.5f, 0.5f}, {}, {240.0f, 52.0f}, kButton, "planner.back", "Back",
              [center = engine::Ref<GameObject>(&center)] {
                  GameObject* c = center.get();
                  if (c && !c->transform().GetChild(0).gameObject().activeSelf()) ShowPanel(c, 0);
                  else CallScene::SimpleLoad("MenuScene");
              });
    bar.GetComponent<engine::ui::RectTransform>()->setPivot({0.0f, 1.0f});

    // These layers were there before the pages and would lie beneath them, so those found are
    // moved on top. FinishMenuScene comes afterwards, so the loading screen still ends up over
    // them.
    for (const char* layer : {"FadeTexts", "GameWindows"})
        if (GameObject* o = world.Find(layer)) o->transform().SetAsLastSibling();
    FinishMenuScene(world, canvas, callScene);
}

}  // namespace orvanta
