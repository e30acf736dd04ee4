/*
 * Loads a small game set from text and checks which reactions run when a package reaches an
 * object, by comparing the lines of the action log. A package carries events; a profile leads
 * these to triggers, a trigger tests its events and then its assessments, and the reactions behind
 * a match run their actions. Packages are either delivered straight to profiles, received by an
 * object, or sent by an action sequence. An equation that counts its evaluations shows how often
 * assessments and package contents are worked out.
 */
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"
#include "gameset/Action_Run_Log.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Package_Receipt_Match_Cache.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "clientserver/Package.h"
#include "clientserver/Package_Receipt.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Counting_Factory.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace reaction_profile_test {

namespace {

// The objects are 100, 101 and 102.
const char *const REACTIONS = R"(VERSION 3.1
DECLARE_ITEM "Gold"
GAME_EVENT "Harvest"
GAME_EVENT "Storm"
GAME_EVENT "Quake"
EQUATION "Holds"
	ENODE CONSTANT 1
END_EQUATION
EQUATION "Fails"
	ENODE CONSTANT 0
END_EQUATION
EQUATION "Counted"
	ENODE GAME_TIME
END_EQUATION
OBJECT_FINDER_DEFINITION "Self"
	FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Package Sender"
	FINDER_PACKAGE_SENDER
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Counted Self"
	FINDER_FILTER "Counted"
		FINDER_SELF
END_OBJECT_FINDER_DEFINITION
OBJECT_FINDER_DEFINITION "Pair"
	FINDER_UNION
		FINDER_SPECIFIC_ID 101
		FINDER_SPECIFIC_ID 102
END_OBJECT_FINDER_DEFINITION

PACKAGE_RECEIPT_TRIGGER "Harvest Or Storm"
	GAME_EVENT "Harvest"
	TRIGGERED_BY "Storm"
	GAME_EVENT "storm"
	ASSESSMENT "Holds"
	ASSESSMENT "Nowhere"
END_PACKAGE_RECEIPT_TRIGGER
PACKAGE_RECEIPT_TRIGGER "Refused Storm"
	GAME_EVENT "Storm"
	ASSESSMENT "Holds"
	ASSESSMENT "Fails"
END_PACKAGE_RECEIPT_TRIGGER
PACKAGE_RECEIPT_TRIGGER "Counted Quake"
	GAME_EVENT "Quake"
	ASSESSMENT "Counted"
END_PACKAGE_RECEIPT_TRIGGER
PACKAGE_RECEIPT_TRIGGER "Deaf"
END_PACKAGE_RECEIPT_TRIGGER

REACTION "Cheer"
	TRIGGERED_BY "Harvest Or Storm"
	PACKAGE_RECEIPT_TRIGGER "harvest"
	TRIGGERED_BY "Nowhere"
	ACTION TRACE "cheer"
END_REACTION
REACTION "Shelter"
	TRIGGERED_BY "Refused Storm"
	ACTION TRACE "shelter"
END_REACTION
REACTION "Count"
	TRIGGERED_BY "Counted Quake"
	ACTION TRACE "count"
END_REACTION
REACTION "Count Again"
	TRIGGERED_BY "Counted Quake"
	ACTION TRACE "count again"
END_REACTION
REACTION "Late"
	TRIGGERED_BY "Harvest"
	ACTION TRACE "late"
END_REACTION
REACTION "Swap"
	TRIGGERED_BY "Harvest"
	ACTION SEND_PACKAGE "Swap Reactions" FINDER_SELF
END_REACTION
REACTION "Greet Sender"
	TRIGGERED_BY "On Destruction"
	ACTION EXECUTE_SEQUENCE "Greet" FINDER_PACKAGE_SENDER
END_REACTION
ACTION_SEQUENCE "Greet"
	ACTION TRACE "hello"
END_ACTION_SEQUENCE

PACKAGE "Swap Reactions"
	REACTION_MODIFICATION REMOVE "Swap"
	REACTION_MODIFICATION ADD "Late"
END_PACKAGE
PACKAGE "Counted Gold"
	GAME_EVENT "Harvest"
	RELATED_PARTY FINDER_RESULTS "Counted Self"
END_PACKAGE

ACTION_SEQUENCE "Destroy Pair"
	ACTION SEND_EVENT "On Destruction" FINDER_RESULTS "Pair"
	ACTION SEND_EVENT "on destruction" FINDER_RESULTS "Pair"
	ACTION SEND_EVENT "Nowhere" FINDER_RESULTS "Pair"
	ACTION SEND_EVENT "On Destruction"
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Gold To Pair"
	ACTION SEND_PACKAGE "counted gold" FINDER_RESULTS "Pair"
	ACTION SEND_PACKAGE "Nowhere" FINDER_RESULTS "Pair"
	ACTION SEND_PACKAGE "Counted Gold"
END_ACTION_SEQUENCE
ACTION_SEQUENCE "Gold To Nobody"
	ACTION SEND_PACKAGE "Counted Gold" FINDER_SPECIFIC_ID 99
END_ACTION_SEQUENCE
)";

