/*
 * Builds two pieces of interface in code: the mission report window and the loading screen. The
 * report is handed out as a template around BuildReport, which creates the element tree and stores
 * in a TemplateWindow the texts, pictures and objects to be filled in or switched later. Its
 * buttons call back into that same window. The loading screen is built at once under a given
 * canvas and returned hidden, with handles to its parts.
 */
#include "game/ui/FlightReportTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/InterfaceColors.h"
#include "game/ui/MessageTemplates.h"
#include "game/ui/TemplateWindow.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

const Color kFailureRed(0.86f, 0.24f, 0.22f, 1.0f);
const Color kLaunchOrange(0.93f, 0.50f, 0.14f, 1.0f);

// Elements are given two anchors, a pivot, a position and a size. Where the anchors differ along
// an axis, the size there is added to the parent's stretch, so a negative value is an inset; where
// they coincide, it is the size itself.
GameObject& BuildReport(engine::World& world, engine::Transform* parent) {
    GameObject& o = world.CreateGameObject("MissionReview", parent);
    engine::ui::EnsureRectTransform(o).Stretch();
    o.AddComponent<Image>().setColor(colors::kBackdrop);
    TemplateWindow& window = o.AddComponent<TemplateWindow>();
    // The button callbacks hold this reference and test it on each press, so a press after the
    // window is gone does nothing.
    const engine::Ref<TemplateWindow> self(window);

    const Vector2 centre{0.5f, 0.5f}, panelSize{900.0f, 560.0f};
    // The shadow must be created before the panel to lie beneath it. At 908 x 568 and 6 lower it
    // shows 4 at each side and 10 below, while its top edge stays 2 under the panel's.
    AddRoundedPanel(MakeElement(world, "Shadow", o.transform(), centre, centre, centre, {0.0f, -6.0f},
                                panelSize + Vector2{8.0f, 8.0f}).gameObject(),
                    colors::kPanelShadow, false);
    RectTransform& panel = MakeElement(world, "Panel", o.transform(), centre, centre, centre, {}, panelSize);
    AddRoundedPanel(panel.gameObject(), colors::kPanel);
    engine::Transform& p = panel.transform();

    const Vector2 top{0.5f, 1.0f}, topLeft{0.0f, 1.0f};
    // Stretched across the panel less 128, the title is 900 - 128 = 772 wide. That leaves 64 at
    // each side, enough to clear the close button, which takes 12 + 44 = 56 in the corner.
    window.TitleText = &AddLabel(MakeElement(world, "Title", p, topLeft, {1.0f, 1.0f}, top, {0.0f, -14.0f},
                                             {-128.0f, 48.0f}).gameObject(),
                                 32, Color::white(), TextAnchor::MiddleCenter, true);
    Image& rule = MakeElement(world, "Rule", p, topLeft, {1.0f, 1.0f}, top, {0.0f, -70.0f}, {-48.0f, 2.0f})
                      .gameObject().AddComponent<Image>();
    rule.setColor(colors::kRule);
    // Decorative images give up raycasts so that they don't take pointer events.
    rule.setRaycastTarget(false);

    // The picture, framed, on the left.
    RectTransform& frame = MakeElement(world, "PictureFrame", p, topLeft, topLeft, topLeft, {32.0f, -92.0f},
                                       {400.0f, 232.0f});
    AddRoundedPanel(frame.gameObject(), colors::kPictureBackground, false);
    // The inset of 16 leaves a border of 8 all round: 384 x 216 inside the 400 x 232 frame, a 16:9
    // picture.
    Image& picture = MakeElement(world, "Picture", frame.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, centre, {},
                                 {-16.0f, -16.0f}).gameObject().AddComponent<Image>();
    picture.setRaycastTarget(false);
    window.Picture = &picture;

    // The heading and the mission on the right.
    window.HeadingText = &AddLabel(MakeElement(world, "Heading", p, topLeft, topLeft, topLeft, {456.0f, -92.0f},
                                               {412.0f, 44.0f}).gameObject(),
                                   28, colors::kHeading, TextAnchor::MiddleLeft, true);
    // The right column starts at 456, a gap of 24 after the picture frame (32 + 400 = 432), and
    // ends at 456 + 412 = 868, which leaves the same margin of 32 as on the left.
    RectTransform& mission = MakeElement(world, "Mission", p, topLeft, topLeft, topLeft, {456.0f, -150.0f},
                                         {412.0f, 120.0f});
    AddRoundedPanel(mission.gameObject(), colors::kCard, false);
    window.MissionPanel = &mission.gameObject();
    RectTransform& disc = MakeElement(world, "Number", mission.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f},
                                      {16.0f, 0.0f}, {72.0f, 72.0f});
    Image& discImage = disc.gameObject().AddComponent<Image>();
    // 36 is half the side of 72, so the rounded corners meet and the square becomes a disc.
    discImage.setSprite(RoundedPanelSprite(36));
    discImage.setType(Image::Type::Sliced);
    discImage.setColor(colors::kAccentBlue);
    discImage.setRaycastTarget(false);
    window.MissionNumberText = &AddLabel(MakeElement(world, "Text", disc.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                                     centre, {}, {}).gameObject(),
                                         34, Color::white(), TextAnchor::MiddleCenter, true);
    // The name fits between the disc and the result mark: it starts at 104, 16 after the disc's
    // end at 88, and is 412 - 172 = 240 wide. It thus ends at 344, just before the mark at 412 -
    // 16 - 48 = 348. Changing any of these sizes means adjusting the others.
    Text& missionName = AddLabel(MakeElement(world, "Name", mission.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                             {0.0f, 0.5f}, {104.0f, 0.0f}, {-172.0f, -16.0f}).gameObject(),
                                 22, colors::kHeading, TextAnchor::MiddleLeft, true);
    missionName.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    window.MissionNameText = &missionName;
    RectTransform& success = MakeElement(world, "Success", mission.transform(), {1.0f, 0.5f}, {1.0f, 0.5f},
                                         {1.0f, 0.5f}, {-16.0f, 0.0f}, {48.0f, 48.0f});
    Image& tick = success.gameObject().AddComponent<Image>();
    tick.setSprite(CheckmarkSprite());
    tick.setColor(colors::kCheckMarkGreen);
    tick.setRaycastTarget(false);
    window.SuccessMark = &success.gameObject();
    // The cross occupies the same spot as the tick, so only one of the two objects should be
    // active at a time. Both are active when the build ends.
    RectTransform& failure = MakeElement(world, "Failure", mission.transform(), {1.0f, 0.5f}, {1.0f, 0.5f},
                                         {1.0f, 0.5f}, {-16.0f, 0.0f}, {48.0f, 48.0f});
    Text& cross = AddLabel(failure.gameObject(), 46, kFailureRed, TextAnchor::MiddleCenter, true);
    cross.setText("\u2715");
    window.FailureMark = &failure.gameObject();

    // The description begins 16 below the mission card, whose lower edge is at 150 + 120 = 270.
    Text& description = AddLabel(MakeElement(world, "Description", p, topLeft, topLeft, topLeft, {456.0f, -286.0f},
                                             {412.0f, 120.0f}).gameObject(),
                                 20, colors::kDescription, TextAnchor::UpperLeft, false);
    description.setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
    description.setLineSpacing(1.15f);
    window.DescriptionText = &description;

    // The buttons along the foot.
    const Vector2 foot{0.5f, 0.0f};
    // The three foot buttons are 260 wide with centres 280 apart, which leaves gaps of 20.
    // Together they span 820 of the panel's 900.
    window.ButtonText = &AddButton(world, "MainButton", p, foot, {-280.0f, 28.0f}, {260.0f, 60.0f}, colors::kAccentBlue,
                                   22, "", [self] {
                                       if (TemplateWindow* w = self.get()) w->ButtonClick();
                                   });
    Text& again = AddButton(world, "LaunchAgainButton", p, foot, {0.0f, 28.0f}, {260.0f, 60.0f}, kLaunchOrange, 22, "",
                            [self] {
                                if (TemplateWindow* w = self.get()) w->ButtonClick2();
                            });
    window.LaunchAgainText = &again;
    // AddButton returns the caption, so the button object itself is reached through the caption's
    // parent. The window needs both: the text to word it and the object to show or hide the whole
    // button.
    window.LaunchAgainButton = &again.transform().parent()->gameObject();
    Text& quicksave = AddButton(world, "LoadQuicksaveButton", p, foot, {280.0f, 28.0f}, {260.0f, 60.0f},
                                colors::kQuietButton, 22, "", [self] {
                                    if (TemplateWindow* w = self.get()) w->ButtonClick3();
                                });
    window.LoadQuicksaveText = &quicksave;
    window.LoadQuicksaveButton = &quicksave.transform().parent()->gameObject();
    AddButton(world, "CloseButton", p, {1.0f, 1.0f}, {-12.0f, -12.0f}, {44.0f, 44.0f}, colors::kQuietButton, 28,
              "\u00D7", [self] {
                  if (TemplateWindow* w = self.get()) w->Deactivate();
              });
    return o;
}

}  // namespace

