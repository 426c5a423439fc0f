// Fade texts and windows shown through CallScene in a scene that holds what they need: a canvas
// "UI" with "FadeTexts" and "GameWindows", and "SceneController" with the game's templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/MessageTemplates.h"
#include "game/ui/TemplateWindow.h"
#include "game/ui/UIFade.h"
#include "game/ui/UITouched.h"
#include "game/world/CallScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::Text;

// The tests load the english column. Texts such as "Thruster-T30", "first" and "x" have no row on
// purpose, since a key without an entry is shown as it stands. The Moon's name carries its
// article, so that "Landed on" and "the Moon" join into a proper sentence.
const std::string kTable =
    "key,english,german\n"
    "fadetext.docked,Docked!,Angedockt!\n"
    "fadetext.savedprogress,Design saved,Entwurf gespeichert\n"
    "fadetext.engineignited,ignited,gezündet\n"
    "fadetext.notenoughfuelon,Out of fuel:,Kein Treibstoff:\n"
    "fadetext.engine,engine,Triebwerk\n"
    "mission.landed,Landed on,Gelandet auf\n"
    "planets.Moon.displayname,the Moon,dem Mond\n"
    "window.close,Close,Schließen\n"
    "window.confirm,Confirm,Bestätigen\n"
    "window.error,Error,Fehler\n"
    "window.couldnotsave,Could not save,Speichern fehlgeschlagen\n"
    "window.couldnotsaveprogress,Your design was not saved.,Dein Entwurf wurde nicht gespeichert.\n";
// Must stay below kTable: globals of one source file are set up in the order they are written, and
// this one reads the table's text.
const CSVAsset kAsset{"messages test", kTable};

constexpr Color kCheckMarkGreen(0.2f, 0.64f, 0.33f, 1.0f);

// Builds the smallest scene in which CallScene can show something. The Generate functions are
// static and look their pieces up in the scene, so the tests call them without passing the
// fixture's objects.
class MessagesTest : public ::testing::Test {
protected:
    MessagesTest() {
        // The translations come first, as the texts are looked up when a message is made.
        EXPECT_TRUE(TranslationManager::LoadTranslations(&kAsset, "english"));
        ui = &world.CreateGameObject("UI");
        ui->AddComponent<engine::ui::Canvas>();
        const MessageLayers layers = CreateMessageLayers(*ui);
        fadeTexts = layers.fadeTexts;
        gameWindows = layers.gameWindows;
        // The name matters: CallScene finds its component through the object "SceneController" and
        // shows nothing without it.
        callScene = &world.CreateGameObject("SceneController").AddComponent<CallScene>();
        UseMessageTemplates(*callScene);
    }

