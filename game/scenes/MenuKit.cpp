/*
 * Builds the common parts of a menu scene and the small widgets its pages are made of. A scene
 * starts with MenuCanvas, hands that object to MenuServices, which wires CallScene and
 * SettingsManager to it, and passes the same canvas and CallScene to FinishMenuScene for the
 * loading screen and music. The widget functions are independent of that order: they place a box
 * through Box or MakeElement, dress it with a panel, label or control, and return a reference so
 * the caller can go on adjusting it. Translated texts carry their key as the object's name and the
 * tag "TranslatableText".
 */
#include "game/scenes/MenuKit.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/locale/GameAudio.h"
#include "game/locale/SettingsManager.h"
#include "game/scenes/SceneServices.h"
#include "game/ui/FlightReportTemplate.h"
#include "game/ui/GamePictures.h"
#include "game/ui/MessageTemplates.h"
#include "game/ui/ScreenFitting.h"
#include "game/world/CallLaunch.h"
#include "game/world/CallScene.h"

namespace orvanta::menu {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// Each call makes a new "UI" object and a new event system, so a scene calls it once. The scaler
// and SafeAreaAdjuster added here are the ones MenuServices later looks up on the canvas.
GameObject& MenuCanvas(engine::World& world) {
    GameObject& ui = world.CreateGameObject("UI");
    ui.AddComponent<engine::ui::Canvas>();
    ui.AddComponent<engine::ui::CanvasScaler>().setUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ConstantPixelSize);
    ui.AddComponent<SafeAreaAdjuster>();
    auto& click = ui.AddComponent<engine::AudioSource>();
    // Without this the click would sound as soon as the scene opens.
    click.playOnAwake = false;
    click.setClip(TheGameSounds().click);
    // The click goes through the same effects mixer that MenuServices gives to SettingsManager.
    // The mixer is dereferenced here, so the sounds must be loaded before a canvas is built.
    click.outputAudioMixerGroup = TheGameSounds().effects->master();
    world.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    return ui;
}

// Fills the report windows and the four loss pictures, and leaves CallScene's other slots alone:
// LoadArt is set by MenuServices, the loading screen's parts by FinishMenuScene.
void UseFlightReportTemplates(CallScene& callScene) {
    callScene.MissionReviewWindow = MakeMissionReviewTemplate();
    callScene.UnmadeConnectionsWindow = MakeUnmadeConnectionsTemplate();
    callScene.Boom = LossPictureSprite(LossPicture::Boom);
    callScene.Splash = LossPictureSprite(LossPicture::Splash);
    callScene.Overheat = LossPictureSprite(LossPicture::Overheat);
    callScene.Void = LossPictureSprite(LossPicture::Void);
}

// The canvas should come from MenuCanvas: on one without a scaler or SafeAreaAdjuster the lookups
// below find nothing, and the safe area callbacks then do nothing.
MenuServicesParts MenuServices(engine::World& world, GameObject& canvas, GameObject* welcome) {
    CallScene& callScene = BuildSceneServices(world, canvas, welcome);
    UseFlightReportTemplates(callScene);
    callScene.LoadArt = LoadingArtSprites();
    GameObject& settingsObject = world.CreateGameObject("SettingsManager");
    SettingsManager& settings = settingsObject.AddComponent<SettingsManager>();
    settings.SoundEffectsMixer = TheGameSounds().effects;
    settings.canvasScaler = canvas.GetComponent<engine::ui::CanvasScaler>();
    // The callbacks are stored in the settings and may run after the canvas is gone, so they
    // capture a Ref and test it at each call instead of keeping a plain pointer.
    const engine::Ref<SafeAreaAdjuster> safeArea(canvas.GetComponent<SafeAreaAdjuster>());
    settings.resetSafeArea = [safeArea] {
        if (SafeAreaAdjuster* sa = safeArea.get()) sa->SetPositionsNull();
    };
    settings.placeSafeArea = [safeArea] {
        if (SafeAreaAdjuster* sa = safeArea.get()) sa->SetSafeAreaPositions();
    };
    return {callScene, settings};
}

// Takes the CallScene that MenuServices returned and fills the three loading slots left open
// there.
void FinishMenuScene(engine::World& world, GameObject& canvas, CallScene& callScene) {
    const LoadingScreen loading = MakeLoadingScreen(canvas);
    callScene.loadingScreen = loading.screen;
    callScene.loadingPicture = loading.picture;
    callScene.loadingBar = loading.bar;

    GameObject& music = world.CreateGameObject("Music");
    auto& source = music.AddComponent<engine::AudioSource>();
    // AudioController on the same object decides when the song starts, so the source must not
    // start by itself.
    source.playOnAwake = false;
    auto& player = music.AddComponent<AudioController>();
    player.Song = TheGameSounds().music;
    player.TimeToStart = 2.0f;     // the menus are short visits: music soon
    player.TimeBetweenSongs = 20.0f;
}


