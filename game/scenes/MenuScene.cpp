/*
 * Builds the title scene's interface as one tree of elements under a single canvas. BuildMenuScene
 * calls the builders in a fixed order, because later siblings are drawn over earlier ones and
 * because some builders need what others made. Each builder creates its elements, attaches the
 * game components and connects the two, so the behaviour itself stays in those components. Button
 * and slider actions mostly hold an engine::Ref and test it when they run, so an action whose
 * target is gone does nothing. The settings screen is built last of the menus, and the main menu
 * reaches it through a shared holder that is filled afterwards.
 */
#include "game/scenes/MenuScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/Missions.h"
#include "game/locale/ClosePopUp.h"
#include "game/locale/Languages.h"
#include "game/locale/Select.h"
#include "game/locale/SettingsManager.h"
#include "game/scenes/MenuKit.h"
#include "game/ui/AnimatedWindow.h"
#include "game/ui/InterfaceColors.h"
#include "game/ui/MessageTemplates.h"
#include "game/world/CallScene.h"
#include "game/world/FirstTimePopup.h"
#include "game/world/MissionDisplayer.h"
#include "game/world/OpenURL.h"
#include "game/world/SplashScreen.h"

namespace orvanta {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::Text;
using namespace menu;

// The languages as their speakers write them, in the selector's order.
constexpr const char* kLanguageLabels[] = {"English", "Português", "Español",  "Русский", "Українська",       "中文",
                                           "日本語",  "Deutsch",   "Français", "हिन्दी",  "Indonesia", "ไทย"};
// OptionRow hands the button's index to Select::SetValue, so the labels must follow kLanguageNames
// position by position. The assert catches a missing or extra label but not two that are swapped;
// a new language has to go into the same place in both lists.
static_assert(std::size(kLanguageLabels) == kLanguageNames.size());

// Turns a freshly built control into the weak kind of handle that the settings component keeps.
template <class T>
engine::Ref<T> RefTo(T& t) { return engine::Ref<T>(&t); }

// A row of option buttons with a marker behind the chosen one; columns per row as given.
Select& OptionRow(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 position,
                  int setting, const std::vector<std::pair<std::string, std::string>>& options, int columns,
                  float width) {
    // The gaps lie between the cells only, so n columns lose n - 1 gaps. With a width of 520,
    // three columns give (520 - 16) / 3 = 168 per cell, and two give (520 - 8) / 2 = 256. columns
    // must be at least 1, as it is a divisor here and below.
    const float gap = 8.0f, height = 44.0f;
    const float cell = (width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    // Rounds up so that a part-filled last row still counts: 12 options in 3 columns give 14 / 3 =
    // 4 rows, and 2 options in 2 columns give 3 / 2 = 1. The row's height then drops the gap after
    // the last row, so 4 rows take 4 * 52 - 8 = 200.
    const int rows = (static_cast<int>(options.size()) + columns - 1) / columns;
    GameObject& row = Box(world, name, parent, {0.0f, 1.0f}, position,
                          {width, static_cast<float>(rows) * (height + gap) - gap}).gameObject();
    Select& select = row.AddComponent<Select>();
    // Which setting this row stands for, as one of the Select constants (kLanguage, kQuality,
    // kFrameRate, kReflections).
    select.graphics = setting;
    // Created before the buttons so that it is an earlier sibling and is drawn behind them. It is
    // 8 units larger than a cell in both directions, which leaves a rim of 4 showing around the
    // chosen button.
    GameObject& marker = Panel(world, "Marker", row.transform(), {0.0f, 1.0f}, {-4.0f, 4.0f},
                               {cell + 8.0f, height + 8.0f}, kAccent);
    // The marker and the options share a centre pivot, so giving the marker an option's position
    // lines the two up whatever their sizes.
    marker.GetComponent<engine::ui::RectTransform>()->setPivot({0.5f, 0.5f});
    select.Selector = marker.GetComponent<engine::ui::RectTransform>();
    const engine::Ref<Select> target(select);
    for (size_t i = 0; i < options.size(); ++i) {
        const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
        // The position is that of the cell's centre, measured from the row's top left corner, and
        // fits the centre pivot set below. In three columns of 168, option 4 falls in column 1 of
        // row 1, at x = 176 + 84 = 260 and y = -52 - 22 = -74.
        GameObject& button = KeyButton(world, name + "Option" + std::to_string(i), row.transform(), {0.0f, 1.0f},
                                       {static_cast<float>(c) * (cell + gap) + cell * 0.5f,
                                        -static_cast<float>(r) * (height + gap) - height * 0.5f},
                                       {cell, height}, kButton, options[i].first, options[i].second,
                                       [target, i] {
                                           // The value chosen is the option's place in the list,
                                           // so reordering the options of a row changes what each
                                           // button sets. For the reflections, Off is 0 and On is
                                           // 1.
                                           if (Select* s = target.get()) s->SetValue(static_cast<int>(i));
                                       },
                                       19);
        auto* rect = button.GetComponent<engine::ui::RectTransform>();
        rect->setPivot({0.5f, 0.5f});  // the marker is centred on the chosen option
        // Pushed in the same order as the indices given to SetValue, so Options[i] is the button
        // that chooses value i.
        select.Options.push_back(rect);
        // An empty key means that the text is to stay as given. Its label therefore gets a plain
        // name and tag in place of those of a text that is looked up by key.
        if (options[i].first.empty()) {
            // A name that is not translated (a language as its speakers write it).
            Text* label = button.GetComponentInChildren<Text>();
            label->gameObject().setName("Label");
            label->gameObject().setTag("Untagged");
        }
    }
    return select;
}

// A pop-up's dimmed backdrop over the whole screen, which keeps presses from what lies under it.
GameObject& Backdrop(engine::World& world, const std::string& name, GameObject& canvas) {
    // Anchored to all four corners of the canvas with no offsets, so it follows the canvas at any
    // size. The pop-up's panel goes inside it, so switching the backdrop off hides the whole
    // pop-up at once.
    GameObject& o = MakeElement(world, name, canvas.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {})
                        .gameObject();
    o.AddComponent<engine::ui::Image>().setColor(colors::kBackdrop);
    return o;
}

// Builds the settings screen and gives its controls to the SettingsManager that MenuServices made.
// Changes travel from a control to the component through the listeners, and the component reaches
// the controls through the fields assigned here. Returns the screen hidden.
GameObject& BuildSettingsScreen(engine::World& world, GameObject& canvas, SettingsManager& settings) {
    GameObject& screen = Backdrop(world, "SettingsScreen", canvas);
    GameObject& panel = Panel(world, "Panel", screen.transform(), {0.5f, 0.5f}, {}, {1180.0f, 720.0f}, colors::kPanel);
    panel.GetComponent<engine::ui::RectTransform>()->setPivot({0.5f, 0.5f});
    panel.AddComponent<AnimatedWindow>();
    engine::Transform& s = panel.transform();
    KeyLabel(world, "settings.title", s, {0.5f, 1.0f}, {0.0f, -14.0f}, {600.0f, 70.0f}, "Settings", 40, kInk, true);

    // Two columns of 520 in a panel of 1180: the left one runs from 40 to 560 and the right one
    // from 620 to 1140, which leaves a margin of 40 at both sides and 60 between them.
    const float left = 40.0f, right = 620.0f, labelWidth = 520.0f;
    KeyLabel(world, "settings.language", s, {0.0f, 1.0f}, {left, -96.0f}, {labelWidth, 34.0f}, "Language", 22, kMuted);
    std::vector<std::pair<std::string, std::string>> languages;
    for (const char* label : kLanguageLabels) languages.emplace_back("", label);
    // The four rows of languages are 200 high, so they reach from -138 down to -338, just above
    // the quality heading at -356. A thirteenth language would add a fifth row of 52 and run into
    // that heading, so everything below would have to move down.
    settings.LanguageSelector = OptionRow(world, "Language", s, {left, -138.0f}, Select::kLanguage, languages, 3, 520.0f);

    KeyLabel(world, "settings.quality", s, {0.0f, 1.0f}, {left, -356.0f}, {labelWidth, 34.0f}, "Graphics quality", 22,
             kMuted);
    settings.Quality = OptionRow(world, "Quality", s, {left, -398.0f}, Select::kQuality,
                                 {{"settings.quality.verylow", "Very low"}, {"settings.quality.low", "Low"},
                                  {"settings.quality.medium", "Medium"}, {"settings.quality.high", "High"},
                                  {"settings.quality.veryhigh", "Very high"}, {"settings.quality.ultra", "Ultra"}},
                                 3, 520.0f);

    KeyLabel(world, "settings.fps", s, {0.0f, 1.0f}, {left, -520.0f}, {labelWidth, 34.0f}, "Frame rate", 22, kMuted);
    settings.FramesPerSecond = OptionRow(world, "FrameRate", s, {left, -562.0f}, Select::kFrameRate,
                                         {{"settings.fps.30", "30 FPS"}, {"settings.fps.60", "60 FPS"}}, 2, 520.0f);

    // The right column: sound, interface size, reflections.
    const engine::Ref<SettingsManager> target(settings);
    KeyLabel(world, "settings.music", s, {0.0f, 1.0f}, {right, -96.0f}, {360.0f, 34.0f}, "Music", 22, kMuted);
    engine::ui::Toggle& music = MakeToggle(world, "MusicToggle", s, {0.0f, 1.0f}, {right, -138.0f});
    // The listeners capture a Ref to the component instead of the component itself, so a change
    // that arrives after it has gone is dropped.
    music.onValueChanged.AddListener([target](bool on) {
        if (SettingsManager* m = target.get()) m->SetMusicActive(on);
    });
    engine::ui::Slider& musicLevel = MakeSlider(world, "MusicSlider", s, {0.0f, 1.0f}, {right + 60.0f, -144.0f}, 440.0f, 0.0f, 1.0f);
    musicLevel.onValueChanged.AddListener([target](float v) {
        if (SettingsManager* m = target.get()) m->SetMusicLevel(v);
    });
    KeyLabel(world, "settings.soundeffects", s, {0.0f, 1.0f}, {right, -200.0f}, {360.0f, 34.0f}, "Sound effects", 22, kMuted);
    engine::ui::Toggle& effects = MakeToggle(world, "EffectsToggle", s, {0.0f, 1.0f}, {right, -242.0f});
    effects.onValueChanged.AddListener([target](bool on) {
        if (SettingsManager* m = target.get()) m->SetSFXActive(on);
    });
    engine::ui::Slider& effectsLevel = MakeSlider(world, "EffectsSlider", s, {0.0f, 1.0f}, {right + 60.0f, -248.0f}, 440.0f, 0.0f, 1.0f);
    effectsLevel.onValueChanged.AddListener([target](float v) {
        if (SettingsManager* m = target.get()) m->SetSFXLevel(v);
    });
    KeyLabel(world, "settings.interfacescale", s, {0.0f, 1.0f}, {right, -304.0f}, {360.0f, 34.0f}, "Interface size", 22, kMuted);
    // The slider works in tenths of the scale: both limits are multiplied by 10 and the values are
    // whole numbers, so one step is 0.1 and a scale of 1.0 sits at 10. The listener passes the
    // slider's value on as it is, still in tenths, and SetGUIScaleLevel has to be given that form.
    engine::ui::Slider& scale = MakeSlider(world, "ScaleSlider", s, {0.0f, 1.0f}, {right, -352.0f}, 410.0f,
                                           SettingsManager::kMinGUIScale * 10.0f, SettingsManager::kMaxGUIScale * 10.0f);
    scale.setWholeNumbers(true);
    scale.onValueChanged.AddListener([target](float v) {
        if (SettingsManager* m = target.get()) m->SetGUIScaleLevel(v);
    });
    // Stands to the right of the slider, which ends at 620 + 410 = 1030; the text fills 1050 to
    // 1140, the end of the column. It is left empty here and handed to the settings component
    // below.
    Text& scaleText = AddLabel(Box(world, "ScaleText", s, {0.0f, 1.0f}, {right + 430.0f, -346.0f}, {90.0f, 40.0f}).gameObject(),
                               22, kInk, engine::ui::TextAnchor::MiddleLeft, true);
    KeyLabel(world, "settings.reflections", s, {0.0f, 1.0f}, {right, -410.0f}, {360.0f, 34.0f}, "Reflections", 22, kMuted);
    settings.worldReflections = OptionRow(world, "Reflections", s, {right, -452.0f}, Select::kReflections,
                                          {{"settings.off", "Off"}, {"settings.on", "On"}}, 2, 520.0f);

    // Together with the four option rows assigned above, these are the controls the settings
    // component works on. A control added to the screen needs both its listener and a field set
    // here if the component is to read or show it.
    settings.MusicToggle = RefTo(music);
    settings.MusicVolumeSlider = RefTo(musicLevel);
    settings.SFXToggle = RefTo(effects);
    settings.SFXVolumeSlider = RefTo(effectsLevel);
    settings.GUIScaleSlider = RefTo(scale);
    settings.GUIScaleText = RefTo(scaleText);

    const engine::Ref<GameObject> self(&screen);
    // Apply comes before ReadSettings, so what is read back is the state after applying and not
    // the one before it.
    KeyButton(world, "ApplyButton", s, {1.0f, 0.0f}, {-40.0f, 32.0f}, {240.0f, 60.0f}, colors::kAccentBlue,
              "settings.apply", "Apply", [target] {
                  if (SettingsManager* m = target.get()) {
                      m->Apply();
                      m->ReadSettings();
                  }
              });
    // Back only hides the screen. It neither applies nor rereads anything, and the same objects
    // are shown again at the next opening.
    KeyButton(world, "BackButton", s, {0.0f, 0.0f}, {40.0f, 32.0f}, {240.0f, 60.0f}, kButton, "settings.back", "Back",
              [self] {
                  if (GameObject* o = self.get()) o->SetActive(false);
              });
    screen.SetActive(false);
    return screen;
}

// settingsScreen is a shared holder because the settings screen does not exist yet when this menu
// is built. The button copies the pointer to the holder, not the Ref inside, and so sees the
// screen that BuildMenuScene stores there later; a copy of the Ref would stay empty.
void BuildMainMenu(engine::World& world, GameObject& canvas, CallScene& callScene,
                   const std::shared_ptr<engine::Ref<GameObject>>& settingsScreen) {
    GameObject& panel = Panel(world, "MainMenu", canvas.transform(), {0.0f, 1.0f}, {48.0f, -48.0f}, {440.0f, 420.0f},
                              kGlass);
    engine::Transform& p = panel.transform();
    Text& title = AddLabel(Box(world, "Title", p, {0.5f, 1.0f}, {0.0f, -14.0f}, {400.0f, 100.0f}).gameObject(), 60, kInk,
                           engine::ui::TextAnchor::MiddleCenter, true);
    // Set as plain text and not through KeyLabel, so the game's name is the same in every
    // language.
    title.setText("ORVANTA");
    KeyLabel(world, "menu.tagline", p, {0.5f, 1.0f}, {0.0f, -104.0f}, {390.0f, 34.0f},
             "Build rockets. Fly them. Explore.", 20, kMuted);
    const engine::Ref<CallScene> flow(callScene);
    KeyButton(world, "PlayButton", p, {0.5f, 1.0f}, {0.0f, -162.0f}, {380.0f, 68.0f}, kAccent, "menu.play", "Play",
              [flow] {
                  if (CallScene* c = flow.get()) c->LoadScene("Planner");
              }, 30);
    KeyButton(world, "SettingsButton", p, {0.5f, 1.0f}, {0.0f, -250.0f}, {380.0f, 60.0f}, kButton, "menu.settings",
              "Settings", [settingsScreen] {
                  // While the holder is still empty, get() gives null and the press does nothing.
                  if (GameObject* screen = settingsScreen->get()) screen->SetActive(true);
              });
    KeyButton(world, "QuitButton", p, {0.5f, 1.0f}, {0.0f, -330.0f}, {380.0f, 60.0f}, kButton, "menu.quit", "Quit",
              [&world] { world.Quit(); });
}

void BuildMissionPanel(engine::World& world, GameObject& canvas) {
    GameObject& panel = Panel(world, "MissionPanel", canvas.transform(), {1.0f, 0.0f}, {-48.0f, 48.0f},
                              {520.0f, 250.0f}, kGlass);
    engine::Transform& p = panel.transform();
    KeyLabel(world, "menu.currentmission", p, {0.0f, 1.0f}, {28.0f, -18.0f}, {464.0f, 30.0f}, "Current mission", 20,
             kAccent, true);
    Text& name = AddLabel(Box(world, "MissionName", p, {0.0f, 1.0f}, {28.0f, -52.0f}, {464.0f, 44.0f}).gameObject(), 30,
                          kInk, engine::ui::TextAnchor::MiddleLeft, true);
    Text& description = AddLabel(Box(world, "MissionDescription", p, {0.0f, 1.0f}, {28.0f, -100.0f}, {464.0f, 70.0f})
                                     .gameObject(),
                                 19, kMuted, engine::ui::TextAnchor::UpperLeft, false);
    // Lets a long description break into lines within the 464 units of its box instead of running
    // out of the panel.
    description.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    MissionDisplayer& displayer = panel.AddComponent<MissionDisplayer>();
    panel.AddComponent<OpenURL>();
    displayer.NameText = &name;
    displayer.DescriptionText = &description;
    // One entry is added for each mission, in the order of GameMissions(), even where a mission's
    // link is empty. That keeps the two lists in step, so an index into one is valid for the
    // other.
    for (const MissionData& mission : GameMissions().missions) displayer.TutorialsURLs.push_back(mission.tutorial);
    const engine::Ref<MissionDisplayer> target(displayer);
    displayer.TutorialButton = &KeyButton(world, "TutorialButton", p, {0.0f, 0.0f}, {28.0f, 22.0f}, {300.0f, 50.0f},
                                          kButton, "menu.tutorial", "Watch the tutorial", [target] {
                                              if (MissionDisplayer* d = target.get()) d->LoadURL();
                                          }, 20);
}

// The two pop-ups of the very first run: the welcome, then the choice of graphics quality.
GameObject& BuildFirstRunPopups(engine::World& world, GameObject& canvas) {
    // The outer object has no picture of its own and carries the components, while the visible
    // part is its child PSC. The child can thus be switched on and off while the object with the
    // components stays active.
    GameObject& quality = MakeElement(world, "QualityPopup", canvas.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                      {0.5f, 0.5f}, {}, {}).gameObject();
    quality.AddComponent<FirstTimePopup>();
    GameObject& psc = Backdrop(world, "PSC", quality);
    GameObject& qualityPanel = Panel(world, "Panel", psc.transform(), {0.5f, 0.5f}, {}, {700.0f, 360.0f}, colors::kPanel);
    qualityPanel.AddComponent<AnimatedWindow>();
    engine::Transform& q = qualityPanel.transform();
    KeyLabel(world, "menu.quality.title", q, {0.5f, 1.0f}, {0.0f, -20.0f}, {640.0f, 50.0f},
             "Choose the graphics quality", 30, kInk, true);
    KeyLabel(world, "menu.quality.text", q, {0.5f, 1.0f}, {0.0f, -80.0f}, {620.0f, 90.0f},
             "Lower quality runs more smoothly on older devices.", 20, kMuted);
    engine::ui::Slider& slider = MakeSlider(world, "QualitySlider", q, {0.5f, 1.0f}, {0.0f, -200.0f}, 520.0f, 0.0f, 1.0f);
    // Sets the starting position without raising a change event, as nobody has moved the slider
    // yet.
    slider.SetValueWithoutNotify(0.6f);
    ClosePopUp& popup = quality.AddComponent<ClosePopUp>();
    popup.PSC = &psc;
    popup.QualitySlider = &slider;
    const engine::Ref<ClosePopUp> target(popup);
    // The choice is taken first and the pop-up closed after it. The object switched off is the
    // outer one that carries ClosePopUp, so the backdrop and the panel go with it.
    KeyButton(world, "QualityOkButton", q, {0.5f, 0.0f}, {0.0f, 28.0f}, {240.0f, 60.0f}, colors::kAccentBlue,
              "menu.quality.ok", "OK", [target] {
                  if (ClosePopUp* c = target.get()) {
                      c->SetQuality();
                      c->gameObject().SetActive(false);
                  }
              });

    GameObject& welcome = Backdrop(world, "WelcomePopup", canvas);
    GameObject& box = Panel(world, "Panel", welcome.transform(), {0.5f, 0.5f}, {}, {760.0f, 400.0f}, colors::kPanel);
    box.AddComponent<AnimatedWindow>();
    engine::Transform& w = box.transform();
    KeyLabel(world, "menu.welcome.title", w, {0.5f, 1.0f}, {0.0f, -22.0f}, {700.0f, 56.0f}, "Welcome to Orvanta!", 36,
             kInk, true);
    Text& text = KeyLabel(world, "menu.welcome.text", w, {0.5f, 1.0f}, {0.0f, -96.0f}, {680.0f, 170.0f},
                          "Build rockets from parts, launch them and fly to orbit.", 22, kMuted);
    text.setAlignment(engine::ui::TextAnchor::UpperCenter);
    const engine::Ref<GameObject> self(&welcome);
    // Leads from the first pop-up to the second: the welcome hides itself, then ClosePopUp brings
    // up the quality choice. This is why the quality pop-up is built first, since its component
    // has to exist before this action can capture it.
    KeyButton(world, "WelcomeStartButton", w, {0.5f, 0.0f}, {0.0f, 30.0f}, {300.0f, 64.0f}, kAccent,
              "menu.welcome.start", "Let's go!", [self, target] {
                  if (GameObject* o = self.get()) o->SetActive(false);
                  if (ClosePopUp* c = target.get()) c->EnablePSC();
              }, 26);
    // Starts hidden; the caller passes it to MenuServices, which is where the first run is dealt
    // with.
    welcome.SetActive(false);
    return welcome;
}

// The picture's alpha is 1, so while the splash is up it hides all that lies below it in the
// canvas.
void BuildSplash(engine::World& world, GameObject& canvas) {
    GameObject& splash = MakeElement(world, "Splash", canvas.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {})
                             .gameObject();
    splash.AddComponent<engine::ui::Image>().setColor(engine::Color(0.02f, 0.03f, 0.07f, 1.0f));
    Text& title = AddLabel(Box(world, "Title", splash.transform(), {0.5f, 0.5f}, {0.0f, 30.0f}, {1000.0f, 170.0f})
                               .gameObject(),
                           110, kInk, engine::ui::TextAnchor::MiddleCenter, true);
    title.setText("ORVANTA");
    KeyLabel(world, "menu.tagline", splash.transform(), {0.5f, 0.5f}, {0.0f, -70.0f}, {900.0f, 40.0f},
             "Build rockets. Fly them. Explore.", 26, kAccent);
    splash.AddComponent<SplashScreen>();
}

}  // namespace

void BuildMenuScene(engine::World& world, const std::function<void(engine::World&)>& stage) {
    GameObject& canvas = MenuCanvas(world);
    // Built hidden before the services, so the folders' first-run test can show it.
    GameObject& welcome = BuildFirstRunPopups(world, canvas);
    // Needed before the menus, because the main menu captures the CallScene and the settings
    // screen fills the SettingsManager that are returned here.
    const MenuServicesParts services = MenuServices(world, canvas, &welcome);
    CallScene& callScene = services.callScene;
    stage(world);
    // Starts out empty and is shared with the main menu's settings button; it is filled once the
    // settings screen has been built.
    const auto settingsScreen = std::make_shared<engine::Ref<GameObject>>();
    BuildMainMenu(world, canvas, callScene, settingsScreen);
    BuildMissionPanel(world, canvas);
    // The pop-ups over the menus, the splash over everything but the loading screen.
    welcome.transform().SetAsLastSibling();
    world.Find("QualityPopup")->transform().SetAsLastSibling();
    FinishMenuScene(world, canvas, callScene);
    *settingsScreen = &BuildSettingsScreen(world, canvas, services.settings);
    // The settings screen was just created as the newest sibling and so lies over everything. Each
    // layer found here is moved above it in turn, which makes the list run from bottom to top,
    // with the welcome over the quality choice. A layer that is not found is skipped.
    for (const char* layer : {"FadeTexts", "GameWindows", "QualityPopup", "WelcomePopup"})
        if (GameObject* o = world.Find(layer)) o->transform().SetAsLastSibling();
    // Built after the reordering, so it lands over the pop-ups without being moved. The loading
    // screen is then lifted once more, as everything created since FinishMenuScene would otherwise
    // cover it.
    BuildSplash(world, canvas);
    if (GameObject* loading = world.Find("LoadingScreen")) loading->transform().SetAsLastSibling();
}

}  // namespace orvanta