// Holds the loaded game set, a running server and the objects 100 to 102. Object 100 is the one
// that receives the packages passed to Deliver and executes the sequences passed to Run.
class Reaction_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // The factory is added before the game set is read, because the nodes of the equations are
    // made from the factories known while loading.
    Equation_Node_Factory_List::Add_Factory(counting);
    Write_Game_Set_File("Reactions.gsf", REACTIONS);
    // A failed load ends SetUp at this point and the test body is skipped, but TearDown still runs
    // and has to cope with an empty object map.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Reactions.gsf"))) << Game_Set::Get_Load_Error();
    Reaction_Services::Install(&services);
    server.Set_Running(true);
    for (const int32_t id : {100, 101, 102}) {
      objects[id] = std::make_unique<Server_Side_Object>(id);
    }
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the objects go while the server is still running and the services
    // are still installed.
    objects.clear();
    server.Set_Running(false);
    Reaction_Services::Install(nullptr);
    // Removes by position, not by identity. Anything a test adds after the counting factory must
    // be gone by now, or the list would keep a pointer to a member that dies with the fixture.
    Equation_Node_Factory_List::Remove_Last_Factory();
    Game_Set_Test::TearDown();
  }

  static Reaction_Blueprint *Reaction(const char *name) { return Reaction_Blueprint::Registry.Find_By_Name(name); }
  // This lookup ignores case, so "quake" finds the trigger of "Quake". Event names do not work
  // that way.
  static Package_Receipt_Trigger_Blueprint *Trigger(const char *name) {
    return Package_Receipt_Trigger_Blueprint::Registry.Find_By_Name(name);
  }
  static int32_t Event(const char *name) { return Game_Set::Game_Events.Find(name, true); }
  // An id that was not created in SetUp throws instead of adding an empty entry to the map.
  Server_Side_Object &Object(const int32_t id) { return *objects.at(id); }

  // The log of one delivery of a package of those events to 100 through
  // the profiles in order, sharing one record.
  std::string Deliver(const std::vector<int32_t> &events, const std::vector<Reaction_Profile_Blueprint *> &profiles) {
    Package package(nullptr);
    for (const int32_t event : events) {
      package.Add_Event(event);
    }
    Package_Receipt receipt(package, Object(100));
    // One record serves all profiles of a delivery. It is what lets a later profile know that a
    // reaction has already run or a trigger has already been judged; a new record for each profile
    // would run shared reactions twice.
    Package_Receipt_Match_Cache record(receipt);
    for (Reaction_Profile_Blueprint *const profile : profiles) {
      profile->Dispatch_Package(record);
    }
    return Log();
  }
  std::string Log() {
    std::string text;
    // Taking the lines also empties the log, so each comparison sees only what happened since the
    // one before.
    for (const std::string &line : log.Take_Lines()) {
      text += line + "\n";
    }
    return text;
  }
  std::string Run(const char *sequence) {
    Action_Sequence_Blueprint::Registry.Find_By_Name(sequence)->Execute(&Object(100));
    return Log();
  }

  Counting_Factory counting;
  Game_Set_Reaction_Services services;
  // Declared before the server, which is built from it. Members are created in this order and
  // destroyed in reverse, so the world outlives the server.
  Recording_Server_World world;
  Server server{world};
  std::map<int32_t, std::unique_ptr<Server_Side_Object>> objects;
  Action_Run_Log log;
};

}  // namespace

