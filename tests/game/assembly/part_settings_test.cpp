// The part settings bar: its fields and sliders and how they map to sizes, resizing a tank
// (refilled, and undone with the editor's history), the initial-state switch as saved, painting
// a hidden fairing, and the size keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Button.h"
#include "game/assembly/PartSettings.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

class SettingsBar : public AssemblyScene {
protected:
    SettingsBar() {
        bar.partsList = catalogue;
        bar.SizePanel = &Child(barObject, "SizePanel");
        bar.PaintPanel = &Child(barObject, "PaintPanel");
        bar.StatePanel = &Child(barObject, "StatePanel");
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& row = Child(*bar.SizePanel, "Row" + std::to_string(i));
            engine::GameObject& fieldObject = Child(row, "Field");
            auto& field = fieldObject.AddComponent<engine::ui::InputField>();
            auto& text = Child(fieldObject, "Text").AddComponent<engine::ui::Text>();
            text.setRaycastTarget(false);
            field.setTextComponent(&text);
            field.onEndEdit.AddListener([this, i](const std::string&) { bar.SetSliderAdaptable(i); });
            auto& slider = Child(row, "Slider").AddComponent<engine::ui::Slider>();
            slider.setMinValue(1.0f);
            slider.setMaxValue(8.0f);
            slider.setWholeNumbers(true);
            slider.onValueChanged.AddListener([this, i](float) { bar.SetTextAdaptable(i); });
            bar.rows[static_cast<size_t>(i)] = &row;
            bar.fields[static_cast<size_t>(i)] = &field;
            bar.sliders[static_cast<size_t>(i)] = &slider;
        }
        colors = &bar.PaintPanel->AddComponent<ColorSelect>();
        for (size_t k = 0; k < catalogue->PaintTypes.size(); ++k)
            colors->buttons.emplace_back(&Child(*bar.PaintPanel, "Paint" + std::to_string(k)).AddComponent<engine::ui::Button>());
        colors->Select = &Child(*bar.PaintPanel, "Marker");
        bar.colors = colors;
        bar.stateToggle = &Child(*bar.StatePanel, "Toggle").AddComponent<engine::ui::Toggle>();
        bar.stateToggle->SetIsOnWithoutNotify(false);
        bar.SetAdaptableSettings(1.0f, 1.0f, 1.0f);
        editor.Settings = &bar;
        editor.SettingsBar = &barObject;
    }
    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& o = world.CreateGameObject(name, &parent.transform());
        engine::ui::EnsureRectTransform(o);
        return o;
    }
    // Typing into field i and leaving it.
    void Type(int i, const std::string& text) {
        bar.fields[static_cast<size_t>(i)]->setText(text);
        bar.fields[static_cast<size_t>(i)]->onEndEdit.Invoke(text);
    }
    // A tap on the part in the middle of the screen selects it for its settings.
    void TapMiddle() { Play({"press 640 360", "release"}); }

    engine::GameObject& barObject = Child(canvas, "SettingsBar");
    PartSettingsBar& bar = barObject.AddComponent<PartSettingsBar>();
    ColorSelect* colors = nullptr;
};

// A field holds the half-size, its slider the full size in whole metres, halves to even.
TEST_F(SettingsBar, ATypedHalfSizeSetsTheSliderToTwiceItRoundedHalvesToEvenAndTheSliderSetsHalfOfIt) {
    const struct {
        const char* typed;
        float slider;
    } cases[] = {{"1.25", 2.0f}, {"1.75", 4.0f}, {"0.75", 2.0f}, {"2.25", 4.0f}, {"3", 6.0f}, {"1,5", 3.0f}};
    for (const auto& c : cases) {
        Type(1, c.typed);
        EXPECT_FLOAT_EQ(bar.sliders[1]->value(), c.slider) << c.typed;
        EXPECT_EQ(bar.fields[1]->text(), c.typed) << "the field keeps what was typed";
    }
    Type(1, "1.25");
    bar.sliders[1]->setValue(3.0f);
    EXPECT_EQ(bar.fields[1]->text(), "1.5");
    EXPECT_FLOAT_EQ(bar.Field(1), 1.5f);
}

