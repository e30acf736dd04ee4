/*
 * Runs characters on a test server to check who sees whom, which events that raises, how the work
 * is spread over ticks, and when idle animations are booked and played. SetUp writes a small game
 * set to a temporary folder and loads it; Body then makes started characters from it. Sight is
 * refreshed either directly by Update_Proximity or through Tick, and the Watcher bodies keep the
 * events raised until Take collects them. Sight phases, the idle schedule and the server clock are
 * shared state, so bodies must be destroyed before the game set is unloaded.
 */
#include "clientserver/Client.h"
#include "clientserver/Reaction_Services.h"
#include "gameset/Action_Sequence.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Client_Character.h"
#include "objects/Server_Character.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "tests/objects/Physical_Test_Fixture.h"
#include "tests/objects/Spatial_Test_Support.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace sight_proximity_test {

namespace {

using Events = std::vector<std::pair<int32_t, int32_t>>;
// The first two events go to the one that looks and name the object seen; the other two go to the
// object seen and name the one that looks.
constexpr int32_t SEEING = Sight_Proximity::EVENT_ON_SEEING_OBJECT;
constexpr int32_t STOP_SEEING = Sight_Proximity::EVENT_ON_STOP_SEEING_OBJECT;
constexpr int32_t FIRST_SEEN = Sight_Proximity::EVENT_ON_FIRST_SEEN;
constexpr int32_t NOT_SEEN = Sight_Proximity::EVENT_ON_NOT_SEEN_ANYMORE;

// Soldiers and scouts see and are seen, 3 and 8 tiles far (15 and 40
// units); towers only hear that they are seen. Farmers fidget, statues
// never do, and a farmer reacts to a harvest by a reaction of its own.
constexpr const char *SIGHT_SET = R"(VERSION 3.1
NAME "Sight"
DECLARE_ITEM "Actual Sight Range"
ANIMATION_TAG "Die"
GAME_EVENT "Harvest"
EQUATION "Three Tiles"
	ENODE CONSTANT 3
END_EQUATION
EQUATION "Eight Tiles"
	ENODE CONSTANT 8
END_EQUATION
PACKAGE_RECEIPT_TRIGGER "On Harvest"
	GAME_EVENT "Harvest"
END_PACKAGE_RECEIPT_TRIGGER
REACTION "Gather"
	TRIGGERED_BY "On Harvest"
	ACTION TRACE "gathering"
END_REACTION

CHARACTER "Soldier" "Soldier\"
	GENERATE_SIGHT_RANGE_EVENTS
	RECEIVE_SIGHT_RANGE_EVENTS
	SIGHT_RANGE_EQUATION "Three Tiles"
END_CHARACTER
CHARACTER "Scout" "Scout\"
	GENERATE_SIGHT_RANGE_EVENTS
	RECEIVE_SIGHT_RANGE_EVENTS
	SIGHT_RANGE_EQUATION "Eight Tiles"
END_CHARACTER
CHARACTER "Tower" "Tower\"
	RECEIVE_SIGHT_RANGE_EVENTS
	SIGHT_RANGE_EQUATION "Three Tiles"
END_CHARACTER
CHARACTER "Farmer" "Farmer\"
	AVERAGE_IDLE_INTERVAL_AND_VARIATION 10 4
	INDIVIDUAL_REACTION "Gather"
END_CHARACTER
CHARACTER "Statue" "Farmer\"
	DISABLE_IDLE_ANIMATIONS
END_CHARACTER
CHARACTER "Sentry" "Sentry\"
	AVERAGE_IDLE_INTERVAL_AND_VARIATION 0 0
	STARTS_WITH_ITEM "Actual Sight Range" 6
END_CHARACTER

PLAYER "Human"
END_PLAYER
)";

// A character that keeps the game events it raises: (event, sender id).
class Watcher : public Server_Character {
 public:
  Watcher(const int32_t id, Manifestor_Blueprint *blueprint)
      : Server_Persistent(id), Server_Manifestation(id, blueprint), Server_Character(id, blueprint) {}
  // Records the event instead of passing it on, so reactions do not run through this override. A
  // missing sender is noted as 0.
  void Raise_Event(const int32_t gameEvent, Server_Side_Object *const sender) override {
    raised.emplace_back(gameEvent, sender != nullptr ? sender->Network_Id() : 0);
  }
  // Hands over the events and leaves the list empty, so each check sees just what was raised since
  // the last one.
  Events Take() { return std::exchange(raised, {}); }
  Events raised;
};