TEST_F(Reaction_Test, ATriggerDecidesOnItsEventsAndThenItsAssessments) {
  // Event names compare exactly; unknown names are dropped.
  EXPECT_EQ(Trigger("Harvest Or Storm")->Get_Game_Events(), (std::vector<int32_t>{Event("Harvest"), Event("Storm")}));
  // "Nowhere" names no equation and is dropped while loading, which leaves "Holds" alone.
  EXPECT_EQ(Trigger("Harvest Or Storm")->Get_Assessments().size(), 1u);
  // Every game event has a trigger of its name listening to it alone.
  EXPECT_EQ(Trigger("quake")->Get_Game_Events(), (std::vector<int32_t>{Event("Quake")}));

  struct Case {
    const char *trigger;
    std::vector<int32_t> events;
    bool matches;
  };
  // One matching event is enough: Quake and Storm together satisfy a trigger that listens to
  // Harvest and Storm. Every assessment has to hold, though, so "Refused Storm" fails on its
  // second one despite the right event. A trigger without events matches nothing. "On Destruction"
  // is not declared in the text above; it comes with the game set and has event id 0.
  const Case cases[] = {
      {"Harvest Or Storm", {}, false},
      {"Harvest Or Storm", {Event("Quake")}, false},
      {"Harvest Or Storm", {Event("Quake"), Event("Storm")}, true},
      {"Refused Storm", {Event("Storm")}, false},
      {"Deaf", {Event("Storm"), Event("Harvest")}, false},
      {"On Destruction", {0}, true},
  };
  for (const Case &each : cases) {
    Package package(nullptr);
    for (const int32_t event : each.events) {
      package.Add_Event(event);
    }
    EXPECT_EQ(Trigger(each.trigger)->Matches_Server(package, Object(100)), each.matches) << each.trigger;
  }

  Package_Receipt_Trigger_Blueprint &trigger = *Trigger("Harvest Or Storm");
  // First_Event_Id starts the walk and Next_Event_Id continues it until -1. Since Next takes no
  // position, it depends on the calls before it, and these three must stay in this order.
  EXPECT_EQ(trigger.First_Event_Id(), Event("Harvest"));
  EXPECT_EQ(trigger.Next_Event_Id(), Event("Storm"));
  EXPECT_EQ(trigger.Next_Event_Id(), -1);
  EXPECT_EQ(Trigger("Deaf")->First_Event_Id(), -1);
  // Three triggers are named in the text, but "Nowhere" does not exist and is dropped, while
  // "harvest" is found in spite of its case.
  EXPECT_EQ(Reaction("Cheer")->Get_Triggers().size(), 2u);
}

TEST_F(Reaction_Test, AReactionRunsOncePerPackageAndObjectAcrossEventsTriggersAndProfiles) {
  Reaction_Profile_Blueprint individual("Individual");
  Reaction_Profile_Blueprint intrinsic("Intrinsic");
  individual.Add_Reaction(Reaction("Cheer"));
  individual.Add_Reaction(Reaction("Shelter"));
  intrinsic.Add_Reaction(Reaction("Count"));
  intrinsic.Add_Reaction(Reaction("Cheer"));
  intrinsic.Add_Reaction(Reaction("Count Again"));

  // Cheer listens through two triggers to both events and sits in both
  // profiles; Shelter's trigger refuses.
  EXPECT_EQ(Deliver({Event("Storm"), Event("Harvest"), Event("Storm")}, {&individual, &intrinsic}),
            "reaction 100 \"Cheer\"\naction 100 TRACE \"cheer\"\n");

  // The assessment of a trigger that two reactions and two events lead to
  // is evaluated once per delivery.
  counting.count = 0;
  // Quake is in the package twice and the intrinsic profile is visited twice, which gives four
  // chances for each reaction. Each still runs once.
  EXPECT_EQ(Deliver({Event("Quake"), Event("Quake")}, {&intrinsic, &individual, &intrinsic}),
            "reaction 100 \"Count\"\naction 100 TRACE \"count\"\n"
            "reaction 100 \"Count Again\"\naction 100 TRACE \"count again\"\n");
  EXPECT_EQ(counting.count, 1);
  // A new delivery asks again.
  Deliver({Event("Quake")}, {&intrinsic});
  // The result of an assessment is kept for one delivery only, so a changed game state is seen by
  // the next package.
  EXPECT_EQ(counting.count, 2);
}

TEST_F(Reaction_Test, ReactionsRunByPackageEventThenTriggerIdThenProfileOrder) {
  // Late (added first) listens to the "Harvest" event trigger, declared
  // before the block trigger Cheer listens to: trigger order decides, not
  // the order of the profile.
  ASSERT_LT(Trigger("Harvest")->Get_Id(), Trigger("Harvest Or Storm")->Get_Id());
  Reaction_Profile_Blueprint profile("Individual");
  profile.Add_Reaction(Reaction("Count"));
  profile.Add_Reaction(Reaction("Late"));
  profile.Add_Reaction(Reaction("Cheer"));
  profile.Add_Reaction(Reaction("Late"));
  // Four additions leave three reactions, because adding Late again is ignored.
  EXPECT_EQ(profile.Get_Reactions().size(), 3u);
  // Events are worked through in the order of the package: Quake comes first and leads to Count,
  // then Harvest leads to the other two.
  EXPECT_EQ(Deliver({Event("Quake"), Event("Harvest")}, {&profile}),
            "reaction 100 \"Count\"\naction 100 TRACE \"count\"\n"
            "reaction 100 \"Late\"\naction 100 TRACE \"late\"\n"
            "reaction 100 \"Cheer\"\naction 100 TRACE \"cheer\"\n");

  // A change outside dispatch rebuilds the caches.
  profile.Remove_Reaction(Reaction("Late"));
  // The second removal finds nothing to remove and must leave the rest of the profile as it is.
  profile.Remove_Reaction(Reaction("Late"));
  EXPECT_EQ(Deliver({Event("Harvest")}, {&profile}), "reaction 100 \"Cheer\"\naction 100 TRACE \"cheer\"\n");
}

