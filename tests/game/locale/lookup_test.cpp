// The two lookups with their fallbacks and log lines, and the translation of a scene's interface
// texts and of the part catalogue.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/locale/SettingsManager.h"
#include "game/locale/TranslateScene.h"
#include "game/locale/TranslationManager.h"
#include "game/vehicle/PartsList.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

// The incomplete rows are deliberate: an empty last cell is stored as an empty text, while a
// missing cell leaves the key out of the table. The look-ups treat the two differently.
const std::string kTable =
    "key,english,german,french\n"
    "menu.play,Play,Spielen,Jouer\n"
    "menu.quit,Quit,Beenden,\n"          // no French text
    "menu.only,Only English\n"           // no German or French cell
    "Fuel Tank.displayname,Fuel Tank,Treibstofftank,Réservoir\n"
    "Fuel Tank.description,Holds fuel.,Hält Treibstoff.,Contient du carburant.\n";

class TranslationTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with whatever table there is.
    static void Load(std::string_view language) { ASSERT_TRUE(TranslationManager::LoadTranslations(&kAsset, language)); }

    static inline const CSVAsset kAsset{"test", kTable};

    engine::test::LogCapture log;
};

TEST_F(TranslationTest, BeforeAnyLoadBothLookupsFallBackAndLog) {
    EXPECT_EQ(TranslationManager::Text("menu.play"), "menu.play");
    EXPECT_EQ(TranslationManager::TranslateText("menu.play", "Play"), "Play");
    // Each look-up has its own message, and the comparison also fixes their order and that nothing
    // else is logged.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"String ID not found or translations not loaded: menu.play",
                                                     "String ID not found: menu.play"}));
}

struct LookupCase {
    const char* key;
    const char* text;            // Text(key)
    const char* translated;      // TranslateText(key, "fallback")
    // Covers both look-ups: a key that is absent is logged by each of them, a key with an empty
    // text by neither.
    bool logged;
};

class Lookups : public TranslationTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookups, GiveTheTextOrTheirFallback) {
    Load("french");
    const LookupCase& c = GetParam();
    EXPECT_EQ(TranslationManager::Text(c.key), c.text);
    EXPECT_EQ(TranslationManager::TranslateText(c.key, "fallback"), c.translated);
    // The two messages differ right after "not found", so neither count includes the other's line.
    EXPECT_EQ(log.count("String ID not found or translations not loaded: " + std::string(c.key)), c.logged ? 1 : 0);
    EXPECT_EQ(log.count("String ID not found: " + std::string(c.key)), c.logged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lookups,
    ::testing::Values(LookupCase{"menu.play", "Jouer", "Jouer", false},
                      LookupCase{"menu.quit", "menu.quit", "fallback", false},   // present but empty: no log
                      LookupCase{"menu.only", "menu.only", "fallback", true},    // skipped line: absent
                      LookupCase{"Capsule", "Capsule", "fallback", true},        // a part's name that is no key
                      LookupCase{"", "", "fallback", true}));

// An interface under "UI": texts tagged "TranslatableText" are translated by their object name.
class SceneTranslationTest : public TranslationTest {
protected:
    // The object's name serves as the key, and shown is the text that has to survive when no
    // translation is found.
    engine::ui::Text& AddText(const std::string& name, engine::GameObject& parent, const std::string& shown,
                              bool translatable = true) {
        engine::GameObject& object = world.CreateGameObject(name, &parent.transform());
        if (translatable) object.setTag("TranslatableText");
        auto& text = object.AddComponent<engine::ui::Text>();
        text.setText(shown);
        return text;
    }