class Sight_Test : public ::testing::Test {
 protected:
  // The order matters: the files must exist before the folder is mounted, and the folder must be
  // mounted before the set is loaded from it. The clock starts at 1, the time from which the idle
  // tests count.
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Sight.gsf", SIGHT_SET);
    // The files are empty; what counts is which ones exist. Farmer and Sentry have an Idle file
    // and Soldier has none, which decides later who can be booked for idle animations.
    for (const char *file : {"Soldier/Default.Anim3", "Scout/Default.Anim3", "Tower/Default.Anim3",
                             "Farmer/Default.Anim3", "Farmer/Idle.Anim3", "Sentry/Default.Anim3",
                             "Sentry/Idle.Anim3", "Sentry/Die.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Sight.gsf")) << Game_Set::Get_Load_Error();
    Reaction_Services::Install(&reactions);
    Install_Server_Object_Kinds();
    Time_Manager::Server_Clock().Set_Time(1.0f);
  }
  void TearDown() override {
    // The bodies go first, while the blueprints, the sides and the clock they may refer to are
    // still there.
    bodies.clear();
    Time_Manager::Server_Clock().Reset();
    CQuickObjectLookup::Instance().Clear();
    Reaction_Services::Install(nullptr);
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  // A started body of the side at the point, as a level starts it.
  Watcher &Body(const char *kind, Server_Player &side, const int32_t id, const Vec3<float> &at) {
    // Reactions, owner and position are set before Start, so the body starts complete and on its
    // proper side.
    auto body = std::make_unique<Watcher>(id, Character_Blueprint::Registry.Find_By_Name(kind));
    body->Add_Blueprint_Reactions();
    body->Set_Owner(&side);
    body->Set_Position(at, false);
    body->Start();
    // The reference is taken before the pointer moves into the map. It stays valid because the
    // object itself does not move, until the id is erased from the map.
    Watcher &made = *body;
    bodies[id] = std::move(body);
    return made;
  }
  static std::vector<int32_t> Ids(const Sight_Proximity::Object_Set &set) {
    std::vector<int32_t> ids;
    for (const Server_Physical_Object *const object : set) {
      ids.push_back(object->Network_Id());
    }
    return ids;
  }
  // One server tick of the bodies given, in order.
  static void Tick(const std::vector<Watcher *> &ticking) {
    // The phase moves on after the bodies have updated, so the bodies of one call share the same
    // phase.
    for (Watcher *const body : ticking) {
      body->Update();
    }
    Sight_Proximity::Advance_Phase();
  }

  Temp_Directory root;
  Memory_Models models;
  Game_Set_Reaction_Services reactions;
  Recording_Server_World world;
  Server server{world};
  Server_Player red{50, Player_Blueprint::Registry.Find_By_Name("Human")};
  Server_Player blue{51, Player_Blueprint::Registry.Find_By_Name("Human")};
  // Declared last and therefore destroyed first, before the sides and the server the bodies were
  // made with.
  std::map<int32_t, std::unique_ptr<Watcher>> bodies;
};

