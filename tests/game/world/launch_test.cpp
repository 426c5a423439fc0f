// The launch step: the new spacecraft's id, the pad cleared within 100 m, the record and the
// design copy it writes (shifted onto the ground), the working copy, the site chosen by name, the
// failures that leave the world as it was, and the site buttons of the planner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/SetLaunchSite.h"
#include "tests/game/world/WorldScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta::test {
namespace {

using ::testing::HasSubstr;

// The pad lies on the y axis, so the outward direction there is plain +y and a distance from the
// pad can be worked out in the head from the offsets in x and y.
const engine::DoubleVector3 kPad{0.0, 637100.0, 0.0};

// Fixture for the launch tests. Launch() hands the site straight to GenerateRocket(), while
// Generate() takes no arguments and finds the site by name in the planet catalogue, so tests of
// Generate() fill in their own site lists.
class LaunchTest : public WorldScene {
protected:
    LaunchTest() { planetCatalogue.celestial_bodies[0].launch_locations = {Site("Alcantara", "Earth", kPad)}; }

    // The parameter hides the inherited function of the same name, hence this->design(). The
    // ASSERT leaves only this helper when it fails, so the test that called it runs on.
    void Library(const std::string& name, const SavedRocket& design) { ASSERT_TRUE(WriteDesign(this->design(name), design)); }
    // Launches a saved design from the pad; the new id.
    int32_t Launch(const std::string& name) {
        // The last argument says whether the working copy is launched; false takes the named
        // design from the library.
        const engine::Result<int32_t> id = generator.GenerateRocket(name, Site("Alcantara", "Earth", kPad), false);
        // A refused launch marks the test as failed and returns 0, an id that no launch gives,
        // since ids start at 1 in an empty world.
        EXPECT_TRUE(id) << (id ? "" : id.error());
        return id ? id.value() : 0;
    }
    // Every file of the world folder with its text.
    std::vector<std::pair<std::string, std::string>> WorldFiles() const {
        // Name and text are kept together, so comparing two of these lists finds a file that was
        // added, removed or renamed as well as one whose text changed.
        std::vector<std::pair<std::string, std::string>> files;
        for (const std::string& file : FilesUnder(data("Worlds"))) files.emplace_back(file, ReadText(data("Worlds") / file));
        return files;
    }
};

// The highest id comes first in the list on purpose. The last id plus one, the focused id plus one
// and the count plus one would each give 3; only the highest plus one gives 8.
TEST_F(LaunchTest, TheNewSpacecraftTakesTheHighestIdPlusOneAndBecomesTheFocus) {
    World w;
    w.rocket_focused_id = 2;
    w.spacecrafts = {Craft(7), Craft(2)};
    WriteWorld(w);
    Library("Sky Hopper", ProbeDesign("Sky Hopper"));
    EXPECT_EQ(Launch("Sky Hopper"), 8);

    const World after = ReadWorld();
    ASSERT_EQ(after.spacecrafts.size(), 3u);
    const SpaceCrafts& craft = after.spacecrafts.back();
    EXPECT_EQ(craft.id, 8);
    EXPECT_EQ(craft.launch_id, 8);
    EXPECT_EQ(after.rocket_focused_id, 8);
    EXPECT_EQ(craft.build_name, "Sky Hopper");
    EXPECT_EQ(craft.state, "Landed");
    EXPECT_EQ(craft.reference_planet, "Earth");
    EXPECT_EQ(craft.position.y, kPad.y);
    EXPECT_EQ(craft.velocity.magnitude(), 0.0);
    EXPECT_EQ(craft.throttle, 8.0f);
    EXPECT_EQ(craft.apogee, 0.0f);
    EXPECT_TRUE(craft.accomplishments.empty());
    EXPECT_EQ(after.lastGeneratedRocketName, "Sky Hopper");
    EXPECT_EQ(after.lastGeneratedRocketLaunchLocation, "Alcantara");
    EXPECT_FALSE(after.lastGeneratedRocketIsPersistent);
    // The copy is filed under the new id, not under the design's name.
    EXPECT_TRUE(fs::exists(copy(8)));

    // With no spacecraft there is no highest id, and counting starts at 1.
    EXPECT_EQ(RocketGenerator::WorldNextSpacecraftID(World{}), 1);
}

// A spacecraft is removed only when both conditions hold: it belongs to the site's planet and it
// is no more than 100 m from the pad. The cases break one condition at a time.
TEST_F(LaunchTest, ThePadIsClearedWithin100MetresOnTheSitesPlanetOnly) {
    struct Case {
        const char* what;
        const char* planet;
        engine::DoubleVector3 position;
        // The limit itself is cleared: 60² + 80² = 100², so that spacecraft goes. With 80.0001 the
        // distance is about 100.00008 m and it stays, which needs double precision, as floats near
        // 637100 are 0.0625 apart. A distance that is not a number compares false with any limit,
        // so that record must stay too.
        bool stays;
    };
    // 100 m along a direction that is not an axis: (60, 80, 0) from the pad.
    const Case cases[] = {
        {"exactly 100 m away", "Earth", {kPad.x + 60.0, kPad.y + 80.0, kPad.z}, false},
        {"on the pad", "Earth", kPad, false},
        {"just beyond 100 m", "Earth", {kPad.x + 60.0, kPad.y + 80.0001, kPad.z}, true},
        {"at the same place on another planet", "Moon", kPad, true},
        {"at a place that is not a number", "Earth", {std::numeric_limits<double>::quiet_NaN(), kPad.y, kPad.z}, true},
    };
    World w;
    // The cases get the ids 1 to 5, which is why the launch below must return 6. Each spacecraft
    // also gets a design copy, so the end of the test can look for the copies of the cleared ones.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SpaceCrafts c = Craft(static_cast<int32_t>(i) + 1, cases[i].what);
        c.reference_planet = cases[i].planet;
        c.position = cases[i].position;
        w.spacecrafts.push_back(c);
        WriteCopy(c.id, ProbeDesign(cases[i].what));
    }
    WriteWorld(w);
    Library("Sky Hopper", ProbeDesign("Sky Hopper"));
    EXPECT_EQ(Launch("Sky Hopper"), 6);

