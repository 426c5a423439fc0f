// The attachment graph: identifiers, connecting and cutting, father repair, descendants, sections
// and the occupation of a part's ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"

namespace orvanta {
namespace {

using Ids = std::vector<int32_t>;

// An aggregate, so a table row can stop early: {1, {2}} is part 1 listing part 2, with father -1
// (none) and position zero. The rows are taken literally. A link may be one-sided or name an id
// that no part has, and several cases rely on that.
struct PartLine {
    int32_t id;
    Ids connected;
    int32_t father = -1;
    engine::Vector3 position{};
};

// A world with a "Construction" holding parts described by id, attachments and father. One exists
// at a time (each case of a table makes its own).
class Graph {
public:
    // Adds the lines in order, so line i becomes child i of the construction object. Tests that
    // use Child(i), or take GetChild(0) as the root, depend on this order.
    explicit Graph(const std::vector<PartLine>& lines = {}) {
        for (const PartLine& sheet : lines) Add(sheet);
    }
    // Writes the identity, links and father straight into the fields instead of going through
    // Utility::idConnect. Nothing is made mutual or checked on the way, which lets a test start
    // from a graph that connecting would not produce. Without a container the part goes under the
    // construction object.
    engine::GameObject& Add(const PartLine& sheet, engine::Transform* container = nullptr) {
        engine::GameObject& object =
            world.CreateGameObject("Part " + std::to_string(sheet.id), container ? container : &construction.transform());
        object.setTag(kPartTag);
        Part& part = object.AddComponent<Part>();
        part.id = sheet.id;
        part.id_connected = sheet.connected;
        part.id_father = sheet.father;
        object.transform().setLocalPosition(sheet.position);
        return object;
    }
    // The lookup is dereferenced at once, so the id must belong to an existing part. Where an id
    // is used twice, select the part with Child or keep the reference that Add returned.
    Part& P(int32_t id) { return *Utility::idFind(id)->GetComponent<Part>(); }
    engine::GameObject& O(int32_t id) { return *Utility::idFind(id); }
    // Selects by position under the construction object, which stays unambiguous when another
    // container holds parts with the same ids.
    Part& Child(int index) { return *construction.transform().GetChild(index).gameObject().GetComponent<Part>(); }

