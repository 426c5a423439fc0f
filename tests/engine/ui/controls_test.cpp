// The controls: toggles and their groups, sliders dragged and pressed, typing into an input field
// with scripted input in a headless scene, and a scrolled list.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine::test {
namespace {

using ui::Image;
using ui::InputField;
using ui::RectTransform;
using ui::Slider;
using ui::Text;
using ui::Toggle;
using ui::ToggleGroup;

TEST(ToggleTest, ClicksFlipTheValueAndAGroupKeepsOneOn) {
    UiScene scene;
    GameObject& options = scene.Add("Options", Rect(0, 0, 300, 50)).gameObject();
    ToggleGroup& group = options.AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    Image* marks[3];
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i) {
        toggles[i] = &scene.Add<Toggle>("Option" + std::to_string(i), Rect(i * 100.0f, 0, 90, 50), &options);
        toggles[i]->gameObject().AddComponent<Image>();
        marks[i] = &scene.Add<Image>("Checkmark", Rect(5, 5, 20, 20), &toggles[i]->gameObject());
        toggles[i]->setGraphic(marks[i]);
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        toggles[i]->setGroup(&group);
        toggles[i]->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back({i, on}); });
    }
    scene.Play("click 150 25\nwait 1\nclick 150 25\nwait 1\n");
    scene.Step(5);
    // The second option came on and the first went off; clicking it again cannot turn the last one off.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(marks[0]->tintColor().a, 0.0f);
    EXPECT_EQ(marks[1]->tintColor().a, 1.0f);
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{toggles[1]});
    group.setAllowSwitchOff(true);
    toggles[1]->setIsOn(false);
    EXPECT_FALSE(group.AnyTogglesOn());
    // Without a group a click simply flips the value.
    toggles[2]->setGroup(nullptr);
    toggles[2]->setIsOn(true);
    toggles[1]->setIsOn(true);
    EXPECT_TRUE(toggles[2]->isOn());
}

class SliderTest : public ::testing::Test {
protected:
    // A track from x 50 to 250 at y 50..70, with a fill and a 20-unit handle filling their areas.
    SliderTest() {
        slider = &scene.Add<Slider>("Volume", Rect(50, 50, 200, 20));
        slider->gameObject().AddComponent<Image>();
        GameObject& fillArea = scene.Add("Fill Area", Rect(0, 0, 0, 0), &slider->gameObject()).gameObject();
        ui::EnsureRectTransform(fillArea).Stretch();
        fill = &scene.Add("Fill", Rect(0, 0, 0, 0), &fillArea);
        fill->setSizeDelta({0, 0});
        GameObject& handleArea = scene.Add("Handle Slide Area", Rect(0, 0, 0, 0), &slider->gameObject()).gameObject();
        ui::EnsureRectTransform(handleArea).Stretch();
        handle = &scene.Add<Image>("Handle", Rect(0, 0, 20, 0), &handleArea).rectTransform();
        handle->setPivot({0.5f, 0.5f});
        handle->setAnchoredPosition({0, 0});
        slider->setFillRect(fill);
        slider->setHandleRect(handle);
        slider->setMaxValue(10.0f);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    void Play(const std::string& script, int frames = 6) {
        scene.Play(script);
        scene.Step(frames);
    }

    std::vector<float> values;
    UiScene scene;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
};

TEST_F(SliderTest, PressingTheTrackJumpsThereAndDraggingFollowsThePointer) {
    Play("press 100 60\nwait 1\nmove 200 62\nwait 1\nmove 400 60\nwait 1\nrelease\n");
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // The fill reaches the value and the handle sits on it.
    slider->setValue(4.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);
    EXPECT_NEAR(handle->screenCenter().x, 50.0f + 0.4f * 200.0f, 1e-3f);
}

TEST_F(SliderTest, GrabbingTheHandleOffCentreDoesNotMoveItUntilThePointerMoves) {
    slider->SetValueWithoutNotify(5.0f);
    scene.Step();
    Play("press 156 60\nwait 1\nmove 176 60\nwait 1\nrelease\n");
    EXPECT_EQ(values, std::vector<float>{6.0f});  // moved by the 20 pixels dragged, no jump on the press
}

TEST_F(SliderTest, WholeNumbersDirectionAndInteractableShapeTheValue) {
    slider->setWholeNumbers(true);
    slider->setDirection(Slider::Direction::RightToLeft);
    Play("click 111 60\n", 3);  // 30.5 % from the left: 69.5 % of the way from the right
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.3f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
    slider->setInteractable(false);
    Play("click 240 60\n", 3);
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    // Values are clamped to the range; an impossible value is ignored.
    slider->setValue(25.0f);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->setMaxValue(5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(values.back(), 5.0f);
}

class InputFieldTest : public ::testing::Test {
protected:
    InputFieldTest() {
        field = &scene.Add<InputField>("NameField", Rect(20, 100, 200, 30));
        field->gameObject().AddComponent<Image>();
        Text& text = scene.Add<Text>("Text", Rect(5, 0, 190, 30), &field->gameObject());
        text.setHorizontalOverflow(ui::HorizontalWrapMode::Overflow);
        Text& hint = scene.Add<Text>("Placeholder", Rect(5, 0, 190, 30), &field->gameObject());
        hint.setText("Design name");
        field->setTextComponent(&text);
        field->setPlaceholder(&hint);
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        scene.Add<ui::Button>("Elsewhere", Rect(250, 100, 50, 30)).gameObject().AddComponent<Image>();
    }
    void Play(const std::string& script, int frames) {
        scene.Play(script);
        scene.Step(frames);
    }
    Text& shown() { return *field->textComponent(); }

    std::vector<std::string> changes;  // before the scene: the field still reports while it goes
    std::vector<std::string> ends;
    UiScene scene;
    InputField* field = nullptr;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretAndReturnEndsTheEdit) {
    Play("click NameField\nwait 1\ntype Orbit12\nwait 1\ntype \\b\\b\nwait 1\n"
         "key tap left\nwait 2\nkey tap left\nwait 2\ntype X\nwait 1\nkey tap home\nwait 2\ntype Ä\nwait 1\n"
         "key tap end\nwait 2\ntype \\n\n",
         20);
    EXPECT_EQ(field->text(), "ÄOrbXit");
    EXPECT_EQ(shown().text(), "ÄOrbXit");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"ÄOrbXit"});
    EXPECT_EQ(changes.front(), "Orbit12");
    EXPECT_EQ(changes.back(), "ÄOrbXit");
    EXPECT_FALSE(field->placeholder()->enabled());
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharactersAndTheLimitCountsCharacters) {
    field->setCharacterLimit(4);
    Play("click NameField\nwait 1\ntype 日本語の名前\nwait 1\ntype \\b\nwait 1\ntype ab\n", 6);
    EXPECT_EQ(field->text(), "日本語a");
    EXPECT_TRUE(field->isFocused());
    // The caret is drawn while editing: a thin quad in the caret colour over the text.
    const auto& vertices = scene.graphics->overlayBatch().vertices();
    EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(),
                            [&](const UIVertex& v) { return v.color == Color32(field->caretColor); }));
}