// Only the function is passed on; no object is created here.
engine::Template MakeMissionReviewTemplate() { return engine::Template("MissionReview", BuildReport); }

LoadingScreen MakeLoadingScreen(GameObject& canvas) {
    engine::World& world = canvas.world();
    LoadingScreen loading;
    RectTransform& screen = MakeElement(world, "LoadingScreen", canvas.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                        {0.5f, 0.5f}, {}, {});
    loading.screen = &screen.gameObject();
    // This image sits on the screen's own object, so it lies behind the picture and bar, and its
    // full opacity covers whatever is below even while the picture has no sprite.
    Image& black = loading.screen->AddComponent<Image>();
    black.setColor(Color(0.01f, 0.02f, 0.04f, 1.0f));
    RectTransform& picture = MakeElement(world, "Picture", screen.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                         {0.5f, 0.5f}, {}, {});
    loading.picture = &picture.gameObject().AddComponent<Image>();
    loading.picture->setRaycastTarget(false);
    // The anchors at 0.2 and 0.8 make the bar 60% of the screen's width, 1152 on a canvas 1920
    // wide, with no extra width added.
    RectTransform& bar = MakeElement(world, "ProgressBar", screen.transform(), {0.2f, 0.0f}, {0.8f, 0.0f},
                                     {0.5f, 0.0f}, {0.0f, 60.0f}, {0.0f, 14.0f});
    AddRoundedPanel(bar.gameObject(), Color(1.0f, 1.0f, 1.0f, 0.18f), false);
    RectTransform& fill = MakeElement(world, "Fill", bar.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {},
                                      {});
    loading.bar = &fill.gameObject().AddComponent<Image>();
    loading.bar->setColor(colors::kAccentBlue);
    // The fill always spans the whole bar; progress is shown by the fill amount, which needs the
    // Filled type. An amount of 0.25 draws the first quarter.
    loading.bar->setType(Image::Type::Filled);
    loading.bar->setFillMethod(Image::FillMethod::Horizontal);
    loading.bar->setFillAmount(0.0f);
    loading.bar->setRaycastTarget(false);
    // The screen is hidden only once it is complete; whoever receives the handles has to activate
    // it.
    loading.screen->SetActive(false);
    return loading;
}

}  // namespace orvanta
