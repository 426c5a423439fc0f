// The stepping selector: wrapping and stopping at the ends, and its label with the translated
// words read a fifth of a second after start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/DropNotDown.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

namespace orvanta {
namespace {

// Stepping forward from the last of three items goes from 2 to 0, while stepping back from 0 stays
// at 0. An index left over from a longer list is brought back into range: from 7, Add gives 0 and
// InAdd(-1) gives 2. With an empty list InAdd(-1) gives 0.
TEST(DropNotDownTest, StepsThroughTheItemsWrappingForwardAndStoppingAtTheFirstGoingBack) {
    enum Op { Add, InAddUp, InAddDown, InAddZero };
    const struct Case {
        const char* name;
        int items, from;
        Op op;
        int to;
    } cases[] = {
        {"Add in the middle", 3, 1, Add, 2},
        {"Add at the last wraps to the first", 3, 2, Add, 0},
        {"InAdd(1) at the last wraps too", 3, 2, InAddUp, 0},
        {"InAdd(-1) in the middle", 3, 2, InAddDown, 1},
        {"InAdd(-1) at the first stays there", 3, 0, InAddDown, 0},
        {"InAdd(0) does nothing", 3, 1, InAddZero, 1},
        {"one item: Add stays on it", 1, 0, Add, 0},
        {"no items: Add does nothing", 0, 0, Add, 0},
        {"an index past the end: Add starts again", 3, 7, Add, 0},
        {"an index past the end: InAdd(-1) goes to the last", 3, 7, InAddDown, 2},
        {"no items, an index left over: InAdd(-1) goes to 0", 0, 4, InAddDown, 0},
    };
    engine::test::SceneFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own selector, and no frame is run, so the result comes from the one
        // call alone.
        DropNotDown& d = f.world.CreateGameObject("Selector").AddComponent<DropNotDown>();
        for (int i = 0; i < c.items; ++i) d.Items.push_back("x" + std::to_string(i + 1));
        d.value = c.from;
        switch (c.op) {
            case Add: d.Add(); break;
            case InAddUp: d.InAdd(1.0f); break;
            case InAddDown: d.InAdd(-1.0f); break;
            case InAddZero: d.InAdd(0.0f); break;
        }
        EXPECT_EQ(d.value, c.to);
    }
}

// The translation table is static and outlives a test, so the fixture puts its own in place and
// restores the earlier one afterwards.
class DropNotDownLabelTest : public ::testing::Test {
protected:
    DropNotDownLabelTest() {
        // The key is the name of the label's game object, not of the selector's.
        TranslationManager::appStrings = TranslationManager::Table{{"TimeWarpLabel", "Zeitraffer"}};
        engine::GameObject& ui = f.world.CreateGameObject("UI");
        ui.AddComponent<engine::ui::Canvas>();
        label = &f.world.CreateGameObject("TimeWarpLabel", &ui.transform()).AddComponent<engine::ui::Text>();
        selector = &f.world.CreateGameObject("TimeWarp", &ui.transform()).AddComponent<DropNotDown>();
        selector->text = label;
        selector->Items = {"x1", "x5", "x25"};
    }
    ~DropNotDownLabelTest() override { TranslationManager::appStrings = saved; }

    // Initialised before the constructor body runs, so it holds the table as it was before line-up
    // of the test's own words.
    std::optional<TranslationManager::Table> saved = TranslationManager::appStrings;
    engine::test::SceneFixture f;
    engine::ui::Text* label = nullptr;
    DropNotDown* selector = nullptr;
};

// Frames last 20 ms: after 8 the clock is at 0.16 s, short of the 0.2 s delay, and after 13 it is
// at 0.26 s. Until then the label is the empty words, the separating space and the item.
TEST_F(DropNotDownLabelTest, ShowsTheTranslatedWordsAndTheItemEveryFrame) {
    f.Step(8);  // 0.16 s: the words are not read yet
    EXPECT_EQ(selector->basetext, "");
    EXPECT_EQ(label->text(), " x1");
    f.Step(5);
    EXPECT_EQ(selector->basetext, "Zeitraffer");
    EXPECT_EQ(label->text(), "Zeitraffer x1");
    selector->Add();
    f.Step();
    EXPECT_EQ(label->text(), "Zeitraffer x5");
}

// With three items, 3 is the first index past the end; after clearing the list even 0 is outside.
// Both must leave out the item and the space before it.
TEST_F(DropNotDownLabelTest, AnIndexOutsideTheListShowsTheWordsAlone) {
    f.Step(13);
    selector->value = 3;
    f.Step();
    EXPECT_EQ(label->text(), "Zeitraffer");
    selector->Items.clear();
    selector->value = 0;
    f.Step();
    EXPECT_EQ(label->text(), "Zeitraffer");
}

TEST_F(DropNotDownLabelTest, AMissingKeyShowsTheKeyAndIsLogged) {
    engine::test::LogCapture log;
    // Renamed before the first frame, so the delayed lookup uses the new name as its key.
    label->gameObject().setName("NoSuchLabel");
    f.Step(13);
    EXPECT_EQ(label->text(), "NoSuchLabel x1");
    EXPECT_TRUE(log.contains("NoSuchLabel"));
}

}  // namespace
}  // namespace orvanta