    // Build names carry the case texts, so a mismatch shows which case went wrong. The comparison
    // also fixes the order: the spacecraft that stay keep their places and the new one comes last.
    std::vector<std::string> kept;
    for (const SpaceCrafts& c : ReadWorld().spacecrafts) kept.push_back(c.build_name);
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.stays) expected.push_back(c.what);
    expected.push_back("Sky Hopper");
    EXPECT_EQ(kept, expected);
    // The copies of the cleared spacecraft stay on disk.
    EXPECT_TRUE(fs::exists(copy(1)));
    EXPECT_TRUE(fs::exists(copy(2)));
}

// Clearing first would empty the list and give the new spacecraft the id 1. Counting first gives 5
// + 1 = 6, so the id of a spacecraft just cleared, whose design copy stays on disk, is not handed
// out again by this launch.
TEST_F(LaunchTest, TheIdIsCountedBeforeThePadIsCleared) {
    World w;
    SpaceCrafts onPad = Craft(5);
    onPad.position = kPad;
    w.spacecrafts = {onPad};
    WriteWorld(w);
    Library("Sky Hopper", ProbeDesign("Sky Hopper"));
    EXPECT_EQ(Launch("Sky Hopper"), 6);
    const World after = ReadWorld();
    ASSERT_EQ(after.spacecrafts.size(), 1u);
    EXPECT_EQ(after.spacecrafts[0].id, 6);
}

// Two names are in play. The record takes the name stored inside the design, "Being built", while
// the world remembers the name the launch was asked for, "Persistent", together with the flag that
// tells it apart from a library design.
TEST_F(LaunchTest, TheWorkingCopyLaunchesUnderItsOwnNameAsPersistent) {
    ASSERT_TRUE(WriteDesign(data("Rockets/Persistent/Persistent.build"), ProbeDesign("Being built", 2)));
    const engine::Result<int32_t> id = generator.GenerateRocket("Persistent", Site("Alcantara", "Earth", kPad), true);
    ASSERT_TRUE(id);
    const World after = ReadWorld();
    EXPECT_EQ(after.spacecrafts.back().build_name, "Being built");
    EXPECT_EQ(after.lastGeneratedRocketName, "Persistent");
    EXPECT_TRUE(after.lastGeneratedRocketIsPersistent);
    // Two parts show that the copy was made from the working design written above.
    EXPECT_EQ(ReadDesign(copy(id.value())).value().Parts.size(), 2u);
}

