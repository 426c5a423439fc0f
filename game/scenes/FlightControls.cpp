/*
 * Builds the flight screen's controls and guides in code and wires them to the vehicle's
 * controller. AddFlightControls adds the RocketController first; the helpers then create the
 * elements, bind clicks to methods and store created objects in the controller's public fields.
 * Input flows from a button or the stick to the controller, RocketGiro or the warp driver, while
 * the controller reaches the widgets through those fields. Click callbacks hold engine::Ref
 * handles and check them when called. The order in which children are created matters, since some
 * are found by child index and labels must lie over faces.
 */
#include "game/scenes/FlightControls.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/control/ActivatePart.h"
#include "game/control/RocketController.h"
#include "game/flight/RocketManagement.h"
#include "game/locale/GameAudio.h"
#include "game/scenes/MenuKit.h"
#include "game/ui/DropNotDown.h"
#include "game/ui/MessageTemplates.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// The five opaque colours serve twice, as button or slider colours and as the guide materials made
// in AddPointingGuides, so a change here alters both. kPanel and kUnlit let some of the scene
// through.
const Color kPanel{0.05f, 0.08f, 0.15f, 0.78f};
const Color kUnlit{0.17f, 0.23f, 0.36f, 0.92f};
const Color kBlue{0.20f, 0.45f, 0.95f, 1.0f};
const Color kRed{0.88f, 0.20f, 0.22f, 1.0f};
const Color kGreen{0.20f, 0.70f, 0.35f, 1.0f};
const Color kOrange{0.98f, 0.55f, 0.16f, 1.0f};
const Color kCyan{0.15f, 0.80f, 0.90f, 1.0f};  // the planned burn

// A text that fills its parent, translated by its name when `key` is set.
Text& FillLabel(engine::World& world, GameObject& parent, const std::string& name, int size, TextAnchor alignment,
                Vector2 inset = {-12.0f, -4.0f}) {
    // Anchored to the whole parent, so the size is a difference from the parent's: the default
    // inset leaves a label of 144 x 48 on a 156 x 52 button. An empty inset fills the parent
    // exactly.
    RectTransform& r = MakeElement(world, name, parent.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, inset);
    Text& t = AddLabel(r.gameObject(), size, menu::kInk, alignment, true);
    t.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    return t;
}

// The key becomes the object's name and the tag marks the text for translation, so renaming the
// object cuts it off from its translation. The fallback is what shows until a translation replaces
// it.
Text& KeyText(engine::World& world, GameObject& parent, const std::string& key, const std::string& fallback, int size) {
    Text& t = FillLabel(world, parent, key, size, TextAnchor::MiddleCenter);
    t.setText(fallback);
    t.gameObject().setTag("TranslatableText");
    return t;
}

// A button placed by one anchor (also its pivot) whose children come first, then its label.
GameObject& ControlButton(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchor,
                          Vector2 position, Vector2 size, const Color& color, std::function<void()> onClick) {
    RectTransform& r = MakeElement(world, name, parent, anchor, anchor, anchor, position, size);
    AddRoundedPanel(r.gameObject(), color);
    // Without a handler no Button is added. HoldButton relies on this and puts its own press and
    // release component on the object.
    if (onClick) r.gameObject().AddComponent<engine::ui::Button>().onClick.AddListener(std::move(onClick));
    return r.gameObject();
}

// The lit state of a button: a coloured face over the whole button, under its label.
GameObject& Face(engine::World& world, GameObject& button, const std::string& name, const Color& color) {
    // Create faces before the button's label: later siblings are drawn on top, and the label has
    // to stay readable over the colour.
    RectTransform& r = MakeElement(world, name, button.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {});
    AddRoundedPanel(r.gameObject(), color, false);
    return r.gameObject();
}

// Wraps a method without arguments as a click handler. The handler keeps a Ref and not a bare
// pointer, so a click after the target is gone does nothing. Methods that take an argument need a
// lambda of their own, as PointRocket does below.
template <class C>
std::function<void()> Call(engine::Ref<C> target, void (C::*method)()) {
    return [target, method] {
        if (C* c = target.get()) (c->*method)();
    };
}

// A button that holds a value while pressed (yaw, roll, translation).
template <class Holder>
Holder& HoldButton(engine::World& world, const std::string& name, engine::Transform& parent, Vector2 anchor,
                   Vector2 position, const std::string& key, const std::string& fallback) {
    // No click handler is passed, because the Holder component reacts to press and release itself.
    // It is returned so that the caller can set its direction, which this function does not know.
    GameObject& b = ControlButton(world, name, parent, anchor, position, {124.0f, 52.0f}, kUnlit, nullptr);
    KeyText(world, b, key, fallback, 15);
    return b.AddComponent<Holder>();
}

