// The mission sequence: judging a flight, the mission display of the title menu, and its link
// opener, which opens web addresses only and never holds up a frame.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/WebLinks.h"
#include "engine/ui/Text.h"
#include "game/content/Missions.h"
#include "game/world/MissionDisplayer.h"
#include "game/world/MissionManager.h"
#include "game/world/OpenURL.h"
#include "tests/game/world/FlowScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using Tags = std::vector<std::string>;

// Follows a mission from the judging rule to the screen and the outgoing link. The first tests
// hand tag lists to MissionManager::UpdateMissionStatus, which reads and advances the static
// missionInt, so they set that index before the first call. The display tests build a panel in a
// FlowScene world, let it run a frame and read its labels. The link tests put a recorder in place
// of the process-wide browser hook and compare what was opened with what was logged.
TEST(MissionEvaluation, EveryRequiredTagSpeltExactlyFulfilsTheMissionAndMovesItOn) {
    // Four missions at index 0 to 3. Index 1 asks for nothing, so an empty flight fulfils it, and
    // missionInt 4 is one past the end.
    const Missions missions{{{{"reach_space", "stable_orbit"}, ""}, {{}, ""}, {{"land_Earth"}, ""}, {{"dock"}, ""}}};
    struct Case {
        const char* what;
        int missionInt;
        Tags flown;
        int result;
        int missionAfter;
    };
    // A fulfilled mission returns the new index, so index 2 with land_Earth flown gives 3 and
    // leaves missionInt at 3. An unmet one gives -1 and leaves the index alone; -2 means the list
    // is used up.
    const Case cases[] = {
        {"both tags", 0, {"reach_space", "stable_orbit"}, 1, 1},
        {"both tags among others, repeated", 0, {"dock", "stable_orbit", "reach_space", "reach_space"}, 1, 1},
        {"without stable_orbit", 0, {"reach_space"}, -1, 0},
        {"an empty requirement list", 1, {}, 2, 2},
        {"letter case differs", 3, {"Dock"}, -1, 3},
        {"landed on another planet", 2, {"land_Mars"}, -1, 2},
        {"landed on the planet asked for", 2, {"land_Mars", "land_Earth"}, 3, 3},
        {"no mission left", 4, {"dock"}, -2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index is static and a fulfilled case moves it, so it is set afresh for each row.
        MissionManager::missionInt = c.missionInt;
        EXPECT_EQ(MissionManager::UpdateMissionStatus(missions, c.flown), c.result);
        EXPECT_EQ(MissionManager::missionInt, c.missionAfter);
    }
}

TEST(MissionEvaluation, TheGamesSevenMissionsCanBeFlownInOrderFromAFirstHopToAnotherPlanet) {
    const Missions& game = GameMissions();
    ASSERT_EQ(game.missions.size(), 7u);
    // flights[n] fulfils the mission at index n. Its neighbours are chosen to fail each other: the
    // orbit flight lacks land_Earth, which the third mission needs.
    const Tags flights[] = {{"reach_space"},
                            {"reach_space", "stable_orbit"},
                            {"reach_space", "land_Earth"},
                            {"reach_space", "stable_orbit", "land_Moon"},
                            {"reach_space", "stable_orbit", "dock"},
                            {"reach_space", "stable_orbit", "land_Venus"},
                            {"reach_space", "stable_orbit", "land_Mars"}};
    MissionManager::missionInt = 0;
    for (int n = 0; n < 7; ++n) {
        // The flight that fulfilled the mission before does not fulfil this one.
        if (n > 0) {
            // This failed call must leave missionInt where it is, or the next call would judge the
            // wrong mission.
            EXPECT_EQ(MissionManager::UpdateMissionStatus(game, flights[n - 1]), -1) << "mission " << n + 1;
        }
        EXPECT_EQ(MissionManager::UpdateMissionStatus(game, flights[n]), n + 1) << "mission " << n + 1;
    }
    // The index is now 7, the size of the list, so even the flight that has just succeeded gets -2
    // and not -1.
    EXPECT_EQ(MissionManager::UpdateMissionStatus(game, flights[6]), -2);
}

class MissionDisplayTest : public test::FlowScene {
protected:
    // Labels, button and links are wired before the Step, so the component's first frame finds
    // them in place.
    MissionDisplayer& Display() {
        engine::GameObject& panel = world.CreateGameObject("MissionPanel");
        MissionDisplayer& d = panel.AddComponent<MissionDisplayer>();
        d.NameText = &world.CreateGameObject("Name", &panel.transform()).AddComponent<engine::ui::Text>();
        d.DescriptionText = &world.CreateGameObject("Description", &panel.transform()).AddComponent<engine::ui::Text>();
        d.TutorialButton = &world.CreateGameObject("Tutorial", &panel.transform());
        for (const MissionData& m : GameMissions().missions) d.TutorialsURLs.push_back(m.tutorial);
        Step();
        return d;
    }
};

TEST_F(MissionDisplayTest, WithoutAWorldFileTheDisplayShowsMissionOne) {
    MissionDisplayer& d = Display();
    EXPECT_EQ(d.shownMission(), 1);
    EXPECT_EQ(d.NameText->text(), TranslationManager::Text("mission1.name"));
    EXPECT_EQ(d.DescriptionText->text(), TranslationManager::Text("mission1.description"));
    EXPECT_TRUE(d.TutorialButton->activeSelf());
    EXPECT_TRUE(d.gameObject().activeSelf());
}

TEST_F(MissionDisplayTest, TheWorldsMissionIsShownAndTheDisplayHidesOnceAllSevenAreDone) {
    // The file counts from 0 and the display from 1: 4 shows mission 5, 6 shows the last one, and
    // 7 gives 8, for which the panel hides itself.
    for (int missionInt : {4, 6, 7}) {
        SCOPED_TRACE(missionInt);
        // Written before Display(), whose Step is where the panel picks the mission up.
        test::WriteFile(data("Worlds/DefaultWorld/World.info"), "{\"missionInt\": " + std::to_string(missionInt) + "}");
        MissionDisplayer& d = Display();
        EXPECT_EQ(d.shownMission(), missionInt + 1);
        EXPECT_EQ(d.gameObject().activeSelf(), missionInt < 7);
        if (missionInt < 7) {
            EXPECT_EQ(d.NameText->text(), TranslationManager::Text("mission" + std::to_string(missionInt + 1) + ".name"));
        }
    }
}

// The browser is replaced by a recorder, so no browser starts.
class LinkOpenerTest : public test::FlowScene {
protected:
    LinkOpenerTest() {
        // The empty result stands for success, so the opener carries on as if a browser had
        // started.
        engine::WebLinks::openInBrowser = [this](const std::string& url) -> engine::Result<void> {
            opened.push_back(url);
            return {};
        };
    }
    // The hook holds this fixture's pointer and outlives it; left in place, a later call would
    // write into a destroyed vector.
    ~LinkOpenerTest() override { engine::WebLinks::openInBrowser = nullptr; }
    std::vector<std::string> opened;
};

TEST_F(LinkOpenerTest, AnythingButAWebAddressIsRefusedAndNeitherOpenedNorRequested) {
    OpenURL& opener = world.CreateGameObject("Links").AddComponent<OpenURL>();
    engine::test::LogCapture log;
    // Covers other schemes, a bare path, a missing host, a space in the host, an http address that
    // is not at the start, and an empty string.
    for (const char* url : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "ftp://example.org/",
                            "https:///path", "http://exa mple.org", "xdg-open http://example.org", ""}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(opener.Open(url));
        EXPECT_EQ(opener.pendingRequests(), 0u);
    }
    EXPECT_TRUE(opened.empty());
    // Eight strings, so one log line for each refusal.
    EXPECT_EQ(log.count("refused: only http and https addresses are opened"), 8);
}

TEST_F(LinkOpenerTest, AnAddressThatDoesNotAnswerIsLoggedWhileTheFramesGoOn) {
    OpenURL& opener = world.CreateGameObject("Links").AddComponent<OpenURL>();
    engine::test::LogCapture log;
    // Port 1 on this machine: nothing listens, the connection is refused at once.
    EXPECT_TRUE(opener.Open("http://127.0.0.1:1/tutorial"));
    // The browser gets the address during Open itself, before the request has an answer.
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:1/tutorial"});
    int frames = 0;
    // The cap keeps a request that never ends from hanging the test; the check after the loop then
    // fails instead.
    while (opener.pendingRequests() > 0 && frames < 2000) {
        Step();
        ++frames;
    }
    EXPECT_EQ(opener.pendingRequests(), 0u);
    EXPECT_TRUE(log.contains("Error opening URL: http://127.0.0.1:1/tutorial"));
    EXPECT_FALSE(log.contains("Successfully opened URL"));
}

}  // namespace
}  // namespace orvanta