// The shift brings the lowest bottom edge, pos.y minus half the part's height, to 0. It is one
// value for the whole design, so the parts keep their places relative to each other.
TEST_F(LaunchTest, TheCopyStandsOnTheGroundAndTheLibraryDesignIsUntouched) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> parts;  // catalogue name, pos.y
        // Worked out from the lowest known part: the fairing's bottom is 0.5 - 2 = -1.5, so
        // everything rises 1.5; the probe's is -3 - 0.5 = -3.5, so 3.5; the high tank's is 151 - 1
        // = 150, so -150. "Gizmo" has no height to go by and is left out of the search, yet it
        // moves with the rest, from -50 to -51. Without any known part nothing moves.
        float shift;                                       // m added to every pos.y
    };
    // Catalogue half-heights: Probe 0.5, Tank 1, Fairing 2; "Gizmo" is not in the catalogue.
    const Case cases[] = {
        {"a fairing at 0.5", {{"Fairing", 0.5f}, {"Probe", 4.0f}}, 1.5f},
        {"a probe below the floor", {{"Probe", -3.0f}, {"Tank", 1.0f}}, 3.5f},
        {"an unknown part lower still", {{"Gizmo", -50.0f}, {"Tank", 2.0f}}, -1.0f},
        {"a design high above its origin", {{"Tank", 151.0f}}, -150.0f},
        {"only unknown parts", {{"Gizmo", 7.0f}}, 0.0f},
    };
    // The cases share one world. Each launch clears the spacecraft of the case before from the pad
    // but still counts its id, so every case writes a copy of its own, found through the returned
    // id.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedRocket design;
        design.name = "Test";
        design.version_number = "1.0.0";
        int32_t id = 0;
        for (const auto& [name, y] : c.parts) {
            Parts part;
            part.name = name;
            part.id = ++id;
            // The sideways offsets are not zero, so a shift that touched x would show.
            part.pos = {0.25f, y, -0.5f};
            design.Parts.push_back(part);
        }
        Library("Test", design);
        // The file's text is taken before the launch and compared afterwards, which also catches a
        // design that was rewritten with equal values.
        const std::string library = ReadText(this->design("Test"));
        const int32_t launched = Launch("Test");
        const SavedRocket copied = ReadDesign(copy(launched)).value();
        ASSERT_EQ(copied.Parts.size(), design.Parts.size());
        for (size_t i = 0; i < design.Parts.size(); ++i) {
            EXPECT_FLOAT_EQ(copied.Parts[i].pos.y, design.Parts[i].pos.y + c.shift);
            EXPECT_EQ(copied.Parts[i].pos.x, 0.25f);
        }
        EXPECT_EQ(copied.version_number, "1.0.0");
        EXPECT_EQ(ReadText(this->design("Test")), library);
    }
}

