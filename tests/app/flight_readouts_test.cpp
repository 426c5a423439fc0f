// The flight interface of "Launch", on the real scene: the read-outs' rows under the altitude stack
// without gaps, the panel ends under the last one, the gauges hang under the panel, and with a
// target chosen no text of the interface covers another or lies under another control's plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/FlightDisplay.h"
#include "game/control/RocketController.h"
#include "game/flight/RocketManagement.h"
#include "game/vehicle/Part.h"
#include "tests/app/LaunchedGame.h"

namespace orvanta {
namespace {

bool Shown(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// Every shown, non-empty text under the object.
void CollectTexts(const engine::GameObject& root, std::vector<const engine::ui::Text*>& out) {
    for (const engine::ui::Text* text : root.GetComponentsInChildren<engine::ui::Text>())
        if (Shown(text->gameObject()) && !text->text().empty()) out.push_back(text);
}

// Where a text's letters are on the screen: its box narrowed to the text's own size, placed by
// its alignment (screen pixels, y up).
engine::Rect Ink(const engine::ui::Text& text) {
    const engine::Rect box = text.rectTransform().screenRect();
    const float units = text.rectTransform().rect().width;
    const float scale = units > 0.0f ? box.width / units : 1.0f;
    const float w = std::min(box.width, text.preferredWidth() * scale);
    const float h = std::min(box.height, text.preferredHeight() * scale);
    const int column = static_cast<int>(text.alignment()) % 3, row = static_cast<int>(text.alignment()) / 3;
    const float x = box.x + (box.width - w) * static_cast<float>(column) / 2.0f;
    const float y = row == 0 ? box.y + box.height - h : row == 1 ? box.y + (box.height - h) / 2.0f : box.y;
    return engine::Rect(x, y, w, h);
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class FlightReadouts : public LaunchedGame {
protected:
    engine::Rect ScreenRect(const char* name) {
        engine::GameObject* o = world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::ui::RectTransform>()->screenRect() : engine::Rect();
    }
    // No two texts overlap, and no image drawn after a text hides it unless it is the text's own
    // backdrop (an ancestor) or inside it.
    void ExpectNothingCovered(const std::vector<const engine::ui::Text*>& texts) {
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Overlap(Ink(*texts[i]), Ink(*texts[j])))
                    << "\"" << texts[i]->text() << "\" covers \"" << texts[j]->text() << "\"";

        // Nor does a plate drawn later hide a text of another control: every shown graphic in drawing
        // order, a text checked against the images that come after it and are not its own backdrop.
        std::vector<const engine::ui::Graphic*> drawn;
        for (const engine::ui::Graphic* g : world.FindObjectOfType<engine::ui::Canvas>()->gameObject().GetComponentsInChildren<engine::ui::Graphic>())
            if (Shown(g->gameObject()) && g->color().a > 0.0f) drawn.push_back(g);
        auto inside = [](const engine::GameObject& child, const engine::GameObject& parent) {
            for (const engine::Transform* t = &child.transform(); t; t = t->parent())
                if (&t->gameObject() == &parent) return true;
            return false;
        };
        for (size_t i = 0; i < drawn.size(); ++i) {
            const auto* text = dynamic_cast<const engine::ui::Text*>(drawn[i]);
            if (!text || text->text().empty()) continue;
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const auto* plate = dynamic_cast<const engine::ui::Image*>(drawn[j]);
                if (!plate || inside(text->gameObject(), plate->gameObject()) || inside(plate->gameObject(), text->gameObject())) continue;
                EXPECT_FALSE(Overlap(Ink(*text), plate->rectTransform().screenRect()))
                    << "\"" << plate->gameObject().name() << "\" hides \"" << text->text() << "\"";
            }
        }
    }
};

TEST_F(FlightReadouts, RowsStackTheGaugesHangUnderThePanelAndNoTextIsCoveredOrHidden) {
    ASSERT_NE(RocketManagement::RocketFocused.get(), nullptr);
    engine::GameObject* panel = world.Find("Telemetry");
    engine::GameObject* gauges = world.Find("Gauges");
    ASSERT_TRUE(panel && gauges);

    // On the pad: the state row names the state and the body, right under the altitude; the
    // apsis rows are hidden and leave no gap.
    const engine::GameObject* state = world.Find("StateRow");
    ASSERT_TRUE(state && Shown(*state));
    EXPECT_EQ(world.Find("StateText")->GetComponent<engine::ui::Text>()->text(), "Landed on Earth");
    const engine::Rect altitude = ScreenRect("AltitudeBlock"), stateRow = ScreenRect("StateRow");
    EXPECT_NEAR(altitude.yMin() - stateRow.yMax(), 4.0f, 1.0f);

    // The hottest part hot enough for the heat gauge: its name under the bar must not run into
    // the delta-v line, and the panel ends just above the gauges whatever it holds.
    for (Part* p : RocketManagement::RocketFocused->GetComponentsInChildren<Part>()) p->temperature = 0.8f * p->maximumTemperature;
    Step(20);
    const engine::Rect panelRect = ScreenRect("Telemetry");
    EXPECT_LE(panelRect.yMin(), stateRow.yMin());
    EXPECT_NEAR(panelRect.yMin() - ScreenRect("Gauges").yMax(), 12.0f, 1.0f);

    // A target chosen: its panel and read-out join the top centre.
    RocketController::SetDockingTarget(RocketController::kPlanetTarget, "Moon");
    Step(5);

    std::vector<const engine::ui::Text*> texts;
    CollectTexts(world.FindObjectOfType<engine::ui::Canvas>()->gameObject(), texts);
    ASSERT_GE(texts.size(), 20u);
    bool heatNamed = false;
    for (const engine::ui::Text* t : texts) heatNamed = heatNamed || t->gameObject().name() == "Percent";
    EXPECT_TRUE(heatNamed) << "the heat gauge did not show";
    ExpectNothingCovered(texts);

    // The map view keeps the flight controls and adds its own switches and markers.
    RocketController::ViewMode = RocketController::ViewModes::Rocket;
    world.FindObjectOfType<RocketController>()->ChangeViewMode();
    Step(5);
    ASSERT_EQ(RocketController::ViewMode, RocketController::ViewModes::Map);
    texts.clear();
    CollectTexts(world.FindObjectOfType<engine::ui::Canvas>()->gameObject(), texts);
    ExpectNothingCovered(texts);
}

}  // namespace
}  // namespace orvanta