RectTransform& Box(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchor,
                   Vector2 position, Vector2 size) {
    // One point serves as both anchors and as the pivot, so the position is the gap between
    // matching points of box and parent. Anchor {1, 1} with position {-8, -6} puts the box's upper
    // right corner 8 left of and 6 below the parent's. Setting another pivot afterwards moves the
    // box.
    return MakeElement(world, name, parent, anchor, anchor, anchor, position, size);
}

GameObject& Panel(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchor,
                  Vector2 position, Vector2 size, const Color& color) {
    GameObject& o = Box(world, name, parent, anchor, position, size).gameObject();
    AddRoundedPanel(o, color, true);
    return o;
}

Text& KeyLabel(engine::World& world, const std::string& key, engine::Transform& parent, Vector2 anchor,
               Vector2 position, Vector2 size, const std::string& fallback, int fontSize, const Color& color, bool bold) {
    GameObject& o = Box(world, key, parent, anchor, position, size).gameObject();
    // The text leans towards the side it is anchored to: anchor.x 0 gives left, 0.5 centre, 1
    // right. Exactly 0.25 and 0.75 still count as centre.
    Text& t = AddLabel(o, fontSize, color,
                       anchor.x < 0.25f ? engine::ui::TextAnchor::MiddleLeft
                       : anchor.x > 0.75f ? engine::ui::TextAnchor::MiddleRight
                                          : engine::ui::TextAnchor::MiddleCenter,
                       bold);
    t.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    t.setText(fallback);
    o.setTag("TranslatableText");
    return t;
}

GameObject& KeyButton(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchor,
                      Vector2 position, Vector2 size, const Color& color, const std::string& key,
                      const std::string& fallback, std::function<void()> onClick, int fontSize) {
    Text& label = AddButton(world, name, parent, anchor, position, size, color, fontSize, fallback, std::move(onClick));
    // The name parameter stays on the button, while the key goes on its label, since the label is
    // what gets translated.
    label.gameObject().setName(key);
    label.gameObject().setTag("TranslatableText");
    // AddButton hands back the label, so the button is reached as its parent. This relies on the
    // label sitting directly under the button.
    return label.transform().parent()->gameObject();
}

// The range is set here but not the value, which is left to the caller.
engine::ui::Slider& MakeSlider(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchor,
                               Vector2 position, float width, float min, float max) {
    GameObject& o = Box(world, name, parent, anchor, position, {width, 28.0f}).gameObject();
    auto& slider = o.AddComponent<engine::ui::Slider>();
    AddRoundedPanel(MakeElement(world, "Background", o.transform(), {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {},
                                {0.0f, 10.0f}).gameObject(),
                    kWell, true);
    RectTransform& fillArea = MakeElement(world, "Fill Area", o.transform(), {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f},
                                          {}, {0.0f, 10.0f});
    Image& fill = AddRoundedPanel(MakeElement(world, "Fill", fillArea.transform(), {0.0f, 0.0f}, {0.0f, 1.0f},
                                              {0.0f, 0.5f}, {}, {}).gameObject(),
                                  kAccent, false);
    // The handle's area is 28 narrower than the slider, 14 at each end, which is half the handle's
    // width. With width 200 its centre runs from 14 to 186, so the handle never sticks out past
    // the ends.
    RectTransform& handleArea = MakeElement(world, "Handle Slide Area", o.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                            {0.5f, 0.5f}, {}, {-28.0f, 0.0f});
    Image& handle = AddRoundedPanel(MakeElement(world, "Handle", handleArea.transform(), {0.0f, 0.0f}, {0.0f, 1.0f},
                                                {0.5f, 0.5f}, {}, {28.0f, 0.0f}).gameObject(),
                                    kInk, true);
    slider.setFillRect(&fill.rectTransform());
    slider.setHandleRect(&handle.rectTransform());
    slider.setTargetGraphic(&handle);
    slider.setMinValue(min);
    slider.setMaxValue(max);
    return slider;
}

// The state and any listener are left to the caller. The 24 point check mark is centred in the 40
// point box, leaving 8 on each side.
engine::ui::Toggle& MakeToggle(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchor,
                               Vector2 position) {
    GameObject& o = Box(world, name, parent, anchor, position, {40.0f, 40.0f}).gameObject();
    auto& toggle = o.AddComponent<engine::ui::Toggle>();
    Image& box = AddRoundedPanel(o, kWell, true);
    toggle.setTargetGraphic(&box);
    Image& check = AddRoundedPanel(MakeElement(world, "Checkmark", o.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                               {0.5f, 0.5f}, {}, {24.0f, 24.0f}).gameObject(),
                                   kAccent, false);
    toggle.setGraphic(&check);
    return toggle;
}

}  // namespace orvanta::menu