TEST_F(Sight_Test, EachComingAndGoingRaisesItsEventsOnceAndTheSameSideIsNeverSeen) {
  // The soldier sees 3 tiles, or 15 units. The tower is 10 units away and the scout 14, both in
  // range; the second soldier is 2 units away but on the same side.
  Watcher &soldier = Body("Soldier", red, 1, {10, 0, 10});
  Watcher &friendly = Body("Soldier", red, 2, {12, 0, 10});
  Watcher &tower = Body("Tower", blue, 3, {20, 0, 10});
  Watcher &scout = Body("Scout", blue, 4, {10, 0, 24});
  EXPECT_EQ(soldier.Sight_Range(), 3);

  Sight_Proximity::Update_Proximity(soldier);
  EXPECT_EQ(Ids(soldier.Sight_Record().sees), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(tower.Take(), (Events{{FIRST_SEEN, 1}})) << "the tower does not generate: the soldier hears nothing of it";
  EXPECT_EQ(scout.Take(), (Events{{FIRST_SEEN, 1}}));
  EXPECT_EQ(soldier.Take(), (Events{{SEEING, 4}}));
  EXPECT_EQ(Ids(tower.Sight_Record().seenBy), (std::vector<int32_t>{1}));
  EXPECT_TRUE(friendly.Sight_Record().seenBy.empty());

  Sight_Proximity::Update_Proximity(soldier);
  EXPECT_TRUE(soldier.Take().empty() && tower.Take().empty() && scout.Take().empty()) << "nothing changed";
  // Sight is kept by each viewer: the second soldier raises its own events, although the scout was
  // already seen by the first. Its distance to the scout is about 14.14 units.
  Sight_Proximity::Update_Proximity(friendly);
  EXPECT_EQ(Ids(friendly.Sight_Record().sees), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(scout.Take(), (Events{{FIRST_SEEN, 2}}));
  EXPECT_EQ(friendly.Take(), (Events{{SEEING, 4}}));
  tower.Take();

  // This puts the scout 15.01 units from the soldier, just out of range.
  scout.Set_Position(10.0f, 0.0f, 25.01f, false);
  scout.Disable();
  Sight_Proximity::Update_Proximity(soldier);
  // The second refresh must add nothing, so that each side hears of the loss once.
  Sight_Proximity::Update_Proximity(soldier);
  EXPECT_EQ(Ids(soldier.Sight_Record().sees), (std::vector<int32_t>{3}));
  EXPECT_EQ(scout.Take(), (Events{{NOT_SEEN, 1}}));
  EXPECT_EQ(soldier.Take(), (Events{{STOP_SEEING, 4}}));
  // The friendly soldier has not been refreshed since the scout moved, so its entry still stands.
  EXPECT_TRUE(scout.Sight_Record().seenBy == Sight_Proximity::Object_Set{&friendly});

  scout.Enable();
  // Exactly 15 units away, which still counts as in range.
  scout.Set_Position(10.0f, 0.0f, 25.0f, false);
  Sight_Proximity::Update_Proximity(soldier);
  EXPECT_EQ(scout.Take(), (Events{{FIRST_SEEN, 1}})) << "back within range once enabled";
}

TEST_F(Sight_Test, TheRangeIsASphereWithItsEdgeInside) {
  struct Case {
    Vec3<float> offset;
    bool seen;
  };
  // Height counts like the other axes: 9 and 12 give 81 + 144 = 225, the square of 15, while 12.01
  // in place of 12 goes just beyond it.
  const Case cases[] = {{{15, 0, 0}, true},  {{15.01f, 0, 0}, false}, {{0, 0, -15}, true},
                        {{9, 12, 0}, true},  {{9, 12.01f, 0}, false}, {{-9, 0, 12.01f}, false}};
  Watcher &soldier = Body("Soldier", red, 1, {40, 0, 40});
  int32_t id = 10;
  for (const Case &c : cases) {
    Watcher &other = Body("Tower", blue, ++id, {40 + c.offset.x, c.offset.y, 40 + c.offset.z});
    Sight_Proximity::Object_Set seen;
    Sight_Proximity::Gather_Objects_In_Range(soldier, seen);
    EXPECT_EQ(seen == Sight_Proximity::Object_Set{&other}, c.seen) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    // The body is removed before the next case, as the comparison expects a set holding one body
    // alone.
    bodies.erase(id);
  }
  // It stands one unit from an enemy, so nothing but its range can keep the set empty. The range
  // is cut to whole tiles, and 0.9 becomes 0.
  Watcher &blind = Body("Soldier", blue, 30, {41, 0, 40});
  const int16_t range = Item_Declaration_Registry::Find_Item_Index("Actual Sight Range");
  blind.Set_Item(range, 0.9f);
  Sight_Proximity::Object_Set seen;
  Sight_Proximity::Gather_Objects_In_Range(blind, seen);
  EXPECT_TRUE(seen.empty()) << "0.9 tiles is none";
}

TEST_F(Sight_Test, PhasesSpreadTheRefreshesEvenlyOverFourTicks) {
  // The counts are shared by all bodies of the process, so the expected phases below hold only if
  // none is left over from earlier.
  for (uint8_t phase = 0; phase < Sight_Proximity::PHASES; ++phase) {
    ASSERT_EQ(Sight_Proximity::Phase_Count(phase), 0);
  }
  std::vector<Watcher *> towers;
  for (int32_t i = 0; i < 9; ++i) {
    // The towers are all on one side and so do not see each other, which keeps their event lists
    // empty until an enemy comes.
    towers.push_back(&Body("Tower", red, 10 + i, {50, 0, 52.0f + static_cast<float>(i)}));
  }
  // The phases go to the least held, the lowest first; one going gives its
  // phase back for the next newcomer.
  Tick(towers);
  std::vector<int32_t> phases;
  for (Watcher *const tower : towers) {
    phases.push_back(tower->Sight_Record().phase);
  }
  EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
  // This body held phase 1, whose count falls from 2 to 1 while the others stay at 3, 2 and 2. The
  // newcomer therefore gets phase 1. Its pointer must leave the list as well, since the next tick
  // would use it.
  bodies.erase(11);
  towers.erase(towers.begin() + 1);
  EXPECT_EQ(Sight_Proximity::Phase_Count(1), 1);
  towers.push_back(&Body("Tower", red, 30, {50, 0, 61}));
  Tick({towers.back()});
  EXPECT_EQ(towers.back()->Sight_Record().phase, 1);

  // Each tower sees a newcomer in the tick of its own phase, two or three a
  // tick, every one once in four ticks.
  Body("Scout", blue, 1, {50, 0, 50});
  // Read before the loop, because each tick moves the phase on and the expected counts start from
  // here.
  const uint8_t first = Sight_Proximity::Current_Phase();
  std::vector<int32_t> perTick;
  for (int32_t tick = 0; tick < 8; ++tick) {
    Tick(towers);
    int32_t refreshed = 0;
    for (Watcher *const tower : towers) {
      const Events raised = tower->Take();
      // The scout stays in reach of them all, at most 11 units away, so a tower raises one event
      // at its first refresh and none later.
      refreshed += static_cast<int32_t>(raised.size());
      for (const auto &event : raised) {
        EXPECT_EQ(event, (std::pair<int32_t, int32_t>{SEEING, 1}));
      }
    }
    perTick.push_back(refreshed);
  }
  std::vector<int32_t> expected(8, 0);
  for (int32_t tick = 0; tick < 4; ++tick) {
    // Tick number t refreshes phase (first + t) % 4. With counts of 3, 2, 2, 2 and a first phase
    // of 2, the list would be 2, 2, 3, 2 and then four zeros.
    expected[static_cast<size_t>(tick)] = Sight_Proximity::Phase_Count(static_cast<uint8_t>((first + tick) % 4));
  }
  EXPECT_EQ(perTick, expected) << "each phase refreshes in its tick; nothing changes in the second round";
}

TEST_F(Sight_Test, ABlueprintChangeRecalculatesTheRange) {
  Watcher &soldier = Body("Soldier", red, 1, {10, 0, 10});
  // At 30 units the tower lies beyond the 15 of a soldier but within the 40 of a scout.
  Watcher &far = Body("Tower", blue, 2, {40, 0, 10});
  Sight_Proximity::Update_Proximity(soldier);
  EXPECT_TRUE(soldier.Sight_Record().sees.empty());
  soldier.Set_Blueprint(Character_Blueprint::Registry.Find_By_Name("Scout"));
  // The new range is there at once, before any refresh; the events come with the next
  // Update_Proximity.
  EXPECT_EQ(soldier.Sight_Range(), 8);
  Sight_Proximity::Update_Proximity(soldier);
  EXPECT_EQ(far.Take(), (Events{{FIRST_SEEN, 1}}));
  soldier.Set_Blueprint(Character_Blueprint::Registry.Find_By_Name("Soldier"));
  Sight_Proximity::Update_Proximity(soldier);
  EXPECT_EQ(far.Take(), (Events{{NOT_SEEN, 1}}));
}

TEST_F(Sight_Test, ARangeGivenWithoutAnEquationStands) {
  // The sentry's blueprint has no range equation, so the 6 it starts with as an item is its range.
  // A blueprint with an equation overrides it.
  Watcher &sentry = Body("Sentry", red, 1, {10, 0, 10});
  EXPECT_EQ(sentry.Sight_Range(), 6);
  sentry.Set_Blueprint(Character_Blueprint::Registry.Find_By_Name("Soldier"));
  EXPECT_EQ(sentry.Sight_Range(), 3) << "an equation decides";
}

TEST_F(Sight_Test, ALoadRestoresWhatReceiversSawWithoutEventsAndAGoingBodyLeavesInSilence) {
  Watcher &scout = Body("Scout", red, 1, {10, 0, 10});
  Watcher &tower = Body("Tower", blue, 2, {20, 0, 10});
  Watcher &other = Body("Soldier", blue, 3, {12, 0, 10});
  // Resolving fills both directions, what a body sees and who sees it, but raises nothing: what
  // was in sight before a load is not news.
  scout.Resolve_References();
  tower.Resolve_References();
  EXPECT_EQ(Ids(scout.Sight_Record().sees), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(Ids(tower.Sight_Record().sees), (std::vector<int32_t>{1}));
  EXPECT_EQ(Ids(tower.Sight_Record().seenBy), (std::vector<int32_t>{1}));
  EXPECT_NE(scout.Sight_Record().phase, tower.Sight_Record().phase) << "restored bodies take the phases in turn";
  EXPECT_TRUE(scout.Take().empty() && tower.Take().empty() && other.Take().empty());

  // The sight sets hold plain pointers, so a body that is destroyed must be taken out of the sets
  // of others at that moment and not at their next refresh.
  bodies.erase(2);
  EXPECT_EQ(Ids(scout.Sight_Record().sees), (std::vector<int32_t>{3}));
  EXPECT_TRUE(scout.Take().empty());
  Sight_Proximity::Update_Proximity(scout);
  EXPECT_TRUE(scout.Take().empty()) << "the one that went is not missed";
}

// Names the reactions that run, with their receivers.
class Reaction_Log : public Action_Execution_Listener {
 public:
  void Before_Action(const Action_Blueprint &, const Server_Side_Object *, int32_t) override {}
  void Before_Reaction(const std::string &name, const Server_Side_Object *receiver, int32_t) override {
    ran.emplace_back(name, receiver != nullptr ? receiver->Network_Id() : 0);
  }
  std::vector<std::pair<std::string, int32_t>> ran;
};

TEST_F(Sight_Test, ABlueprintsIndividualReactionRuns) {
  Watcher &farmer = Body("Farmer", red, 1, {10, 0, 10});
  // Stands beside the farmer without a reaction of its own, to show that the individual reaction
  // stays with its blueprint.
  Body("Soldier", red, 2, {10, 0, 10});
  Reaction_Log log;
  // The log lives on this stack, so the former listener is put back before the test ends.
  Action_Execution_Listener *const previous = Action_Sequence::Set_Listener(&log);
  server.Set_Running(true);
  for (const auto &[id, body] : bodies) {
    // The qualified call goes past the Watcher override, which would merely record the event, to
    // the base method that runs reactions.
    body->Server_Side_Object::Raise_Event(reactions.Find_Game_Event("Harvest"), nullptr);
  }
  Action_Sequence::Set_Listener(previous);
  EXPECT_EQ(log.ran, (std::vector<std::pair<std::string, int32_t>>{{"Gather", farmer.Network_Id()}}));
}

// A game of this machine saves the switches its replica shows that differ
// from the blueprint's; the server has no copy of them.
TEST_F(Sight_Test, TheReplicaSwitchesThatDifferFromTheBlueprintAreSaved) {
  Watcher &soldier = Body("Soldier", red, 1, {10, 0, 10});
  // Writes the body afresh at each call, so the texts before and after a change to the replica can
  // be compared.
  const auto written = [&soldier] {
    return spatial_test::Written_Text(
        [](Text_File_Writer &writer) { Server_Physical_Object::Add_Keyword_Tables(writer); },
        [&](Text_File_Writer &writer) { soldier.Write_Block(writer); });
  };
  const std::string plain = written();
  Recording_Client_World clientWorld;
  Client client(clientWorld);
  EXPECT_EQ(written(), plain) << "no replica of the id";
  // The replica carries the soldier's id, 1, and it is by this id that the saved body finds it.
  Client_Character replica(1, Character_Blueprint::Registry.Find_By_Name("Soldier"));
  EXPECT_EQ(written(), plain) << "the replica shows what the blueprint says";
  replica.Set_Selectable(false);
  replica.Set_Flag(Renderable::VISIBLE, false);
  const std::string switched = written();
  EXPECT_NE(switched.find("RENDERABLE 0"), std::string::npos) << switched;
  EXPECT_NE(switched.find("SELECTABLE 0"), std::string::npos) << switched;
  // This switch was not touched, so it still agrees with the blueprint and is left out.
  EXPECT_EQ(switched.find("TARGETABLE"), std::string::npos) << switched;
  EXPECT_LT(switched.find("RENDERABLE"), switched.find("SELECTABLE"));
}

// --- Idle animations.

class Idle_Test : public Sight_Test {
 protected:
  // The bodies are cleared here already, so that the schedule can be checked before the base class
  // takes the rest down.
  void TearDown() override {
    bodies.clear();
    EXPECT_TRUE(Idle_Animation_Schedule::Instance().Booked().empty()) << "bodies leave the schedule as they go";
    Sight_Test::TearDown();
  }
  // Gives -1 for a body that is not booked, which fails the lower bounds the tests compare with.
  static float Due(const Server_Physical_Object &object) {
    for (const Idle_Animation_Schedule::Entry &entry : Idle_Animation_Schedule::Instance().Booked()) {
      if (entry.object == &object) {
        return entry.due;
      }
    }
    return -1.0f;
  }
};

TEST_F(Idle_Test, IdleBodiesThatCanFidgetAreBookedAndBusyOnesLeave) {
  Watcher &farmer = Body("Farmer", red, 1, {10, 0, 10});
  Watcher &statue = Body("Statue", red, 2, {10, 0, 10});
  Watcher &soldier = Body("Soldier", red, 3, {10, 0, 10});
  ASSERT_TRUE(farmer.Is_Idle());
  // An average of 10 with a variation of 4 gives a pause of 6 to 14 seconds, counted from the
  // clock at 1: due from 7 up to 15.
  EXPECT_GE(Due(farmer), 1.0f + 6.0f);
  EXPECT_LT(Due(farmer), 1.0f + 14.0f);
  EXPECT_FALSE(Idle_Animation_Schedule::Is_Scheduled(statue)) << "idle animations disabled";
  EXPECT_FALSE(Idle_Animation_Schedule::Is_Scheduled(soldier)) << "no idle animation in its look";

  farmer.Set_Idle(false);
  EXPECT_FALSE(Idle_Animation_Schedule::Is_Scheduled(farmer));
  // The old booking could not have been later than 15, so a due time of 36 or more proves that a
  // new pause was drawn.
  Time_Manager::Server_Clock().Set_Time(30.0f);
  farmer.Set_Idle(true);
  EXPECT_GE(Due(farmer), 30.0f + 6.0f) << "a fresh pause from now";
}

TEST_F(Idle_Test, ABlueprintChangeBooksOrDropsTheBody) {
  Watcher &soldier = Body("Soldier", red, 1, {10, 0, 10});
  ASSERT_FALSE(Idle_Animation_Schedule::Is_Scheduled(soldier));
  // Changing the blueprint alone changes the booking: Farmer has an idle animation, while Statue
  // uses the same look but has them disabled.
  soldier.Set_Blueprint(Character_Blueprint::Registry.Find_By_Name("Farmer"));
  EXPECT_TRUE(Idle_Animation_Schedule::Is_Scheduled(soldier));
  soldier.Set_Blueprint(Character_Blueprint::Registry.Find_By_Name("Statue"));
  EXPECT_FALSE(Idle_Animation_Schedule::Is_Scheduled(soldier));
  soldier.Set_Idle(false);
  soldier.Set_Blueprint(Character_Blueprint::Registry.Find_By_Name("Farmer"));
  EXPECT_FALSE(Idle_Animation_Schedule::Is_Scheduled(soldier)) << "a busy body waits until it is idle";
}

TEST_F(Idle_Test, DueBodiesPlayTheirIdleOnceAndABodyPlayingSomethingElseWaitsForItsEnd) {
  Watcher &first = Body("Sentry", red, 1, {10, 0, 10});
  Watcher &second = Body("Sentry", red, 2, {10, 0, 10});
  // With an interval of 0 and a variation of 0 there is no pause, so the body is due at the
  // present time, 1.
  ASSERT_EQ(Due(first), 1.0f);
  Idle_Animation_Schedule::Instance().Update_Idle_Animations();
  for (Watcher *const body : {&first, &second}) {
    EXPECT_EQ(body->Animation_State(), Server_Physical_Object::STATE_IDLE);
    EXPECT_NE(body->Model().flags & Emulated_renderable::PLAY_ONCE, 0u);
    // The length is in milliseconds and the schedule in seconds, hence the factor 0.001.
    EXPECT_EQ(Due(*body), 1.0f + Memory_Models::DEFAULT_LENGTH * 0.001f) << "after the idle animation, no pause";
  }
  // Playing "Die" (one second) over and over since 2.5 s; at 3 s it is not
  // cut short but waits, and an animation long past its first cycle books
  // the body at once for the next tick rather than again in this one.
  const uint8_t die = static_cast<uint8_t>(Game_Set::Animation_Tags.Find("Die", true));
  Time_Manager::Server_Clock().Set_Time(2.5f);
  first.Play_Animation(die, true);
  Time_Manager::Server_Clock().Set_Time(3.0f);
  Idle_Animation_Schedule::Instance().Update_Idle_Animations();
  EXPECT_EQ(first.Animation_State(), die);
  // The animation began at 2.5 and lasts one second, so the body is due again at its end, 3.5.
  EXPECT_FLOAT_EQ(Due(first), 3.5f);
  EXPECT_EQ(second.Animation_State(), Server_Physical_Object::STATE_IDLE);
  Time_Manager::Server_Clock().Set_Time(9.0f);
  Idle_Animation_Schedule::Instance().Update_Idle_Animations();
  EXPECT_EQ(first.Animation_State(), die);
  // The first cycle ended at 3.5, which is past, so the booking falls on the present time instead.
  EXPECT_EQ(Due(first), 9.0f);
}

// Bodies due in the same tick play in the order of the schedule: after
// every earlier time, and a booking goes before the last one of exactly
// its time. A time that is no number never comes.
TEST_F(Idle_Test, BookingsKeepTheirOrderAmongEqualTimes) {
  const std::pair<int32_t, float> bookings[] = {{1, 5.0f}, {2, 5.0f}, {3, 3.0f}, {4, 5.0f}, {5, 7.0f},
                                                {6, std::nanf("")}, {7, 3.0f}};
  for (const auto &[id, due] : bookings) {
    Watcher &body = Body("Sentry", red, id, {10, 0, 10});
    // Starting the body has already booked it, so that booking is dropped first; otherwise the
    // given time would not be its sole entry.
    Idle_Animation_Schedule::Instance().Unschedule_Idle(body);
    Idle_Animation_Schedule::Instance().Schedule_Idle(body, due);
  }
  std::vector<int32_t> order;
  for (const Idle_Animation_Schedule::Entry &entry : Idle_Animation_Schedule::Instance().Booked()) {
    order.push_back(entry.object->Network_Id());
  }
  // Among those due at 5, body 1 comes first, 2 goes before it, and 4 goes before the last of
  // them, giving 2, 4, 1. Body 7 goes before 3 in the same way, and the time that is no number
  // stays behind 7.0.
  EXPECT_EQ(order, (std::vector<int32_t>{7, 3, 2, 4, 1, 5, 6}));
}

}  // namespace

}  // namespace sight_proximity_test