    // The members below are built in this order and depend on it: the world creates the
    // controller, which then receives the component.
    engine::World world;
    engine::GameObject& controller = world.CreateGameObject("SceneController");
    TranslationManager& translations = Translations(controller);
    engine::GameObject& ui = world.CreateGameObject("UI");

private:
    // Static because it runs while the fixture's members are still being initialised; it uses only
    // the controller passed in.
    static TranslationManager& Translations(engine::GameObject& controller) {
        auto& translations = controller.AddComponent<TranslationManager>();
        translations.all_languages = &kAsset;
        return translations;
    }
};

TEST_F(SceneTranslationTest, TranslatesTaggedTextsAtAnyDepthIncludingHiddenOnes) {
    engine::GameObject& panel = world.CreateGameObject("Panel", &ui.transform());
    engine::GameObject& hidden = world.CreateGameObject("Hidden", &panel.transform());
    // An inactive object must be reached too, or its text would appear untranslated once it is
    // shown.
    hidden.SetActive(false);
    auto& play = AddText("menu.play", panel, "Play");
    auto& deep = AddText("menu.play", hidden, "Play");
    auto& untagged = AddText("menu.play", panel, "Play", false);
    auto& unknown = AddText("menu.unknown", panel, "Designer's text");
    engine::GameObject& outside = world.CreateGameObject("Outside");
    auto& notUnderUi = AddText("menu.play", outside, "Play");

    // The component's own LoadTranslations takes the language from this setting, so it has to be
    // set first.
    SettingsManager::language = "german";
    translations.LoadTranslations();
    translations.TranslateGame();

    EXPECT_EQ(play.text(), "Spielen");
    EXPECT_EQ(deep.text(), "Spielen");
    EXPECT_EQ(untagged.text(), "Play");
    EXPECT_EQ(unknown.text(), "Designer's text");
    EXPECT_TRUE(log.contains("String ID not found: menu.unknown"));
    EXPECT_EQ(notUnderUi.text(), "Play");
    // Every object below "UI" is collected, each before its children; the "UI" object itself is not.
    ASSERT_EQ(translations.allUIChildren.size(), 6u);
    // "Hidden" was created in the panel before the texts, so its child comes before the panel's
    // own "menu.play". The full order is Panel, Hidden, the deep text, then the panel's three
    // texts: six objects.
    EXPECT_EQ(translations.allUIChildren[0]->name(), "Panel");
    EXPECT_EQ(translations.allUIChildren[1]->name(), "Hidden");
    EXPECT_EQ(translations.allUIChildren[2]->name(), "menu.play");
    // Three objects share this name, so the address is what proves that the deep one comes first.
    EXPECT_EQ(translations.allUIChildren[2].get(), &deep.gameObject());
}

TEST_F(SceneTranslationTest, SwitchingToALanguageWithoutAKeyKeepsThePreviousText) {
    auto& play = AddText("menu.play", ui, "Play");
    auto& quit = AddText("menu.quit", ui, "Quit");
    auto& only = AddText("menu.only", ui, "Only");

    SettingsManager::language = "german";
    translations.LoadTranslations();
    translations.TranslateGame();
    EXPECT_EQ(quit.text(), "Beenden");

    // The French load replaces the German table, so "Beenden" can survive only in the text object
    // itself.
    SettingsManager::language = "french";
    translations.LoadTranslations();
    translations.TranslateGame();
    EXPECT_EQ(play.text(), "Jouer");
    EXPECT_EQ(quit.text(), "Beenden");  // empty in French: the German text stays
    EXPECT_EQ(only.text(), "Only");     // no cell beyond English: the designer's text stays
    // The objects collected by the first call stay in the list, and are collected again.
    EXPECT_EQ(translations.allUIChildren.size(), 6u);
}

TEST_F(SceneTranslationTest, ObjectsDestroyedSinceTheyWereCollectedAreSkipped) {
    auto& gone = AddText("menu.play", ui, "Play");
    // No table is loaded yet. This call only puts the object on the list and leaves its text as it
    // is.
    translations.TranslateGame();
    world.Destroy(gone.gameObject());
    // The step carries out the destruction, so the next call meets a reference whose object is
    // gone.
    world.Step(0.02);
    Load("german");
    translations.TranslateGame();
    // The dead entry stays on the list as an empty reference, so code that walks the list must
    // check each one.
    ASSERT_EQ(translations.allUIChildren.size(), 1u);
    EXPECT_FALSE(translations.allUIChildren[0]);
}

TEST_F(SceneTranslationTest, TranslatesTheCatalogueByPartName) {
    PartsList catalogue;
    auto empty = [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        return w.CreateGameObject("Template", parent);
    };
    // The template's name gives the keys: "Fuel Tank" is looked up as "Fuel Tank.displayname" and
    // "Fuel Tank.description". The objects that the templates would create play no part.
    catalogue.Parts = {engine::Template("Fuel Tank", empty), engine::Template("Capsule", empty)};
    catalogue.PartsDisplayName = {"Fuel Tank", "Capsule"};
    catalogue.PartsDescription = {"Holds fuel.", "Seats two."};
    translations.OrvantaParts = &catalogue;

    Load("french");
    translations.TranslateGame();
    // "Capsule" has no row, so its present entry serves as the fallback and stays, for the name as
    // for the description.
    EXPECT_EQ(catalogue.PartsDisplayName, (std::vector<std::string>{"Réservoir", "Capsule"}));
    EXPECT_EQ(catalogue.PartsDescription, (std::vector<std::string>{"Contient du carburant.", "Seats two."}));
    EXPECT_TRUE(log.contains("String ID not found: Capsule.displayname"));
    EXPECT_TRUE(log.contains("String ID not found: Capsule.description"));
}

TEST_F(SceneTranslationTest, ACatalogueWithShorterListsIsTranslatedAsFarAsItsListsGo) {
    PartsList catalogue;
    catalogue.Parts = {engine::Template("Fuel Tank", [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        return w.CreateGameObject("Template", parent);
    })};
    // One template, two descriptions and no display names: only index 0 exists in both the
    // templates and the descriptions. The second description stays as it is, and the empty name
    // list must be neither read nor extended.
    catalogue.PartsDescription = {"Holds fuel.", "An entry without a template"};
    translations.OrvantaParts = &catalogue;
    Load("german");
    translations.TranslateGame();
    EXPECT_EQ(catalogue.PartsDescription, (std::vector<std::string>{"Hält Treibstoff.", "An entry without a template"}));
    EXPECT_TRUE(catalogue.PartsDisplayName.empty());
}

TEST_F(SceneTranslationTest, TranslateSceneTranslatesTheSceneWhenItStarts) {
    auto& play = AddText("menu.play", ui, "Play");
    Load("german");
    world.CreateGameObject("Translator").AddComponent<TranslateScene>();
    // Adding the component changes nothing yet; the translation happens in the first step, when it
    // starts.
    EXPECT_EQ(play.text(), "Play");
    world.Step(0.02);
    EXPECT_EQ(play.text(), "Spielen");
}

// Uses a plain TEST because the fixture would add the very component that has to be absent. The
// controller exists without it, and the step must log this and carry on.
TEST(TranslateScene, WithoutATranslationComponentItSaysSoAndLeavesTheTexts) {
    engine::World world;
    engine::test::LogCapture log;
    world.CreateGameObject("SceneController");
    world.CreateGameObject("Translator").AddComponent<TranslateScene>();
    world.Step(0.02);
    EXPECT_TRUE(log.contains("no TranslationManager on \"SceneController\""));
}

}  // namespace
}  // namespace orvanta