// The record stores only three angles, so the test turns the up and forward vectors by them and
// checks where they end up. Comparing angles directly would be too strict, as different triples
// can describe the same attitude.
TEST_F(LaunchTest, TheSpacecraftStandsUprightFacingTheSitesForwardDirection) {
    // The site lies off all three axes, so a mixed-up axis or sign shows. Its forward direction is
    // already level there: 0.8 * 300000 - 0.6 * 400000 = 0.
    const LaunchLocation site = Site("Slope", "Earth", {300000.0, 400000.0, -250000.0}, {0.8f, -0.6f, 0.0f});
    Library("Sky Hopper", ProbeDesign("Sky Hopper"));
    ASSERT_TRUE(generator.GenerateRocket("Sky Hopper", site, false));
    const engine::Vector3 angles = ReadWorld().spacecrafts.back().rotation;
    // The angles are stored from 0 up to but not including 360, so a negative turn must have been
    // wrapped: -90 would be 270.
    for (float angle : {angles.x, angles.y, angles.z}) {
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
    // Rotating z, then x, then y degrees about the fixed axes, by hand.
    const auto turn = [](engine::Vector3 v, int axis, float degrees) {
        // The turns use plain sines and cosines in double rather than the engine's quaternions, so
        // a mistake in those cannot hide itself here. The axis is 0 for x, 1 for y and anything
        // else for z.
        const double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
        const double x = v.x, y = v.y, z = v.z;
        if (axis == 0) return engine::Vector3(static_cast<float>(x), static_cast<float>(c * y - s * z), static_cast<float>(s * y + c * z));
        if (axis == 1) return engine::Vector3(static_cast<float>(c * x + s * z), static_cast<float>(y), static_cast<float>(-s * x + c * z));
        return engine::Vector3(static_cast<float>(c * x - s * y), static_cast<float>(s * x + c * y), static_cast<float>(z));
    };
    // The innermost call acts first: z, then x, then y. Turns about different axes do not commute,
    // so another order would give another attitude from the same angles.
    const auto rotate = [&](engine::Vector3 v) { return turn(turn(turn(v, 2, angles.z), 0, angles.x), 1, angles.y); };
    const engine::Vector3 up = rotate(engine::Vector3::up());
    const engine::Vector3 forward = rotate(engine::Vector3::forward());
    // Up at a site points from the planet's centre through the site, which is the site's position
    // scaled to length 1.
    const engine::Vector3 radial = site.position.normalized().toVector3();
    EXPECT_NEAR(up.x, radial.x, 1e-4);
    EXPECT_NEAR(up.y, radial.y, 1e-4);
    EXPECT_NEAR(up.z, radial.z, 1e-4);
    // Forward is the site's direction made horizontal there.
    const engine::Vector3 horizontal = (site.forward - radial * engine::Vector3::Dot(site.forward, radial)).normalized();
    EXPECT_NEAR(forward.x, horizontal.x, 1e-4);
    EXPECT_NEAR(forward.y, horizontal.y, 1e-4);
    EXPECT_NEAR(forward.z, horizontal.z, 1e-4);
}

TEST_F(LaunchTest, GenerateLaunchesTheChosenDesignFromTheLastSiteOfThatName) {
    // The sites differ in x, so the position in the record tells which one was taken. "Twin"
    // exists on both bodies, with x = 1 on the first and x = 3 on the second.
    planetCatalogue.celestial_bodies[0].launch_locations = {Site("Twin", "Earth", {1.0, 637100.0, 0.0}),
                                                            Site("Other", "Earth", {2.0, 637100.0, 0.0})};
    planetCatalogue.celestial_bodies[1].launch_locations = {Site("Twin", "Moon", {3.0, 173700.0, 0.0})};
    Library("Sky Hopper", ProbeDesign("Sky Hopper"));

    // Nothing chosen: nothing happens.
    const engine::Result<int32_t> nothing = generator.Generate();
    ASSERT_TRUE(nothing);
    // Having nothing to launch counts as success with the id 0, not as an error, and no world file
    // is written.
    EXPECT_EQ(nothing.value(), 0);
    EXPECT_FALSE(fs::exists(worldInfo()));

    // The choice is held in static members, which must be set before Generate() is called.
    RocketGenerator::rocketName = "Sky Hopper";
    RocketGenerator::launchLocationName = "Twin";
    ASSERT_EQ(generator.Generate().value(), 1);
    EXPECT_EQ(ReadWorld().spacecrafts.back().reference_planet, "Moon");
    EXPECT_EQ(ReadWorld().spacecrafts.back().position.x, 3.0);

    // A site no planet has: an empty site, nowhere; the pad clearing keeps every spacecraft.
    RocketGenerator::launchLocationName = "Atlantis";
    // An unknown site does not stop the launch. The spacecraft from the Moon stays because its
    // planet differs from the empty site's, which leaves two records.
    ASSERT_EQ(generator.Generate().value(), 2);
    const World after = ReadWorld();
    ASSERT_EQ(after.spacecrafts.size(), 2u);
    EXPECT_EQ(after.spacecrafts.back().reference_planet, "");
    EXPECT_EQ(after.spacecrafts.back().position.magnitude(), 0.0);
    // The world records the name of the site that was used, here empty, and not the name that was
    // asked for.
    EXPECT_EQ(after.lastGeneratedRocketLaunchLocation, "");
}

// Each case breaks a different step of the launch. The world holds the id 1, so the launch would
// write copy(2), which is the path that the blocked case puts in the way.
TEST_F(LaunchTest, AFailedLaunchLeavesTheWorldAsItWas) {
    World w;
    w.rocket_focused_id = 1;
    w.spacecrafts = {Craft(1)};
    WriteWorld(w);
    WriteCopy(1, ProbeDesign("One"));
    Library("Sky Hopper", ProbeDesign("Sky Hopper"));
    // The text stops in the middle of an object, so the reader must fail, and the error must give
    // the file and the line.
    WriteText(design("Broken"), "{\"name\": ");
    struct Case {
        const char* what;
        std::string design;
        // Runs before the files are listed, so the damage done here is not taken for something the
        // launch did.
        std::function<void()> prepare;
        std::string reason;
    };
    // The order matters, as nothing is repaired between cases. The unreadable world comes last
    // because it would spoil the others. The folder at copy(2) is still in the way by then, so the
    // reason reported there shows that the world is read before the copy is written.
    const std::vector<Case> cases = {
        {"a design that does not exist", "Nowhere", [] {}, "there is no design \"Nowhere\""},
        {"a name that cannot name a design", "../Persistent", [] {}, "cannot name a design"},
        {"a design that cannot be read", "Broken", [] {}, "Broken.build:1:"},
        {"a design copy that cannot be written", "Sky Hopper",
         [this] { fs::create_directories(copy(2) / "in the way"); }, copy(2).string()},
        {"a world that cannot be read", "Sky Hopper", [this] { WriteText(worldInfo(), "{{"); },
         "the world cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const auto before = WorldFiles();
        // A fresh capture for each case, so the message of an earlier refusal cannot satisfy the
        // check.
        engine::test::LogCapture log;
        const engine::Result<int32_t> id = generator.GenerateRocket(c.design, Site("Alcantara", "Earth", kPad), false);
        ASSERT_FALSE(id);
        EXPECT_THAT(id.error(), HasSubstr(c.reason));
        EXPECT_TRUE(log.contains("Launch refused, the world is left as it was"));
        EXPECT_EQ(WorldFiles(), before);
    }
}

// --- the site buttons --------------------------------------------------------------------------

class SiteButtonTest : public WorldScene {
protected:
    // The presses below move at most 11 pixels, well under this threshold, so the event system
    // still reports a click and a refusal has to come from SetLaunchSite.
    SiteButtonTest() { events.setPixelDragThreshold(100); }  // so a press that moves a little still clicks
    ~SiteButtonTest() override { input.reset(); }

    // A site button in the list: a picture that takes presses, three children and the marker.
    engine::GameObject& SiteButton(const std::string& site) {
        // The object's name is the only place where the button is told its site.
        engine::GameObject& object = world.CreateGameObject(site, &list.container->transform());
        engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
        rect.setSizeDelta({200.0f, 200.0f});
        object.AddComponent<engine::ui::Image>();
        auto& launchSite = object.AddComponent<SetLaunchSite>();
        // The listener holds a Ref to the component, so the component has to be added before the
        // button is wired.
        object.AddComponent<engine::ui::Button>().onClick.AddListener(
            [chooser = engine::Ref<SetLaunchSite>(&launchSite)] { chooser->Set(); });
        // The order counts: the marker must be the fourth child, as the tests reach it with
        // GetChild(3).
        for (const char* child : {"Picture", "Name", "Planet", "Selected"})
            world.CreateGameObject(child, &object.transform());
        return object;
    }
    std::string CentreOf(const engine::GameObject& button, float dx = 0.0f) const {
        // The list lays out its buttons, so the layout has to be brought up to date before a
        // centre is read from it.
        engine::ui::Canvas::ForceUpdateCanvases();
        const engine::Vector2 c = button.GetComponent<engine::ui::RectTransform>()->screenCenter();
        return std::to_string(c.x + dx) + " " + std::to_string(c.y);
    }
    void Play(const std::string& script, int frames) {
        input = std::make_unique<engine::ScriptedInput>(script, "site test");
        Step(frames);
    }

    engine::ui::EventSystem& events = world.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    CraftList list = MakeCraftList(world, ui.transform());
    std::unique_ptr<engine::ScriptedInput> input;
};

TEST_F(SiteButtonTest, APressChoosesTheSiteUnlessItEndsMoreThanTenPixelsToTheSide) {
    engine::GameObject& kourou = SiteButton("Kourou");
    engine::GameObject& alcantara = SiteButton("Alcantara");
    // One frame lets the buttons set their markers. Alcantara is marked although it was added
    // second and nothing has been pressed.
    Step();
    EXPECT_TRUE(alcantara.transform().GetChild(3).gameObject().activeSelf());
    EXPECT_FALSE(kourou.transform().GetChild(3).gameObject().activeSelf());

    struct Case {
        const char* what;
        float pressedAt;  // pixels to the side of where the release lands
        const char* chosen;
    };
    // The limit lies between the cases: 11 pixels is refused to either side and exactly 10 still
    // chooses the site.
    const Case cases[] = {{"11 pixels left", -11.0f, "Alcantara"}, {"11 pixels right", 11.0f, "Alcantara"},
                          {"10 pixels left", -10.0f, "Kourou"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back for each case, so that a refused press, which leaves the choice alone, can be
        // told from one that chose Kourou.
        RocketGenerator::launchLocationName = "Alcantara";
        // The press lands off centre and the release on the centre. The waits put press, move and
        // release into separate frames, and four frames are enough to play the script to its end.
        Play("press " + CentreOf(kourou, c.pressedAt) + "\nwait 1\nmove " + CentreOf(kourou) + "\nwait 1\nrelease\n", 4);
        EXPECT_EQ(RocketGenerator::launchLocationName, c.chosen);
        EXPECT_EQ(kourou.transform().GetChild(3).gameObject().activeSelf(), std::string(c.chosen) == "Kourou");
        EXPECT_EQ(alcantara.transform().GetChild(3).gameObject().activeSelf(), std::string(c.chosen) == "Alcantara");
    }
}

}  // namespace
}  // namespace orvanta::test