    // Direct children only, in their order under the parent, which the window test relies on for
    // the stacking order.
    std::vector<GameObject*> Children(GameObject* parent) const {
        std::vector<GameObject*> out;
        for (engine::Transform* t : parent->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    static std::string TextOf(GameObject* o) { return o->GetComponent<Text>()->text(); }
    // The check mark is the first child of a fade text, present in the plain variant too, where it
    // is merely invisible.
    static engine::ui::Image* CheckMarkOf(GameObject* fadeText) {
        return fadeText->transform().GetChild(0).gameObject().GetComponent<engine::ui::Image>();
    }
    void Step(int frames = 1) {
        // A frame is 0.02 s, so 50 frames make one second of game time.
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    // The world owns the objects; the pointers below only refer to them and go stale once an
    // object is destroyed and a frame has passed.
    engine::World world;
    GameObject* ui = nullptr;
    GameObject* fadeTexts = nullptr;
    GameObject* gameWindows = nullptr;
    CallScene* callScene = nullptr;
};

// --- fade texts -----------------------------------------------------------------------------

TEST_F(MessagesTest, TwoFadeTextsInOneFrameLeaveOnlyTheSecondVisible) {
    GameObject* first = CallScene::GenerateFadeText("fadetext.docked");
    GameObject* second = CallScene::GenerateFadeTextCheckMark("fadetext.savedprogress");
    ASSERT_TRUE(first && second);
    // Within the frame the first is already hidden, so it is never drawn with the second.
    EXPECT_FALSE(first->activeInHierarchy());
    // Destruction waits for the end of the frame, so the first text can still be asked here. After
    // the next Step() its pointer must not be used.
    EXPECT_TRUE(first->isBeingDestroyed());
    EXPECT_TRUE(second->activeInHierarchy());
    Step();
    ASSERT_EQ(Children(fadeTexts), std::vector<GameObject*>{second});
    EXPECT_EQ(TextOf(second), "Design saved");

    // A text of an earlier frame is replaced the same way, hidden or not.
    Step(200);
    // 200 frames are 4 s, past the 3 s a text stays. It has switched itself off but still exists,
    // and the next text has to clear it away.
    EXPECT_FALSE(second->activeSelf());
    GameObject* third = CallScene::GenerateFadeText("fadetext.docked");
    Step();
    EXPECT_EQ(Children(fadeTexts), std::vector<GameObject*>{third});
}

TEST_F(MessagesTest, FadeTextsShowTheTranslationsJoinedBySpaces) {
    struct Case {
        const char* name;
        // A function rather than a finished text, because the message must be made inside the
        // loop, once the fixture has built the scene and loaded the table.
        GameObject* (*show)();
        const char* expected;
    };
    // Each part is translated on its own and the results are joined with single spaces, so a part
    // name without an entry can stand between two translated ones.
    const Case cases[] = {
        {"one key", [] { return CallScene::GenerateFadeText("fadetext.docked"); }, "Docked!"},
        {"a part name without an entry",
         [] { return CallScene::GenerateFadeText2("Thruster-T30", "fadetext.engineignited"); }, "Thruster-T30 ignited"},
        {"a planet's display name",
         [] { return CallScene::GenerateFadeText2("mission.landed", "planets.Moon.displayname"); }, "Landed on the Moon"},
        {"three keys",
         [] { return CallScene::GenerateFadeText3("fadetext.notenoughfuelon", "Thruster-T30", "fadetext.engine"); },
         "Out of fuel: Thruster-T30 engine"},
        {"a key the table lacks", [] { return CallScene::GenerateFadeText("fadetext.transferredcontrol"); },
         "fadetext.transferredcontrol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* text = c.show();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(TextOf(text), c.expected);
        EXPECT_EQ(text->transform().parent(), &fadeTexts->transform());
        EXPECT_EQ(text->GetComponent<engine::ui::RectTransform>()->localPosition(), engine::Vector2(0.0f, 0.0f));
        // Lets the text of the case before, replaced by this one, really go.
        Step();
    }
}

// Variants differ only in the first child. The plain one has a mark without a picture and with an
// alpha of 0.
TEST_F(MessagesTest, TheCheckMarkVariantShowsTheGreenCheckMarkAndThePlainOneNone) {
    GameObject* plain = CallScene::GenerateFadeText("fadetext.docked");
    EXPECT_EQ(CheckMarkOf(plain)->color().a, 0.0f);
    EXPECT_FALSE(CheckMarkOf(plain)->hasSprite());

    GameObject* marked = CallScene::GenerateFadeTextCheckMark("fadetext.savedprogress");
    engine::ui::Image* mark = CheckMarkOf(marked);
    EXPECT_EQ(mark->color(), kCheckMarkGreen);
    EXPECT_EQ(mark->sprite().texture, callScene->CheckmarkSprite.texture);
    // It sits left of the line, clear of the text.
    const float markRight = mark->rectTransform().screenRect().xMax();
    // The text is centred on its rectangle, so its left edge is the centre minus half the width
    // the text needs, not the edge of the rectangle.
    const float textWidth = marked->GetComponent<Text>()->preferredWidth();
    const float textLeft = marked->GetComponent<engine::ui::RectTransform>()->screenCenter().x - textWidth * 0.5f;
    EXPECT_LT(markRight, textLeft);

    // A later plain text is a fresh copy: no check mark carried over.
    GameObject* after = CallScene::GenerateFadeText("fadetext.docked");
    // The green mark was set on a copy, so the template that later texts are made from is still
    // plain.
    EXPECT_EQ(CheckMarkOf(after)->color().a, 0.0f);
}

// The frames add up to the limit: 75 is 1.5 s, 75 + 74 = 149 is 2.98 s and still active, and the
// 150th reaches 3 s and switches the text off.
TEST_F(MessagesTest, AFadeTextFadesAwayByItselfInThreeSecondsOfGameTime) {
    GameObject* text = CallScene::GenerateFadeText("fadetext.docked");
    auto* fade = text->GetComponent<UIFade>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->stayTime, 3.0f);
    Step(75);
    // Halfway through, the value is still 2, so opacity() is not confined to the range 0 to 1.
    EXPECT_NEAR(fade->opacity(), 2.0f, 1e-4f);
    Step(74);
    EXPECT_TRUE(text->activeSelf());
    Step();
    EXPECT_FALSE(text->activeSelf());
}

// A fade text lies over the scene, and if it took the pointer it would block clicks on what is
// behind it. The check mark variant is used because it brings a picture as well as a text.
TEST_F(MessagesTest, FadeTextsNeverCountAsInterfaceForThePointerTest) {
    CallScene::GenerateFadeTextCheckMark("fadetext.savedprogress");
    Step(75);
    for (engine::ui::Graphic* g : fadeTexts->GetComponentsInChildren<engine::ui::Graphic>())
        EXPECT_FALSE(g->raycastTarget()) << g->gameObject().name();
    // Fade texts sit at the middle of their layer, so the pointer is put right on the visible
    // text.
    engine::Input::state().MoveMouse(fadeTexts->GetComponent<engine::ui::RectTransform>()->screenCenter());
    EXPECT_FALSE(UITouched::IsPointerOverUIObject());
}

// --- windows --------------------------------------------------------------------------------

TEST_F(MessagesTest, WindowsStackNewestLast) {
    // Unlike fade texts, a new window does not replace the one before it. The headings are not
    // keys, so they appear unchanged and tell the windows apart.
    const char* headings[] = {"first", "second", "third"};
    std::vector<GameObject*> opened;
    for (const char* heading : headings) {
        TemplateWindow* w = CallScene::GenerateWindow("window.error", "Red", heading, "window.couldnotsaveprogress", 0);
        ASSERT_NE(w, nullptr);
        opened.push_back(&w->gameObject());
        Step();
    }
    // Later children are drawn over earlier ones, so the newest window must be last to lie on top.
    EXPECT_EQ(Children(gameWindows), opened);
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ(opened[i]->GetComponent<TemplateWindow>()->HeadingText->text(), headings[i]);
}

TEST_F(MessagesTest, WindowShowsItsTextsAndTheMainButtonReadsCloseOnlyForFunctionZero) {
    // The windows of earlier rounds stay open, so every check goes through the returned window and
    // not through the layer.
    for (int function : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(function);
        TemplateWindow* w =
            CallScene::GenerateWindow("window.error", "Red", "window.couldnotsave", "window.couldnotsaveprogress", function);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowFunction, function);
        EXPECT_EQ(w->TitleText->text(), "Error");
        EXPECT_EQ(w->HeadingText->text(), "Could not save");
        EXPECT_EQ(w->DescriptionText->text(), "Your design was not saved.");
        EXPECT_EQ(w->ButtonText->text(), function == 0 ? "Close" : "Confirm");
        // The label is the main button's.
        EXPECT_NE(w->ButtonText->gameObject().GetComponentInParent<engine::ui::Button>(), nullptr);
        // Checks that the text changed above really labels the main button and not some other part
        // of the window.
        EXPECT_EQ(w->ButtonText->transform().parent()->gameObject().name(), "MainButton");
    }
}

// Names are matched exactly, capitals included: "red" and the unlisted "Green" both fall back to
// white, as does an empty name.
TEST_F(MessagesTest, TitleColourFollowsItsName) {
    struct Case {
        const char* name;
        Color colour;
    } const cases[] = {
        {"Red", Color(0.91f, 0.066f, 0.137f, 1.0f)},
        {"Blue", Color(0.0f, 0.47f, 0.82f, 1.0f)},
        {"Green", Color::white()},
        {"red", Color::white()},
        {"", Color::white()},
    };
    for (const Case& c : cases) {
        TemplateWindow* w = CallScene::GenerateWindow("window.error", c.name, "window.couldnotsave", "x", 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TitleText->color(), c.colour) << '"' << c.name << '"';
    }
}

// Both buttons must behave alike for function 0: sound, hidden at once, gone after the frame.
TEST_F(MessagesTest, TheButtonsOfAnInformationWindowCloseItWithTheClickSound) {
    // The sound source sits on the canvas object and not on the window, so the click can play on
    // after the window that caused it is destroyed.
    auto& click = ui->AddComponent<engine::AudioSource>();
    click.setClip(engine::Synth::Click("click"));
    for (const char* button : {"MainButton", "CloseButton"}) {
        SCOPED_TRACE(button);
        // Silences the sound of the first round, which could otherwise still be playing and pass
        // the check for the second button.
        click.Stop();
        TemplateWindow* w = CallScene::GenerateWindow("window.error", "Red", "window.couldnotsave", "x", 0);
        GameObject& window = w->gameObject();
        Step();
        window.transform().Find(std::string("Panel/") + button)->gameObject().GetComponent<engine::ui::Button>()->Press();
        EXPECT_TRUE(click.isPlaying());
        // The window is hidden within the same frame but destroyed only with the next Step(), so
        // the reference is still good here.
        EXPECT_FALSE(window.activeSelf());
        Step();
        EXPECT_TRUE(Children(gameWindows).empty());
    }
}

// An unknown function must not close the window as if it had been carried out. It stays open with
// a message in the log, and Deactivate() remains the way out.
TEST_F(MessagesTest, AWindowFunctionThisWindowCannotDoKeepsItOpenAndIsReported) {
    TemplateWindow* w = CallScene::GenerateWindow("window.confirm", "Red", "window.couldnotsave", "x", 9);
    Step();
    engine::test::LogCapture log;
    w->ButtonClick();
    Step();
    EXPECT_TRUE(w->gameObject().activeSelf());
    EXPECT_TRUE(log.contains("has the window function 9"));
    // Its close button still closes it.
    w->Deactivate();
    Step();
    EXPECT_TRUE(Children(gameWindows).empty());
}

TEST_F(MessagesTest, AnOpenWindowKeepsThePointerFromTheScene) {
    const engine::Vector2 corner{5.0f, 5.0f};  // far from the panel, on the dimmed backdrop
    engine::Input::state().MoveMouse(corner);
    // Checked first without a window, to show that the canvas and its empty layers do not catch
    // the pointer themselves.
    EXPECT_FALSE(UITouched::IsPointerOverUIObject());
    CallScene::GenerateWindow("window.error", "Red", "window.couldnotsave", "x", 0);
    // No frame passes in between: the backdrop has to take the pointer from the moment the window
    // is made.
    EXPECT_TRUE(UITouched::IsPointerOverUIObject());
}

// --- a scene without the pieces -----------------------------------------------------------

TEST_F(MessagesTest, MissingPiecesShowNothingAndSayWhich) {
    // The pieces are taken away from the inside out: the template, then the layer, then the
    // controller. Taking the controller first would hide the other two, because nothing can be
    // shown without it.
    engine::test::LogCapture log;
    callScene->TextTemplate = {};
    EXPECT_EQ(CallScene::GenerateFadeText("fadetext.docked"), nullptr);
    // The fade text's message quotes the translated line, whereas the window's message below
    // quotes the key of its heading.
    EXPECT_TRUE(log.contains("fade text \"Docked!\" not shown: the scene's CallScene has no TextTemplate"));

    world.Destroy(*gameWindows);
    // Destruction takes effect with the frame, so the step is needed before the layer counts as
    // missing.
    Step();
    EXPECT_EQ(CallScene::GenerateWindow("window.error", "Red", "window.couldnotsave", "x", 0), nullptr);
    EXPECT_TRUE(log.contains("window \"window.couldnotsave\" not shown: the scene has no \"GameWindows\""));

    world.Destroy(callScene->gameObject());
    Step();
    EXPECT_EQ(CallScene::GenerateFadeText2("Thruster-T30", "fadetext.engineignited"), nullptr);
    EXPECT_TRUE(log.contains("fade text \"Thruster-T30 ignited\" not shown: the scene has no \"SceneController\""));
}

TEST_F(MessagesTest, AWindowTemplateWithoutTheWindowComponentIsRefused) {
    engine::test::LogCapture log;
    // A real template, but of the wrong kind: it can be copied and has no TemplateWindow, so the
    // refusal comes from the component check and not from an empty template.
    callScene->WindowTemplate = MakeFadeTextTemplate();
    EXPECT_EQ(CallScene::GenerateWindow("window.error", "Red", "window.couldnotsave", "x", 0), nullptr);
    EXPECT_TRUE(log.contains("has no TemplateWindow"));
    Step();
    // The refused copy must not be left behind in the layer.
    EXPECT_TRUE(Children(gameWindows).empty());
}

}  // namespace
}  // namespace orvanta