// The yaw buttons set RocketGiro's yaw while held.
class YawButton : public engine::Component,
                  public engine::ui::IPointerDownHandler,
                  public engine::ui::IPointerUpHandler {
public:
    // 1 turns left and -1 right, as set in AddStick; the default 0 is the same as a released
    // button. Both buttons write one value through RocketGiro, so the latest press counts and a
    // release puts it back to 0.
    int yaw = 0;
    void OnPointerDown(const engine::ui::PointerEventData&) override { RocketGiro::SetYaw(yaw); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { RocketGiro::SetYaw(0); }
};

// The group is stacked from its bottom: switch row from 6 to 72, percentage from 76 to 104, slider
// from 108 to 294, title from 298 to 338, within a height of 344. Changing one height means moving
// what stands above it. The group starts at x 184, 12 to the right of the stage button, which ends
// at 24 + 148 = 172.
void AddThrottle(engine::World& world, GameObject& canvas, RocketController& rc) {
    GameObject& group = menu::Panel(world, "ThrottleGroup", canvas.transform(), {0.0f, 0.0f}, {184.0f, 24.0f},
                                    {112.0f, 344.0f}, kPanel);
    rc.ThrottleUI = &group;
    GameObject& title = MakeElement(world, "ThrottleTitle", group.transform(), {0.0f, 1.0f}, {1.0f, 1.0f},
                                    {0.5f, 1.0f}, {0.0f, -6.0f}, {0.0f, 40.0f}).gameObject();
    KeyText(world, title, "flight.throttle", "Throttle", 15);

    // The slider runs from the bottom (0) to the top (100).
    GameObject& track = MakeElement(world, "Throttle", group.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                                    {0.0f, 108.0f}, {36.0f, 186.0f}).gameObject();
    auto& slider = track.AddComponent<engine::ui::Slider>();
    AddRoundedPanel(MakeElement(world, "Background", track.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {},
                                {}).gameObject(), menu::kWell, true);
    // Four units smaller than the track on each side, so a rim of the background stays visible
    // around the fill.
    RectTransform& fillArea = MakeElement(world, "Fill Area", track.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                          {0.5f, 0.5f}, {}, {-8.0f, -8.0f});
    engine::ui::Image& fill = AddRoundedPanel(MakeElement(world, "Fill", fillArea.transform(), {0.0f, 0.0f},
                                                          {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {}).gameObject(), kOrange, false);
    // Shorter than the track by 20, the handle's height: the handle's centre travels 166 of the
    // 186 units, so it does not stick out at 0 or at 100.
    RectTransform& handleArea = MakeElement(world, "Handle Slide Area", track.transform(), {0.0f, 0.0f},
                                            {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {0.0f, -20.0f});
    engine::ui::Image& handle = AddRoundedPanel(MakeElement(world, "Handle", handleArea.transform(), {0.0f, 0.0f},
                                                            {1.0f, 0.0f}, {0.5f, 0.5f}, {}, {16.0f, 20.0f}).gameObject(),
                                                menu::kInk, true);
    slider.setDirection(engine::ui::Slider::Direction::BottomToTop);
    slider.setFillRect(&fill.rectTransform());
    slider.setHandleRect(&handle.rectTransform());
    slider.setTargetGraphic(&handle);
    slider.setMinValue(0.0f);
    slider.setMaxValue(100.0f);
    // The slider's value is thus a whole percentage and not a fraction of 1; code that reads
    // rc.Throttle has to divide by 100 to get a share.
    slider.setWholeNumbers(true);
    rc.Throttle = &slider;

    // The percentage under the slider.
    GameObject& readout = MakeElement(world, "ThrottlePercent", group.transform(), {0.0f, 0.0f}, {1.0f, 0.0f},
                                      {0.5f, 0.0f}, {0.0f, 76.0f}, {0.0f, 28.0f}).gameObject();
    // The label gets no text here; the figure is written through rc.ThrottleText.
    rc.ThrottleText = &AddLabel(readout, 18, menu::kInk, TextAnchor::MiddleCenter, true);

    // The master switch, with the engines' word under its box.
    GameObject& row = MakeElement(world, "ThrottleSwitch", group.transform(), {0.0f, 0.0f}, {1.0f, 0.0f},
                                  {0.5f, 0.0f}, {0.0f, 6.0f}, {-4.0f, 66.0f}).gameObject();
    engine::ui::Toggle& toggle = menu::MakeToggle(world, "ThrottleOnOff", row.transform(), {0.5f, 1.0f}, {0.0f, 0.0f});
    // ThrottleOn is static, so it may already be set when this screen is built. The toggle takes
    // that state over silently, without calling change listeners as though the player had pressed
    // it.
    toggle.SetIsOnWithoutNotify(RocketController::ThrottleOn);
    GameObject& word = MakeElement(world, "SwitchWord", row.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                   {0.0f, 0.0f}, {0.0f, 24.0f}).gameObject();
    Text& wordText = AddLabel(word, 14, menu::kInk, TextAnchor::MiddleCenter, true);
    wordText.setText("Engines");
    // The text sits on the word's own object and not on a child made by KeyText, so the name and
    // the tag for translation are put on by hand.
    word.setName("flight.engines");
    word.setTag("TranslatableText");
    rc.ThrottleOnOff = &toggle;
}

void AddStageButton(engine::World& world, GameObject& canvas, RocketController& rc) {
    engine::Ref<RocketController> ref = &rc;
    GameObject& stage = ControlButton(world, "StageButton", canvas.transform(), {0.0f, 0.0f}, {24.0f, 24.0f},
                                      {148.0f, 128.0f}, kOrange, Call(ref, &RocketController::StageRocket));
    // Child 0 the icon of the next stage's part, child 1 how many fire together, then the word.
    auto& icon = MakeElement(world, "StageIcon", stage.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                             {10.0f, 8.0f}, {64.0f, 64.0f}).gameObject().AddComponent<engine::ui::Image>();
    // An icon of other proportions is fitted into the 64 x 64 box undistorted. With the raycast
    // target off, presses on the icon reach the button beneath it.
    icon.setPreserveAspect(true);
    icon.setRaycastTarget(false);
    // The width is the button's minus 84: 148 - 84 = 64, from x 78 to 142, right beside the icon,
    // which spans 10 to 74.
    GameObject& count = MakeElement(world, "StageCount", stage.transform(), {0.0f, 0.5f}, {1.0f, 0.5f},
                                    {0.0f, 0.5f}, {78.0f, 8.0f}, {-84.0f, 64.0f}).gameObject();
    // The text component is on the child itself, so taking child 1 gives the label directly;
    // FillLabel would put it one level deeper.
    AddLabel(count, 28, menu::kInk, TextAnchor::MiddleCenter, true);
    GameObject& word = MakeElement(world, "StageWord", stage.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                   {0.0f, 4.0f}, {-8.0f, 34.0f}).gameObject();
    KeyText(world, word, "flight.stage", "Stage", 18);
    rc.StageUI = &stage;
}

void AddStick(engine::World& world, GameObject& canvas, RocketController& rc) {
    engine::Ref<RocketController> ref = &rc;
    GameObject& joystick = MakeElement(world, "Joystick", canvas.transform(), {1.0f, 0.0f}, {1.0f, 0.0f},
                                       {1.0f, 0.0f}, {-32.0f, 100.0f}, {256.0f, 256.0f}).gameObject();
    engine::ui::Image& ring = joystick.AddComponent<engine::ui::Image>();
    // 126 is just under half of the side of 256, so the sliced rounded square comes out almost as
    // a circle. The knob does the same with 46 for a half side of 48.
    ring.setSprite(RoundedPanelSprite(126));
    ring.setType(engine::ui::Image::Type::Sliced);
    ring.setColor(Color(0.05f, 0.08f, 0.15f, 0.6f));
    // Centred in the ring, so its local position is its offset from the centre.
    RectTransform& handle = MakeElement(world, "Handle", joystick.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.5f, 0.5f}, {}, {96.0f, 96.0f});
    engine::ui::Image& knob = handle.gameObject().AddComponent<engine::ui::Image>();
    knob.setSprite(RoundedPanelSprite(46));
    knob.setType(engine::ui::Image::Type::Sliced);
    knob.setColor(Color(0.93f, 0.95f, 1.0f, 0.85f));
    // HandleInput sits on the joystick object, so the knob in front of the ring must not catch the
    // presses meant for it.
    knob.setRaycastTarget(false);
    auto& input = joystick.AddComponent<HandleInput>();
    input.HandleTransform = &handle.transform();
    rc.RocketJoystick = &input;

    // Yaw under the stick, roll to its left, docking translation further left.
    GameObject& yaw = MakeElement(world, "YawButtons", canvas.transform(), {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f},
                                  {-32.0f, 32.0f}, {256.0f, 52.0f}).gameObject();
    // Each button is anchored to its own end of the row; two widths of 124 in 256 leave a gap of 8
    // between them.
    HoldButton<YawButton>(world, "YawLeft", yaw.transform(), {0.0f, 0.5f}, {}, "flight.yawleft", "Yaw left").yaw = 1;
    HoldButton<YawButton>(world, "YawRight", yaw.transform(), {1.0f, 0.5f}, {}, "flight.yawright", "Yaw right").yaw = -1;
    rc.YawButtons = &yaw;
    // Counted from the right edge of the screen, the ring covers 32 to 288, the roll buttons 304
    // to 428 and the move buttons 436 to 560. Their lower edges at 32 and 92 keep buttons of
    // height 52 apart by 8.
    auto& rollLeft = HoldButton<RotateButton>(world, "RotateLeft", canvas.transform(), {1.0f, 0.0f}, {-304.0f, 92.0f},
                                              "flight.rollleft", "Roll left");
    // A choice and not a sign: 1 is left and 0 is right, where the yaw buttons use 1 and -1.
    rollLeft.rotationDirection = 1;
    auto& rollRight = HoldButton<RotateButton>(world, "RotateRight", canvas.transform(), {1.0f, 0.0f},
                                               {-304.0f, 32.0f}, "flight.rollright", "Roll right");
    rollRight.rotationDirection = 0;
    rc.RotateLeft = &rollLeft.gameObject();
    rc.RotateRight = &rollRight.gameObject();
    auto& up = HoldButton<MoveButton>(world, "MoveUp", canvas.transform(), {1.0f, 0.0f}, {-436.0f, 92.0f},
                                      "flight.forward", "Forward");
    // 0 is forward and 1 is backward. The move buttons are also given the controller, while the
    // yaw and roll buttons get no reference to it here.
    up.md = 0;
    up.rc = ref;
    auto& down = HoldButton<MoveButton>(world, "MoveDown", canvas.transform(), {1.0f, 0.0f}, {-436.0f, 32.0f},
                                        "flight.backward", "Backward");
    down.md = 1;
    down.rc = ref;
    rc.MoveUpButton = &up.gameObject();
    rc.MoveDownButton = &down.gameObject();
}

void AddPointing(engine::World& world, GameObject& canvas, RocketController& rc) {
    engine::Ref<RocketController> ref = &rc;
    GameObject& row = MakeElement(world, "Pointing", canvas.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                  {0.0f, -16.0f}, {648.0f, 52.0f}).gameObject();
    // Slots are 164 apart, a width of 156 plus a gap of 8, so buttons at 0, 164, 328 and 492 fill
    // the row's 648. Slot 328 is left to the planar button, which is built separately because it
    // has two faces. The lit face starts hidden and is child 0, since the labels are added further
    // down.
    auto button = [&](const std::string& name, float x, const Color& lit, std::function<void()> onClick) -> GameObject& {
        GameObject& b = ControlButton(world, name, row.transform(), {0.0f, 0.5f}, {x, 0.0f}, {156.0f, 52.0f}, kUnlit,
                                      std::move(onClick));
        Face(world, b, "Lit", lit).SetActive(false);
        return b;
    };
    // PointRocket takes the direction as an argument, 1 for prograde and 0 for retrograde, so Call
    // cannot bind it.
    GameObject& prograde = button("ProgradeButton", 0.0f, kBlue, [ref] {
        if (RocketController* c = ref.get()) c->PointRocket(1);
    });
    GameObject& retrograde = button("RetrogradeButton", 164.0f, kRed, [ref] {
        if (RocketController* c = ref.get()) c->PointRocket(0);
    });
    GameObject& autopilot = button("AutopilotButton", 492.0f, kGreen, Call(ref, &RocketController::SwitchAutopilot));
    // Along the planned burn: shown while a node exists, under the row's left end (beside the
    // heading), clear of the buttons at the screen's corners.
    GameObject& maneuver = ControlButton(world, "ManeuverButton", row.transform(), {0.0f, 0.5f}, {0.0f, -60.0f},
                                         {156.0f, 52.0f}, kUnlit, Call(ref, &RocketController::PointManeuver));
    // The button spans 76 to 128 below the top of the screen and -324 to -168 from its middle.
    // That keeps it left of the heading panel, which starts at -130, and above the target panel,
    // which starts 128 down.
    Face(world, maneuver, "Lit", kCyan).SetActive(false);
    // The planar button: child 0 its look while free steering is chosen, child 1 while level
    // flight is.
    GameObject& planar = ControlButton(world, "PlanarButton", row.transform(), {0.0f, 0.5f}, {328.0f, 0.0f},
                                       {156.0f, 52.0f}, kUnlit, Call(ref, &RocketController::SwitchPlanar));
    // This face has the button's own colour and takes child index 0, which puts the lit face at
    // index 1. Swapping the two lines would swap the looks of the two states.
    Face(world, planar, "Free", kUnlit);
    Face(world, planar, "Lit", kOrange).SetActive(false);
    // Added after the faces, which leaves child 0, and on the planar button also child 1, to them.
    KeyText(world, prograde, "flight.pointing.prograde", "Prograde", 17);
    KeyText(world, retrograde, "flight.pointing.retrograde", "Retrograde", 17);
    KeyText(world, autopilot, "flight.pointing.autopilot", "Autopilot", 17);
    KeyText(world, planar, "flight.pointing.planar", "Level flight", 17);
    KeyText(world, maneuver, "flight.pointing.maneuver", "Manoeuvre", 17);
    rc.ProgradeButton = &prograde;
    rc.RetrogradeButton = &retrograde;
    rc.AutopilotButton = &autopilot;
    rc.PlanarButton = &planar;
    rc.ManeuverButton = &maneuver;
    maneuver.SetActive(false);

    // The planar heading: the word, then the angle.
    GameObject& heading = menu::Panel(world, "PlanarHeading", canvas.transform(), {0.5f, 1.0f}, {0.0f, -76.0f},
                                      {260.0f, 44.0f}, kPanel);
    GameObject& word = MakeElement(world, "HeadingWord", heading.transform(), {0.0f, 0.0f}, {0.6f, 1.0f},
                                   {0.0f, 0.5f}, {}, {}).gameObject();
    // The word takes 0.6 of the panel's 260, which is 156, and the angle the other 104. Aligned
    // right, the word ends next to the angle.
    KeyText(world, word, "flight.heading", "Heading", 16).setAlignment(TextAnchor::MiddleRight);
    GameObject& value = MakeElement(world, "HeadingValue", heading.transform(), {0.6f, 0.0f}, {1.0f, 1.0f},
                                    {0.0f, 0.5f}, {}, {}).gameObject();
    rc.PlanarReadoutText = &FillLabel(world, value, "Angle", 22, TextAnchor::MiddleCenter, {});
    // angle is static, so the readout can begin with the controller's present heading and not with
    // an empty label.
    rc.PlanarReadoutText->setText(RocketController::HeadingText(RocketController::angle));
    rc.PlanarReadout = &heading;

    // The target panel: child 0 the target's name, then the word and the take-control button.
    GameObject& target = menu::Panel(world, "DockingUI", canvas.transform(), {0.5f, 1.0f}, {0.0f, -128.0f},
                                     {420.0f, 48.0f}, kPanel);
    // Created first although it stands in the middle, because it has to be child 0. Of the width
    // of 420 the word takes 0 to 126, the name 126 to 277 and the button 280 to 416.
    GameObject& name = MakeElement(world, "TargetName", target.transform(), {0.3f, 0.0f}, {0.66f, 1.0f},
                                   {0.0f, 0.5f}, {}, {}).gameObject();
    AddLabel(name, 18, menu::kInk, TextAnchor::MiddleLeft, true);
    GameObject& label = MakeElement(world, "TargetWord", target.transform(), {0.0f, 0.0f}, {0.3f, 1.0f},
                                    {0.0f, 0.5f}, {}, {}).gameObject();
    KeyText(world, label, "flight.target", "Target", 16).setAlignment(TextAnchor::MiddleRight);
    GameObject& take = ControlButton(world, "SwitchToTarget", target.transform(), {1.0f, 0.5f}, {-4.0f, 0.0f},
                                     {136.0f, 40.0f}, kUnlit, Call(ref, &RocketController::SwitchToTargetRocket));
    KeyText(world, take, "flight.takecontrol", "Take control", 14);
    rc.DockingUI = &target;
    rc.SpacecraftTargetControl = &take;
}

void AddModeButtons(engine::World& world, GameObject& canvas, RocketController& rc) {
    engine::Ref<RocketController> ref = &rc;
    GameObject& row = MakeElement(world, "FlightModes", canvas.transform(), {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                                  {-24.0f, -224.0f}, {648.0f, 52.0f}).gameObject();
    // Anchor and pivot are on the right, so slots count leftwards from the row's right end: 0,
    // -164, -328 and -492. The last button then ends at -648, the row's left end.
    auto button = [&](const std::string& name, float x, std::function<void()> onClick) -> GameObject& {
        return ControlButton(world, name, row.transform(), {1.0f, 0.5f}, {x, 0.0f}, {156.0f, 52.0f}, kUnlit,
                             std::move(onClick));
    };
    GameObject& view = button("ViewButton", 0.0f, Call(ref, &RocketController::ChangeViewMode));
    KeyText(world, view, "flight.map", "Map", 17);
    GameObject& mode = button("ControlModeButton", -164.0f, Call(ref, &RocketController::SwitchControlMode));
    // Unlike its neighbours, this label has neither a translation tag nor a text of its own; the
    // controller gets a pointer to it for setting the words.
    rc.ControlModeLabel = &FillLabel(world, mode, "ModeName", 17, TextAnchor::MiddleCenter);
    GameObject& camera = button("CameraButton", -328.0f, Call(ref, &RocketController::SwitchCameras));
    KeyText(world, camera, "flight.camera", "Camera", 17);
    GameObject& back = button("BackToNormalButton", -492.0f, Call(ref, &RocketController::SwitchToNormalControlMode));
    KeyText(world, back, "flight.mode.normal", "Flight", 17);
    // These two buttons are stored in the controller; the view and mode buttons are not, and only
    // the mode button's label is.
    rc.CameraButton = &camera;
    rc.BackToNormalButton = &back;
}

// The time-warp selector, offered while the driver allows warp: its label shows the factor the
// driver's level gives, the faster button steps the level up (wrapping to normal time after the
// highest), the slower one steps it down at once.
class TimeWarpControl : public engine::Component {
public:
    // Refs and not pointers, because Update checks them each frame and gives up once the driver or
    // the panel is gone.
    engine::Ref<RocketManagement> driver;
    engine::Ref<DropNotDown> selector;
    engine::Ref<GameObject> panel;
    // Reads the driver's state each frame and keeps none of its own, so a level changed by other
    // means than the two buttons shows up as well.
    void Update() override {
        RocketManagement* d = driver.get();
        GameObject* p = panel.get();
        if (!d || !p) return;
        // Switches the panel only on a change. This can bring back a hidden panel because the
        // component is on the holder, which stays active; on the panel itself, Update would stop
        // with the first hiding.
        if (p->activeSelf() != d->smD.shown) p->SetActive(d->smD.shown);
        // The value is an index into Items, which AddTimeWarp fills from kWarpLevels, so the order
        // of the two must stay the same.
        if (DropNotDown* s = selector.get()) s->value = d->smD.value;
    }
};

void AddTimeWarp(engine::World& world, GameObject& canvas, RocketManagement& driver) {
    engine::Ref<RocketManagement> ref = &driver;
    GameObject& holder = MakeElement(world, "TimeWarpControl", canvas.transform(), {1.0f, 1.0f}, {1.0f, 1.0f},
                                     {1.0f, 1.0f}, {-24.0f, -292.0f}, {260.0f, 96.0f}).gameObject();
    // The panel holds the label at heights 56 to 92 and the two buttons at 8 to 52. Across, 8 +
    // 118 + 8 + 118 + 8 make up its 260.
    GameObject& panel = menu::Panel(world, "TimeWarpPanel", holder.transform(), {1.0f, 1.0f}, {}, {260.0f, 96.0f},
                                    kPanel);
    GameObject& label = MakeElement(world, "TimeWarpLabel", panel.transform(), {0.0f, 1.0f}, {1.0f, 1.0f},
                                    {0.5f, 1.0f}, {0.0f, -4.0f}, {0.0f, 36.0f}).gameObject();
    Text& text = FillLabel(world, label, "flight.timewarp", 16, TextAnchor::MiddleCenter);
    auto& selector = panel.AddComponent<DropNotDown>();
    selector.text = &text;
    // One entry per warp level, in the driver's order. Rounding to an integer writes a factor of
    // 50.0f as "50x", where std::to_string on the float itself would give "50.000000x".
    for (const float factor : RocketManagement::kWarpLevels)
        selector.Items.push_back(std::to_string(engine::Mathf::RoundToInt(factor)) + "x");
    // Arrows rather than words, so they read the same in every language.
    GameObject& slower = ControlButton(world, "TimeWarpDown", panel.transform(), {0.0f, 0.0f}, {8.0f, 8.0f},
                                       {118.0f, 44.0f}, kUnlit, [ref] {
                                           if (RocketManagement* d = ref.get()) d->DecreaseSimulationTime();
                                       });
    FillLabel(world, slower, "Arrows", 20, TextAnchor::MiddleCenter).setText("<<");
    GameObject& faster = ControlButton(world, "TimeWarp", panel.transform(), {1.0f, 0.0f}, {-8.0f, 8.0f},
                                       {118.0f, 44.0f}, kUnlit, [ref] {
                                           if (RocketManagement* d = ref.get()) d->ChangeSimulationTime(1);
                                       });
    FillLabel(world, faster, "Arrows", 20, TextAnchor::MiddleCenter).setText(">>");
    // The control goes on the holder and not on the panel, since it has to keep running while the
    // panel is hidden.
    auto& control = holder.AddComponent<TimeWarpControl>();
    control.driver = ref;
    control.selector = &selector;
    control.panel = &panel;
    // Hidden until an Update finds the driver offering warp.
    panel.SetActive(false);
}

// A mesh of `mesh` in `material` on a new child, turned by `turn`.
GameObject& Shape(engine::World& world, const std::string& name, engine::Transform& parent,
                  std::shared_ptr<engine::Mesh> mesh, const std::shared_ptr<engine::Material>& material,
                  engine::Vector3 position, const engine::Quaternion& turn) {
    GameObject& o = world.CreateGameObject(name, &parent);
    o.transform().SetLocalPositionAndRotation(position, turn);
    // The mesh pointer is handed on, while the material stays shared with the caller: shapes given
    // the same material change together when that material is altered.
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>(material);
    return o;
}

// A guide arrow along its local +x, centred on its object (so a scale of -1 on x turns it round
// in place), standing at `position` of the guide set turned by `turn`.
GameObject& GuideArrow(engine::World& world, const std::string& name, engine::Transform& parent,
                       const std::shared_ptr<engine::Material>& material, engine::Vector3 position, float yawDegrees) {
    GameObject& guide = world.CreateGameObject(name, &parent);
    // A positive turn about y carries +x towards -z: 0 leaves the arrow along +x, 90 points it
    // along -z and -90 along +z.
    guide.transform().SetLocalPositionAndRotation(position, engine::Quaternion::Euler(0.0f, yawDegrees, 0.0f));
    // Cylinder and cone stand along y, and this turn lays them along +x. The shaft of length 1.4
    // at -0.3 covers -1.0 to 0.4, the head of length 0.6 at 0.7 covers 0.4 to 1.0. Together they
    // are centred on 0, without which a scale of -1 would also shift the arrow.
    const engine::Quaternion alongX = engine::Quaternion::Euler(0.0f, 0.0f, -90.0f);
    Shape(world, "Shaft", guide.transform(), engine::MeshBuilders::Cylinder(0.18f, 1.4f, 12), material,
          {-0.3f, 0.0f, 0.0f}, alongX);
    Shape(world, "Head", guide.transform(), engine::MeshBuilders::Cone(0.45f, 0.0f, 0.6f, 16), material,
          {0.7f, 0.0f, 0.0f}, alongX);
    guide.SetActive(false);
    return guide;
}

// The pointing arrow, the rotation guides and the docking pointer.
void AddPointingGuides(engine::World& world, GameObject& canvas, RocketController& rc) {
    // The colours match the pointing buttons: blue prograde, red retrograde, green autopilot,
    // orange level flight, cyan the planned burn. They are created first because the arrow below
    // starts out in totalOrange.
    rc.totalBlue = engine::Material::Create("Unlit", kBlue);
    rc.totalRed = engine::Material::Create("Unlit", kRed);
    rc.totalGreen = engine::Material::Create("Unlit", kGreen);
    rc.totalOrange = engine::Material::Create("Unlit", kOrange);
    rc.totalCyan = engine::Material::Create("Unlit", kCyan);

    // In units of the vehicle's height from its centre: the arrow stands beyond the nose when the
    // vehicle points where it is told (its object looks along the bottom's direction, so the
    // arrow points the other way, where the nose goes).
    GameObject& pointing = world.CreateGameObject("PointingArrow");
    const engine::Quaternion backwards = engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f);  // y to -z
    // With the nose half a height from the centre, the arrow starts just past it: along -z the
    // shaft covers 0.55 to 0.85 and the head 0.85 to 0.97. Changing the shaft's length means
    // moving the head as well.
    GameObject& arrow = world.CreateGameObject("Arrow", &pointing.transform());
    Shape(world, "Shaft", arrow.transform(), engine::MeshBuilders::Cylinder(0.015f, 0.3f, 12), rc.totalOrange,
          {0.0f, 0.0f, -0.7f}, backwards);
    Shape(world, "Head", arrow.transform(), engine::MeshBuilders::Cone(0.045f, 0.0f, 0.12f, 16), rc.totalOrange,
          {0.0f, 0.0f, -0.91f}, backwards);
    // A child of the pointing object and not of Arrow, so the ring and the arrow can be shown
    // independently. It lies across the shaft at 0.75, within the shaft's reach.
    Shape(world, "LevelRing", pointing.transform(), engine::MeshBuilders::Cylinder(0.08f, 0.008f, 32), rc.totalOrange,
          {0.0f, 0.0f, -0.75f}, backwards);
    pointing.SetActive(false);
    rc.PointingArrow = &pointing;

    // The guide set in units of a twentieth of the vehicle's height from its centre of mass: the nose
    // guides at y 10, the yaw guides at x 4 on either side.
    GameObject& guides = world.CreateGameObject("RotationGuides");
    const std::shared_ptr<engine::Material> white = engine::Material::Create("Unlit", Color(0.93f, 0.95f, 1.0f, 1.0f));
    // The roll and pitch guides share one place at the nose, 10 of the 20 units of height above
    // the centre, and differ in direction by 90 degrees.
    rc.RollGuide = &GuideArrow(world, "RollGuide", guides.transform(), white, {0.0f, 10.0f, 0.0f}, 0.0f);
    rc.PitchGuide = &GuideArrow(world, "PitchGuide", guides.transform(), white, {0.0f, 10.0f, 0.0f}, 90.0f);
    // The two yaw guides stand on opposite sides and point opposite ways, +z at x 4 and -z at x
    // -4, so both show the same turn about the y axis.
    rc.YawGuideLeft = &GuideArrow(world, "YawGuideLeft", guides.transform(), white, {4.0f, 0.0f, 0.0f}, -90.0f);
    rc.YawGuideRight = &GuideArrow(world, "YawGuideRight", guides.transform(), white, {-4.0f, 0.0f, 0.0f}, 90.0f);
    // The single guides are switched off too, in GuideArrow, so one is seen only when both it and
    // this set are active.
    guides.SetActive(false);
    rc.RotationGuides = &guides;

    // Docking control looks out of the port along its axis: the pointer marks that axis at the
    // middle of the screen, a ring with a cross.
    GameObject& pointer = MakeElement(world, "DockingPointer", canvas.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0.5f, 0.5f}, {}, {72.0f, 72.0f}).gameObject();
    engine::ui::Image& ring = pointer.AddComponent<engine::ui::Image>();
    ring.setSprite(RoundedPanelSprite(36));
    ring.setType(engine::ui::Image::Type::Sliced);
    ring.setColor(Color(0.55f, 1.0f, 0.6f, 0.35f));
    // The pointer lies over the middle of the screen, so neither the ring nor the bars may catch
    // touches meant for what is behind them.
    ring.setRaycastTarget(false);
    // The bars are 96 long over a ring 72 wide, so each sticks out by 12 at either end.
    for (const auto& [name, size] : {std::pair{"Across", Vector2{96.0f, 3.0f}}, std::pair{"Up", Vector2{3.0f, 96.0f}}}) {
        auto& bar = MakeElement(world, name, pointer.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size)
                        .gameObject()
                        .AddComponent<engine::ui::Image>();
        bar.setColor(Color(0.55f, 1.0f, 0.6f, 0.95f));
        bar.setRaycastTarget(false);
    }
    pointer.SetActive(false);
    rc.DockingPointer = &pointer;
}

}  // namespace