TEST_F(Reaction_Test, NestedProfilesFollowAndAnEmptyProfileDispatchesNothing) {
  Reaction_Profile_Blueprint outer("Individual");
  Reaction_Profile_Blueprint inner("Nested");
  inner.Add_Reaction(Reaction("Cheer"));
  outer.Add_Nested_Profile(&inner);
  // The outer profile has no reaction of its own and stops before it looks at nested ones, so
  // Cheer stays silent although it listens to Harvest.
  EXPECT_EQ(Deliver({Event("Harvest")}, {&outer}), "");

  // A single reaction of its own is enough for the nested profile to be reached as well, after the
  // outer one.
  outer.Add_Reaction(Reaction("Late"));
  EXPECT_EQ(Deliver({Event("Harvest")}, {&outer}),
            "reaction 100 \"Late\"\naction 100 TRACE \"late\"\n"
            "reaction 100 \"Cheer\"\naction 100 TRACE \"cheer\"\n");
}

TEST_F(Reaction_Test, ChangesDuringADispatchWaitForTheOutermostOneToEnd) {
  // Swap sends its own object a package that removes Swap and adds Late;
  // the package reaches the individual profile while it dispatches.
  // Cheer, behind Swap, still runs on the unchanged caches.
  Object(100).Add_Reaction(Reaction("Swap"));
  Object(100).Add_Reaction(Reaction("Cheer"));
  Package harvest(nullptr);
  harvest.Add_Event(Event("Harvest"));
  Object(100).Receive_Package(harvest);
  EXPECT_EQ(Log(), "reaction 100 \"Swap\"\naction 100 SEND_PACKAGE\nreaction 100 \"Cheer\"\naction 100 TRACE \"cheer\"\n");
  // Both changes were held back and applied once the delivery was over: Swap is gone and Late
  // stands at the end. Late listens to Harvest too, yet did not run in the delivery that added it.
  EXPECT_EQ(Object(100).Individual_Profile()->Get_Reactions(),
            (std::vector<Reaction_Blueprint *>{Reaction("Cheer"), Reaction("Late")}));

  // The same package object is received again and Cheer runs once more, so running once is a rule
  // for a single delivery and not a mark left on the package.
  Object(100).Receive_Package(harvest);
  EXPECT_EQ(Log(), "reaction 100 \"Cheer\"\naction 100 TRACE \"cheer\"\nreaction 100 \"Late\"\naction 100 TRACE \"late\"\n");
}

TEST_F(Reaction_Test, SendEventRaisesANamedEventOnEveryObjectFound) {
  Object(101).Add_Reaction(Reaction("Greet Sender"));
  Object(102).Add_Reaction(Reaction("Greet Sender"));
  // Only the first line reads: a name in another case, an unknown name and
  // a missing finder drop theirs. Nothing is destroyed by the event.
  EXPECT_EQ(Run("Destroy Pair"),
            "action 100 SEND_EVENT\n"
            "  reaction 101 \"Greet Sender\"\n  action 101 EXECUTE_SEQUENCE\n    action 100 TRACE \"hello\"\n"
            "  reaction 102 \"Greet Sender\"\n  action 102 EXECUTE_SEQUENCE\n    action 100 TRACE \"hello\"\n");
  // The receivers only hear of the event named "On Destruction"; raising it does not terminate
  // them.
  EXPECT_FALSE(Object(101).Is_Terminated());
}

TEST_F(Reaction_Test, SendPackageFillsOnePackageForAllReceiversAndNoneWhenNothingIsFound) {
  Object(101).Add_Reaction(Reaction("Late"));
  Object(102).Add_Reaction(Reaction("Late"));
  // The counter shows how often the package is filled: "Counted Gold" fills its related party
  // through a finder that filters with the "Counted" equation.
  counting.count = 0;
  EXPECT_EQ(Run("Gold To Pair"), "action 100 SEND_PACKAGE\n  reaction 101 \"Late\"\n  action 101 TRACE \"late\"\n"
                                 "  reaction 102 \"Late\"\n  action 102 TRACE \"late\"\n");
  // Two objects received the package but the equation was evaluated once, so both got the same
  // filled package. The name "counted gold" was found in spite of its case, while the lines with
  // an unknown package or without a finder left no action.
  EXPECT_EQ(counting.count, 1);

  counting.count = 0;
  // No object has the id 99. The action itself is still logged, but with nobody to receive the
  // package its contents are never worked out, and the count stays at 0.
  EXPECT_EQ(Run("Gold To Nobody"), "action 100 SEND_PACKAGE\n");
  EXPECT_EQ(counting.count, 0);
}

}  // namespace reaction_profile_test