TEST_F(InputFieldTest, SelectionIsReplacedByTypingAndEscapeRestoresTheText) {
    field->setText("Kerbin");
    Play("click NameField\nwait 1\nkey down left shift\nkey tap left\nwait 2\nkey tap left\nwait 2\nkey up left shift\n"
         "wait 1\ntype st\n",
         10);
    EXPECT_EQ(field->text(), "Kerbst");
    Play("key down left ctrl\nkey tap a\nwait 2\nkey up left ctrl\nwait 1\n", 4);
    EXPECT_EQ(field->selectedText(), "Kerbst");
    Play("type Moon\nwait 1\nkey tap escape\n", 4);
    EXPECT_EQ(field->text(), "Kerbin");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.back(), "Kerbin");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditAndNumberFieldsTakeOnlyNumbers) {
    field->setContentType(InputField::ContentType::IntegerNumber);
    Play("click NameField\nwait 1\ntype 1a2-3\nwait 1\nkey tap home\nwait 2\ntype -\nwait 1\nclick Elsewhere\n", 10);
    EXPECT_EQ(field->text(), "-123");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"-123"});
    field->setContentType(InputField::ContentType::DecimalNumber);
    field->setText("3.1.4-");
    EXPECT_EQ(field->text(), "3.14");
    // Typing goes nowhere while the field is not being edited.
    Play("type 99\n", 2);
    EXPECT_EQ(field->text(), "3.14");
}

TEST(ScrollRectTest, DraggedContentFollowsThePointerAndSpringsBackPastItsEnd) {
    UiScene scene;
    auto& view = scene.Add<ui::ScrollRect>("List", Rect(50, 50, 100, 100));
    view.gameObject().AddComponent<Image>();
    view.gameObject().AddComponent<ui::RectMask2D>();
    view.horizontal = false;
    RectTransform& content = scene.Add("Content", Rect(0, 0, 100, 300), &view.gameObject());
    content.SetAnchors({0, 1}, {0, 1});
    content.setPivot({0, 1});
    content.setAnchoredPosition({0, 0});
    view.setContent(&content);
    // Dragged up by 60 pixels, the content moves 60 up (from the press, the drag threshold included).
    view.inertia = false;
    scene.Play("press 100 60\nwait 1\nmove 100 80\nwait 1\nmove 100 120\nwait 1\nrelease\n");
    scene.Step(6);
    EXPECT_NEAR(content.anchoredPosition().y, 60.0f, 1e-3f);
    // With inertia a flick keeps it going for a while after the release, slowing down.
    view.inertia = true;
    scene.Play("press 100 60\nwait 1\nmove 100 90\nwait 1\nmove 100 120\nwait 1\nrelease\n");
    scene.Step(4);
    const float released = content.anchoredPosition().y;
    EXPECT_GT(released, 110.0f);
    scene.Step(100);
    EXPECT_GT(content.anchoredPosition().y, released + 5.0f);
    EXPECT_LE(content.anchoredPosition().y, 200.0f + 0.5f);
    EXPECT_EQ(view.velocity(), Vector2::zero());
    view.setNormalizedPosition({0, 1});
    // Past the top end the content resists, then springs back to the end once let go.
    scene.Play("press 100 100\nwait 1\nmove 100 80\nwait 1\nmove 100 -100\nwait 1\nrelease\n");
    scene.Step(4);
    EXPECT_LT(content.anchoredPosition().y, 0.0f);
    EXPECT_GT(content.anchoredPosition().y, -140.0f);
    scene.Step(60);
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(view.normalizedPosition().y, 1.0f, 0.01f);
    // The wheel scrolls; the normalised position puts the end in view.
    view.setNormalizedPosition({0, 0});
    EXPECT_NEAR(content.anchoredPosition().y, 200.0f, 1e-3f);
    scene.Play("move 100 100\nscroll 1\n");
    scene.Step(2);
    EXPECT_NEAR(content.anchoredPosition().y, 200.0f - view.scrollSensitivity, 1e-3f);
}

}  // namespace
}  // namespace engine::test