RocketController& AddFlightControls(engine::World& world, GameObject& canvas, GameObject& spacecrafts,
                                    std::shared_ptr<const PartsList> partsList) {
    // The controller has to exist before the helpers run, since they write into its fields and
    // bind its methods.
    RocketController& rc = spacecrafts.AddComponent<RocketController>();
    rc.partsList = std::move(partsList);
    AddStageButton(world, canvas, rc);
    AddThrottle(world, canvas, rc);
    AddStick(world, canvas, rc);
    AddPointing(world, canvas, rc);
    AddModeButtons(world, canvas, rc);
    // The driver is looked up on the same object, so RocketManagement has to be on spacecrafts
    // before this call; otherwise the time-warp selector is left out and the rest is built as
    // usual.
    if (RocketManagement* driver = spacecrafts.GetComponent<RocketManagement>()) AddTimeWarp(world, canvas, *driver);
    AddPointingGuides(world, canvas, rc);
    return rc;
}

// Takes the controller that AddFlightControls returns, so it has to run after it. The new object
// is created without a parent, apart from the canvas and the vehicle, and carries both the
// highlight and the sound.
ActivatePart& AddPartTapping(engine::World& world, RocketController& controller) {
    GameObject& object = world.CreateGameObject("ActivatePart");
    auto& tap = object.AddComponent<ActivatePart>();
    tap.rc = &controller;
    // The highlight, first child: a pale glow over the touched part, hidden until a press.
    GameObject& highlight = world.CreateGameObject("Highlight", &object.transform());
    // The filter gets no mesh here, since the shape depends on the touched part; one has to be set
    // before showing the highlight has a visible effect.
    highlight.AddComponent<engine::MeshFilter>();
    highlight.AddComponent<engine::MeshRenderer>(engine::Material::Create("Transparent", Color(1.0f, 0.95f, 0.55f, 0.4f)));
    highlight.SetActive(false);
    auto& sound = object.AddComponent<engine::AudioSource>();
    // Keeps the sound from playing as soon as the object wakes; ActivatePart gets the source below
    // to start it.
    sound.playOnAwake = false;
    sound.setClip(TheGameSounds().activation);
    // The output goes to the master group of the effects mixer, so volume changes made there reach
    // this sound as well.
    sound.outputAudioMixerGroup = TheGameSounds().effects->master();
    tap.ActivationSound = &sound;
    return tap;
}

}  // namespace orvanta