// Width 1 to 2 with the depth locked to the width: four times the cross-section, so four times
// the volume at the same height, and the tank is full again.
TEST_F(SettingsBar, ATankResizedFromOneToTwoHoldsFourTimesTheVolumeAndIsFullAndTheResizeIsUndone) {
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f}, nullptr, {}, 1.0f);
    Part& part = P(tank);
    pipeManager& node = *tank.GetComponent<pipeManager>();
    const float before = part.actualVolume;
    ASSERT_GT(before, 0.0f);
    TapMiddle();
    ASSERT_EQ(ConstructionHandler::SelectedObject.get(), &tank);
    EXPECT_EQ(bar.fields[0]->text(), "1") << "selecting the tank shows its own size";
    EXPECT_TRUE(bar.SizePanel->activeSelf());
    EXPECT_TRUE(bar.rows[0]->activeSelf() && !bar.rows[1]->activeSelf() && bar.rows[2]->activeSelf() &&
                !bar.rows[3]->activeSelf())
        << "a tank whose depth follows its width shows the diameter and height rows";
    Type(0, "2");
    Step();
    EXPECT_FLOAT_EQ(part.Width, 2.0f);
    EXPECT_FLOAT_EQ(part.Depth, 2.0f);
    EXPECT_NEAR(part.actualVolume, 4.0f * before, 1e-4f * before);
    EXPECT_FLOAT_EQ(node.fluidContent.volume, part.actualVolume);
    EXPECT_NEAR(part.actualMass, part.DryMass() + part.actualVolume * node.fluidContent.density, 1e-3f);

    Play({"press 640 650", "release"});  // a tap on nothing ends the selection, which records the edit
    ASSERT_FALSE(ConstructionHandler::SelectedObject);
    history.Undo();
    Step();
    const auto parts = PartsInHall();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_FLOAT_EQ(P(*parts[0]).Width, 1.0f);
    EXPECT_NEAR(P(*parts[0]).actualVolume, before, 1e-4f * before);
    history.Redo();
    Step();
    ASSERT_EQ(PartsInHall().size(), 1u);
    EXPECT_FLOAT_EQ(P(*PartsInHall()[0]).Width, 2.0f);
}

TEST_F(SettingsBar, TheInitialStateSwitchOnIsSavedAsStateOne) {
    engine::GameObject& leg = AddPart("Landing Leg", {0.0f, 2.0f, 0.0f});
    ASSERT_EQ(P(leg).numberOfStates, 2);
    TapMiddle();
    ASSERT_EQ(ConstructionHandler::SelectedObject.get(), &leg);
    EXPECT_TRUE(bar.StatePanel->activeSelf());
    EXPECT_FALSE(bar.SizePanel->activeSelf());
    bar.stateToggle->setIsOn(true);
    Step();
    EXPECT_EQ(serializeDataFromPart(leg).state, 1);
    bar.stateToggle->setIsOn(false);
    Step();
    EXPECT_EQ(serializeDataFromPart(leg).state, 0);
}

// With fairings hidden, the paint is recorded but the part stays see-through until fairings show.
TEST_F(SettingsBar, PaintingAHiddenFairingRecordsThePaintAndKeepsItHidden) {
    engine::GameObject& shell = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    Part& part = P(shell);
    part.BecomeInvisible = true;
    ConstructionHandler::FairingVisible = false;
    editor.RefreshFairingVisibility();
    TapMiddle();
    ASSERT_EQ(ConstructionHandler::SelectedObject.get(), &shell);
    colors->SelectColor(3);
    Step();
    EXPECT_EQ(part.TankPaint, 3);
    EXPECT_NE(part.TankColor->sharedMaterial(), catalogue->Paint(3));
    EXPECT_LT(part.TankColor->sharedMaterial()->color().a, 0.5f);
    EXPECT_FALSE(colors->buttons[3]->interactable());
    EXPECT_TRUE(colors->buttons[2]->interactable());
    editor.FairingVisibility(false);  // fairings shown
    EXPECT_EQ(part.TankColor->sharedMaterial(), catalogue->Paint(3));
    ConstructionHandler::FairingVisible = false;
}

// Q raises the diameter slider one step; from its maximum it goes back to 1.
TEST_F(SettingsBar, TheSizeKeysRaiseTheirSliderAndWrapFromTheMaximumToOne) {
    AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f}, nullptr, {}, 3.5f);
    TapMiddle();
    ASSERT_TRUE(ConstructionHandler::SelectedObject);
    EXPECT_FLOAT_EQ(bar.sliders[0]->value(), 7.0f);
    Play({"key tap q"});
    EXPECT_FLOAT_EQ(bar.sliders[0]->value(), 8.0f);
    EXPECT_EQ(bar.fields[0]->text(), "4");
    Play({"key tap q"});
    EXPECT_FLOAT_EQ(bar.sliders[0]->value(), 1.0f);
    EXPECT_EQ(bar.fields[0]->text(), "0.5");
}

}  // namespace
}  // namespace orvanta::test