    // Must stay declared before construction: members are initialised in declaration order, and
    // the initializer of construction already calls CreateGameObject on this world.
    engine::World world;
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
};

// The search starts at 1 and takes the first gap, whatever the order of the parts. For {5, 1, 1}
// the id 1 is taken, however often, and 2 is free, so 2 results. For {-3, 0, 1} the values below 1
// do not matter, and the result is 2 again.
TEST(PartGraph, GenerateIdIsTheSmallestFreeIdentifier) {
    struct Case {
        Ids existing;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {{}, 1}, {{7}, 1}, {{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 4}, {{5, 1, 1}, 2}, {{-3, 0, 1}, 2},
    };
    for (const Case& c : cases) {
        Graph g;
        for (int32_t id : c.existing) g.Add({id, {}});
        // The new part enters the world with id 0 before the id is generated, so its own
        // placeholder must not influence the result.
        Part& created = *g.Add({0, {}}).GetComponent<Part>();  // the part being created is counted
        created.id = Utility::generateID();
        EXPECT_EQ(created.id, c.expected) << ::testing::PrintToString(c.existing);
        // Once the part holds its id, a second call has to move on: {1, 2, 4} first gives 3, and
        // after that 3 is no longer free. The check is left out for the empty list, where the
        // created part is the only one in the world.
        if (!c.existing.empty()) {
            EXPECT_NE(Utility::generateID(), created.id) << "the new id is taken now";
        }
    }
}

TEST(PartGraph, GenerateIdOfTheOnlyPartIsOne) {
    Graph g(std::vector<PartLine>{{7, {}}});
    EXPECT_EQ(Utility::generateID(), 1);
}

// Both parts have id 1. The search over all parts answers with the one under the construction
// object, created first, while the container search sees only its own children. A missing id gives
// null in both.
TEST(PartGraph, IdFindSearchesAllPartsOrOneContainer) {
    Graph g(std::vector<PartLine>{{1, {}}});
    engine::GameObject& other = g.world.CreateGameObject("Other");
    engine::GameObject& second = g.Add({1, {}}, &other.transform());
    EXPECT_EQ(Utility::idFind(1), &g.construction.transform().GetChild(0).gameObject());
    EXPECT_EQ(Utility::idFindInsideSC(1, other.transform()), &second);
    EXPECT_EQ(Utility::idFind(9), nullptr);
    EXPECT_EQ(Utility::idFindInsideSC(9, other.transform()), nullptr);
}

// Connecting is directional as to fathers: idConnect(a, b) adds each id to the other's list and
// makes b the father of a. Disconnecting edits the two lists only.
TEST(PartGraph, ConnectAndDisconnect) {
    struct Case {
        const char* what;
        std::vector<PartLine> parts;
        int32_t a, b;
        bool connect;
        Ids expectA, expectB;
        int32_t fatherA;
    };
    // A new link goes to the end of the list, so {3} becomes {3, 2}, and a link that is already
    // there is not added again. Cutting removes all copies and keeps the order of the rest: {3, 2,
    // 3, 2} becomes {3, 3}. Part 1 still has father 2 after that cut, because the father is not
    // derived from the list.
    const std::vector<Case> cases = {
        {"connect", {{1, {}}, {2, {}}}, 1, 2, true, {2}, {1}, 2},
        {"connect twice", {{1, {2}}, {2, {1}}}, 1, 2, true, {2}, {1}, 2},
        {"connect keeps the others", {{1, {3}}, {2, {}}, {3, {1}}}, 1, 2, true, {3, 2}, {1}, 2},
        {"disconnect removes every copy, keeps fathers", {{1, {3, 2, 3, 2}, 2}, {2, {1, 1}}, {3, {1}}}, 1, 2, false,
         {3, 3}, {}, 2},
        {"disconnect of strangers", {{1, {3}}, {2, {4}}}, 1, 2, false, {3}, {4}, -1},
    };
    for (const Case& c : cases) {
        Graph g(c.parts);
        if (c.connect) {
            Utility::idConnect(g.O(c.a), g.O(c.b));
        } else {
            Utility::idDisconnect(g.O(c.a), g.O(c.b));
        }
        EXPECT_EQ(g.P(c.a).id_connected, c.expectA) << c.what;
        EXPECT_EQ(g.P(c.b).id_connected, c.expectB) << c.what;
        EXPECT_EQ(g.P(c.a).id_father, c.fatherA) << c.what;
    }
}

// The twin is a different object with the same id as a, so a self link is recognised by id and not
// only by object. An object without a Part is ignored on either side of the call. After all five
// calls part a must be as it was made, with no links and no father.
TEST(PartGraph, ConnectIgnoresSelfLinksAndObjectsWithoutPart) {
    Graph g;
    engine::GameObject& a = g.Add({1, {}});
    engine::GameObject& twin = g.Add({1, {}});
    engine::GameObject& plain = g.world.CreateGameObject("Plain", &g.construction.transform());
    Utility::idConnect(a, twin);
    Utility::idConnect(a, plain);
    Utility::idConnect(plain, a);
    Utility::idConnect(a, a);
    Utility::idDisconnect(a, plain);
    EXPECT_TRUE(a.GetComponent<Part>()->id_connected.empty());
    EXPECT_EQ(a.GetComponent<Part>()->id_father, -1);
}

// Cutting a part empties its list, removes its id from each neighbour's list and clears fathers on
// both sides: its own, and that of a neighbour whose father it was. In the first case cutting 2
// from the chain 1-2-3-4 leaves 3 linked to 4 but without a father, while 4 still has 3.
TEST(PartGraph, DisconnectAll) {
    struct Case {
        const char* what;
        std::vector<PartLine> parts;
        int32_t cut;
        std::vector<Ids> lists;  // every part's list afterwards, in order
        Ids fathers;
    };
    // Part 4 in the second case keeps father 3, since only fathers naming the cut part are
    // cleared. In the last case the list is empty, so there is nothing to cut and the father 1
    // stays as well.
    const std::vector<Case> cases = {
        {"the child stays attached to the third part",
         {{1, {2}}, {2, {1, 3}, 1}, {3, {2, 4}, 2}, {4, {3}, 3}}, 2, {{}, {}, {4}, {3}}, {-1, -1, -1, 3}},
        {"side neighbours keep their fathers",
         {{1, {2}}, {2, {1, 3, 4}, 1}, {3, {2}}, {4, {2}, 3}}, 2, {{}, {}, {}, {}}, {-1, -1, -1, 3}},
        {"unknown ids are skipped", {{1, {5, 2}}, {2, {1}, 1}}, 1, {{}, {}}, {-1, -1}},
        {"a part attached to nothing keeps its father", {{1, {}}, {2, {}, 1}}, 2, {{}, {}}, {-1, 1}},
    };
    for (const Case& c : cases) {
        Graph g(c.parts);
        Utility::idDisconnectAll(g.O(c.cut));
        std::vector<Ids> lists;
        Ids fathers;
        for (const PartLine& sheet : c.parts) {
            lists.push_back(g.P(sheet.id).id_connected);
            fathers.push_back(g.P(sheet.id).id_father);
        }
        EXPECT_EQ(lists, c.lists) << c.what;
        EXPECT_EQ(fathers, c.fathers) << c.what;
    }
}

// The list is copied by value before the cut, so a saved record still says {1} when the live list
// of part 2 has become empty.
TEST(PartGraph, DisconnectAllGivesNewLists) {
    Graph g(std::vector<PartLine>{{1, {2}}, {2, {1}, 1}});
    const Ids record = g.P(2).id_connected;  // a record copies the list
    Utility::idDisconnectAll(g.O(1));
    EXPECT_EQ(record, Ids{1});
    EXPECT_TRUE(g.P(2).id_connected.empty());
}

// The flight version differs from Utility::idDisconnectAll in two ways: it looks for neighbours
// only within the part's own spacecraft, and it leaves the fathers of the cut part and its
// neighbours alone. Part 1 lists 2 twice, and both copies have to go.
TEST(PartGraph, FlightDisconnectAllStaysInsideTheSpacecraftAndKeepsFathers) {
    Graph g(std::vector<PartLine>{{1, {2, 2}}, {2, {1, 3}, 1}, {3, {2}, 2}});
    // The second craft reuses ids 2 and 3 with a link between them. A search over the whole world
    // could reach these parts by mistake, which is why the checks below select parts by position
    // and not by id.
    engine::GameObject& other = g.world.CreateGameObject("Other craft");
    g.Add({3, {2}, 2}, &other.transform());
    g.Add({2, {3}}, &other.transform());
    SpaceCraftUtility::idDisconnectAll(g.construction.transform().GetChild(1).gameObject());
    EXPECT_TRUE(g.Child(1).id_connected.empty());
    EXPECT_EQ(g.Child(1).id_father, 1);
    EXPECT_TRUE(g.Child(0).id_connected.empty());
    EXPECT_TRUE(g.Child(2).id_connected.empty());
    EXPECT_EQ(g.Child(2).id_father, 2);
    EXPECT_EQ(other.transform().GetChild(0).gameObject().GetComponent<Part>()->id_connected, Ids{2})
        << "another spacecraft using the same ids is left alone";
}

// A link is cut on both sides unless the neighbour names this part as its father. For part 2 that
// removes 1 (its own father) and 4 (fathered by 5) and keeps 3. The id 9 stays in the list because
// there is no part whose father could be compared.
TEST(PartGraph, DisconnectNonChildrenKeepsOnlyChildren) {
    // 2 was placed on 1, 3 hangs from 2, 4 is a side neighbour of 2, 9 is unknown.
    Graph g(std::vector<PartLine>{{1, {2}}, {2, {1, 3, 4, 9}, 1}, {3, {2}, 2}, {4, {2, 5}, 5}, {5, {4}}});
    Utility::idDisconnectNonChildren(g.O(2));
    EXPECT_EQ(g.P(2).id_connected, (Ids{3, 9}));
    EXPECT_TRUE(g.P(1).id_connected.empty());
    EXPECT_EQ(g.P(3).id_connected, Ids{2});
    EXPECT_EQ(g.P(4).id_connected, Ids{5});
    EXPECT_EQ(g.P(2).id_father, 1) << "fathers are not touched";
}

// The walk starts at the root, sets the root's father to -1 and gives each neighbour without a
// positive father the part it was reached from. Both 0 and -1 count as having none.
TEST(PartGraph, AssignIdFathersRepairsFromTheRoot) {
    struct Case {
        const char* what;
        std::vector<PartLine> parts;  // the first is the root (first child of the container)
        Ids fathers;              // expected, in the same order
    };
    // In the second case the root lists 2 and 3, but the walk goes down through 2 first, so 3 gets
    // father 2 before the root comes to it. In the third case 2 already has father 7, so the walk
    // stops there and 3, reachable only through 2, keeps 0.
    const std::vector<Case> cases = {
        {"chain without fathers", {{1, {2}, 0}, {2, {1, 3}, 0}, {3, {2}, 0}}, {-1, 1, 2}},
        {"depth first before the next neighbour", {{1, {2, 3}, 0}, {2, {1, 3}, 0}, {3, {1, 2}, 0}}, {-1, 1, 2}},
        {"positive fathers are kept and not descended", {{1, {2}, 0}, {2, {1, 3}, 7}, {3, {2}, 0}}, {-1, 7, 0}},
        {"the root never gets a father", {{1, {2}, 5}, {2, {1}, 0}}, {-1, 1}},
        {"unknown ids are skipped", {{1, {8, 2}, 0}, {2, {1}, -1}}, {-1, 1}},
        {"unreached parts keep theirs", {{1, {}, 0}, {2, {3}, 0}, {3, {2}, 0}}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Graph g(c.parts);
        Utility::AssignIdFathers(g.construction.transform().GetChild(0).gameObject());
        Ids fathers;
        for (int i = 0; i < static_cast<int>(c.parts.size()); ++i) fathers.push_back(g.Child(i).id_father);
        EXPECT_EQ(fathers, c.fathers) << c.what;
    }
}

// A neighbour is a descendant only when it is attached and its father is the part being visited.
// The starting part is not in the result, and each descendant is followed by its own descendants
// before the next neighbour.
TEST(PartGraph, DescendantsInPreOrder) {
    struct Case {
        const char* what;
        std::vector<PartLine> parts;
        int32_t from;
        Ids expected;
    };
    // In the third case 1 lists 3 directly, but the father of 3 is 2, so it is found once, below
    // 2. In the cycle each part is the father of the other; starting from 1 the result is just 2,
    // so the walk ends instead of returning to its start.
    const std::vector<Case> cases = {
        {"tree", {{1, {2, 4}}, {2, {1, 3}, 1}, {3, {2}, 2}, {4, {1}, 1}}, 1, {2, 3, 4}},
        {"subtree", {{1, {2, 4}}, {2, {1, 3}, 1}, {3, {2}, 2}, {4, {1}, 1}}, 2, {3}},
        {"attached to both, fathered by the second", {{1, {2, 3}}, {2, {1, 3}, 1}, {3, {1, 2}, 2}}, 1, {2, 3}},
        {"a neighbour whose father is elsewhere is left out", {{1, {2}}, {2, {1}, 5}, {5, {}}}, 1, {}},
        {"a cycle of fathers", {{1, {2}, 2}, {2, {1}, 1}}, 1, {2}},
        {"unknown id", {{1, {}}}, 4, {}},
    };
    for (const Case& c : cases) {
        Graph g(c.parts);
        Ids found;
        for (engine::Transform* t : Utility::FindConnectedTransformsWithinHeritage(c.from))
            found.push_back(t->gameObject().GetComponent<Part>()->id);
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

// The result has one section number per entry, in entry order. In the later-pass case 3 opens
// section 0, 1 cannot join yet because it lists only 2, then 2 joins through 3, and the next sweep
// brings in 1. A repeated id is placed once; its second entry keeps the initial 0, even if the
// first is in section 1.
TEST(FindSections, SectionsInEntryOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, Ids>> entries;
        Ids expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"1-2 and 3 alone", {{1, {2}}, {2, {1}}, {3, {}}}, {0, 0, 1}},
        {"three stages", {{1, {2}}, {2, {1}}, {3, {4}}, {4, {3}}, {5, {6}}, {6, {5}}}, {0, 0, 1, 1, 2, 2}},
        {"reached through a later pass", {{3, {2}}, {1, {2}}, {2, {1, 3}}}, {0, 0, 0}},
        {"interleaved", {{1, {3}}, {2, {}}, {3, {1}}, {4, {2}}}, {0, 1, 0, 1}},
        // Membership follows each entry's own list: 2 lists nobody, so it starts its own section.
        {"one-sided link", {{1, {}}, {2, {}}, {3, {1}}}, {0, 1, 0}},
        {"link to a missing id", {{1, {99}}, {2, {1}}}, {0, 0}},
        {"repeated id keeps 0", {{1, {}}, {2, {}}, {2, {}}}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SavedRocket record;
        for (const auto& [id, connected] : c.entries) {
            Parts entry;
            entry.id = id;
            entry.id_connected = connected;
            record.Parts.push_back(entry);
        }
        EXPECT_EQ(Utility::findSections(record), c.expected) << c.what;
    }
}

// The sections as the sweeps themselves find them: round after round, sweep the entries in order
// until a sweep adds none; an entry joins the round's section when the section is still empty or
// when it lists an id already in it, unless an entry of its id has joined a section before.
std::vector<int32_t> SweptSections(const std::vector<std::pair<int32_t, Ids>>& entries) {
    // Entries that are never placed, because their id was taken by an earlier entry, show this
    // initial 0 in the result.
    std::vector<int32_t> sections(entries.size(), 0);
    Ids taken;
    auto isTaken = [&](int32_t id) { return std::find(taken.begin(), taken.end(), id) != taken.end(); };
    // One round per entry is enough: a round places at least one entry as long as an unplaced id
    // is left. Rounds after that add nothing and number nothing.
    for (int32_t section = 0; section < static_cast<int32_t>(entries.size()); ++section) {
        Ids members;
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < entries.size(); ++i) {
                const auto& [id, connected] = entries[i];
                if (isTaken(id)) continue;
                // An empty section takes the first entry still free. The members are read as they
                // grow, so an entry can join through one added earlier in the same sweep; one that
                // came too early waits for the next sweep.
                const bool joins = members.empty() || std::any_of(connected.begin(), connected.end(), [&](int32_t c) {
                                       return std::find(members.begin(), members.end(), c) != members.end();
                                   });
                if (!joins) continue;
                sections[i] = section;
                members.push_back(id);
                taken.push_back(id);
                grew = true;
            }
        }
    }
    return sections;
}

// Compares findSections with the plain sweeps above on generated designs. The fixed seed makes a
// failing trial repeatable by its number.
TEST(FindSections, AgreeWithSweepsOnRandomDesignsWithRepeatedAndMissingIds) {
    engine::Random random(2024);
    for (int trial = 0; trial < 3000; ++trial) {
        const int count = random.Range(0, 14);
        const int idRange = random.Range(1, 2 * count + 2);  // small ranges repeat ids
        std::vector<std::pair<int32_t, Ids>> entries;
        SavedRocket record;
        for (int i = 0; i < count; ++i) {
            Parts entry;
            entry.id = random.Range(0, idRange);
            // Links are drawn from a wider range than the ids, so some name no entry, and each
            // list is drawn on its own, so links are often one-sided.
            for (int k = random.Range(0, 4); k > 0; --k) entry.id_connected.push_back(random.Range(0, idRange + 2));
            entries.push_back({entry.id, entry.id_connected});
            record.Parts.push_back(entry);
        }
        ASSERT_EQ(Utility::findSections(record), SweptSections(entries)) << "trial " << trial;
    }
}

TEST(PartGraph, OccupationOfTheEnds) {
    struct Case {
        const char* what;
        engine::Vector3 neighbour;
        bool up, down;
    };
    // The part has Height 1: its ends are at y = +1 and y = -1.
    const std::vector<Case> cases = {
        {"straight above", {0.0f, 2.0f, 0.0f}, true, false},
        {"straight below", {0.0f, -1.5f, 0.0f}, false, true},
        {"just inside the top", {0.0f, 0.96f, 0.0f}, true, false},
        {"near the middle", {0.0f, 0.5f, 0.0f}, false, false},
        {"offset sideways by more than 0.1", {0.06f, 2.0f, 0.05f}, false, false},
        {"slightly off the axis", {0.04f, 2.0f, -0.05f}, true, false},
    };
    for (const Case& c : cases) {
        Graph g;
        Part& part = *g.Add({1, {2, 3}}).GetComponent<Part>();
        part.Height = 1.0f;
        g.Add({2, {1}, 1, c.neighbour});
        engine::GameObject& elsewhere = g.world.CreateGameObject("Elsewhere");
        // Attached and straight below, yet in another container, so the lower end must stay free
        // in the cases that expect it free.
        g.Add({3, {1}, 1, {0.0f, -3.0f, 0.0f}}, &elsewhere.transform());  // not in the container
        // Both flags start as true, so the check has to clear an end that is free and not merely
        // set one that is occupied.
        part.occupiedUpwards = part.occupiedDownwards = true;
        part.CheckOccupationState();
        EXPECT_EQ(part.occupiedUpwards, c.up) << c.what;
        EXPECT_EQ(part.occupiedDownwards, c.down) << c.what;
    }
}

// Part 1 is turned half round about x, so the neighbour above it in the world sits at its lower
// end. Part 2 is not turned and has part 1 beneath it, which occupies its lower end too.
TEST(PartGraph, OccupationFollowsThePartsTurn) {
    Graph g;
    engine::GameObject& object = g.Add({1, {2}});
    object.transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});  // upside down
    g.P(1).Height = 1.0f;
    g.Add({2, {1}, 1, {0.0f, 2.0f, 0.0f}});
    g.P(2).Height = 1.0f;
    Utility::checkAllOccupationStates();
    EXPECT_FALSE(g.P(1).occupiedUpwards);
    EXPECT_TRUE(g.P(1).occupiedDownwards);
    EXPECT_TRUE(g.P(2).occupiedDownwards) << "every part under Construction is checked";
}

}  // namespace
}  // namespace orvanta
