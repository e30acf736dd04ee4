/*
 * Tests the life of a server object: starting, going idle or busy, being disabled and enabled,
 * changing controllers and being terminated. A logging object writes each hook and event into one
 * list, so the tests check the order as well as the calls. Events arrive only while the server
 * runs, so tests that expect "event" entries set it running first.
 */
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Package.h"
#include "clientserver/Package_Receipt.h"
#include "gameset/Character_Blueprint.h"
#include "objects/Server_Character.h"
#include "players/Server_Level.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace server_object_life_test {

namespace {

// Records what happens to it in order; a test may give it a reaction.
class Logging_Object : public Server_Persistent {
 public:
  // Without a log, Note does nothing. With one, the vector is borrowed and must outlive the
  // object.
  explicit Logging_Object(const int32_t networkId, std::vector<std::string> *log = nullptr)
      : Server_Persistent(networkId), log(log) {}

  void Run_Reactions(Package_Receipt &receipt) override {
    for (const int32_t event : receipt.Get_Package().Events()) {
      // The suffix shows whether the object already counted as terminated when the event arrived.
      // Logging comes before the reaction, so events the reaction raises appear after this one.
      Note("event " + std::to_string(event) + (Is_Terminated() ? " terminated" : ""));
    }
    if (reaction) {
      reaction(receipt);
    }
  }
  void Remove() override {
    Note("remove");
    Server_Persistent::Remove();
  }
  void Became_Idle() override { Note("became idle"); }
  void Became_Busy() override { Note("became busy"); }
  void On_Disabled() override { Note("on disabled"); }
  void On_Enabled() override { Note("on enabled"); }
  void Release_Member(Server_Side_Object *member) override { Note("released " + std::to_string(member->Network_Id())); }

  void Note(const std::string &entry) {
    if (log != nullptr) {
      log->push_back(entry);
    }
  }

  std::vector<std::string> *log;
  std::function<void(Package_Receipt &)> reaction;
};

TEST_F(Object_Test, ANewObjectIsIdleEnabledUnnamedAndStartsIdle) {
  std::vector<std::string> log;
  Logging_Object object(5, &log);
  EXPECT_TRUE(object.Is_Idle());
  EXPECT_FALSE(object.Is_Disabled());
  EXPECT_FALSE(object.Is_Terminated());
  EXPECT_EQ(object.Controller(), nullptr);
  EXPECT_TRUE(object.Name().empty());
  object.Set_Disable_Count(2);
  // Setting the count logs nothing by itself; Start reports it. A count of 2 still gives a single
  // "on disabled", after the idle hook.
  object.Start();
  EXPECT_EQ(log, (std::vector<std::string>{"became idle", "on disabled"}));
}

TEST_F(Object_Test, EnablingGoesThroughTheCountAndWaitsForADisabledController) {
  struct Case {
    const char *name;
    bool hasController;
    bool controllerDisabled;
    int32_t disables;
    std::vector<bool> enables;
    int32_t finalCount;
    int32_t onEnabledCalls;
  };
  // Enable returns whether it lowered the count. In the first case 2 goes to 1, then to 0 where
  // the hook runs, and the third call finds nothing to lower. Under a disabled controller 2 still
  // goes to 1, but the last step is refused and the count stays at 1.
  const Case cases[] = {
      {"twice, free", true, false, 2, {true, true, false}, 0, 1},
      {"held by a disabled controller", true, true, 2, {true, false, false}, 1, 0},
      {"no controller at count 1", false, false, 1, {true, false}, 0, 1},
      {"never disabled", true, false, 0, {false}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    Logging_Object controller(1);
    Logging_Object unit(2, &log);
    if (c.hasController) {
      unit.Set_Controller(&controller);
    }
    if (c.controllerDisabled) {
      controller.Disable();
    }
    for (int32_t i = 0; i < c.disables; ++i) {
      unit.Disable();
    }
    std::vector<bool> results;
    for (size_t i = 0; i < c.enables.size(); ++i) {
      results.push_back(unit.Enable());
    }
    EXPECT_EQ(results, c.enables);
    EXPECT_EQ(unit.Disable_Count(), c.finalCount);
    EXPECT_EQ(std::count(log.begin(), log.end(), "on enabled"), c.onEnabledCalls);
    EXPECT_EQ(std::count(log.begin(), log.end(), "on disabled"), c.disables > 0 ? 1 : 0);
  }
  // Once the army is enabled, its unit follows.
  Logging_Object army(3);
  Logging_Object unit(4);
  unit.Set_Controller(&army);
  army.Disable();
  unit.Disable();
  EXPECT_FALSE(unit.Enable());
  EXPECT_TRUE(army.Enable());
  EXPECT_TRUE(unit.Enable());
  EXPECT_FALSE(unit.Is_Disabled());
}

TEST_F(Object_Test, TerminateRaisesOnTerminationFirstThenRemovesAndTellsTheReplicaOnce) {
  server.Set_Running(true);
  std::vector<std::string> log;
  auto *const object = new Logging_Object(7, &log);
  object->Terminate();
  object->Terminate();
  // The entry has no "terminated" suffix, so the event came while the object did not yet count as
  // terminated. The second Terminate adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"event 1", "remove"}));
  EXPECT_TRUE(object->Is_Terminated());
  EXPECT_EQ(Codes(Broadcasts()), std::vector<uint8_t>{MESSAGE_OBJECT_DESTROYED});
  // Until this call the terminated object can still be read; afterwards its id finds nothing.
  server.Process_Destructions(false);
  EXPECT_EQ(server.Find_Object(7), nullptr);
}

TEST_F(Object_Test, SettingTheSameControllerStillReleasesAndRaisesTheEvent) {
  server.Set_Running(true);
  std::vector<std::string> controllerLog;
  std::vector<std::string> unitLog;
  Logging_Object controller(1, &controllerLog);
  Logging_Object unit(2, &unitLog);
  unit.Set_Controller(&controller);
  // The first call had no controller to release from. This one releases the unit from the
  // controller it is about to get again, which gives one "released 2" but two events.
  unit.Set_Controller(&controller);
  EXPECT_EQ(controllerLog, std::vector<std::string>{"released 2"});
  EXPECT_EQ(unitLog, (std::vector<std::string>{"event 22", "event 22"}));
  EXPECT_EQ(unit.Controller(), &controller);
}

TEST_F(Object_Test, AReactionThatFlipsTheIdleFlagBackKeepsTheHookFromRunning) {
  server.Set_Running(true);
  std::vector<std::string> log;
  Logging_Object object(3, &log);
  object.reaction = [&object](Package_Receipt &receipt) {
    // Compares the whole event list, so the idle event raised by the Set_Idle inside does not set
    // off the reaction again.
    if (receipt.Get_Package().Events() == std::vector<int32_t>{Server_Side_Object::EVENT_ON_BUSY}) {
      object.Set_Idle(true);
    }
  };
  object.Set_Idle(false);
  // Busy raised, flipped back to idle inside (idle raised, hook run), and
  // the busy hook skipped because the flag is no longer false.
  EXPECT_EQ(log, (std::vector<std::string>{"event 15", "event 14", "became idle"}));
  EXPECT_TRUE(object.Is_Idle());
  // The flag already has this value, so neither event nor hook follows and the log stays at 3
  // entries.
  object.Set_Idle(true);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(Object_Test, EventsBeforeTheGameRunsAreDropped) {
  std::vector<std::string> log;
  Logging_Object object(3, &log);
  // The hooks run without a running server; only the events are missing from the log.
  object.Set_Idle(false);
  object.Terminate();
  EXPECT_EQ(log, (std::vector<std::string>{"became busy", "remove"}));
}

TEST_F(Object_Test, OnlyTheOwnerOrThePlayerItselfMayAddressAnObject) {
  Test_Player player(1);
  Logging_Object army(2);
  Logging_Object unit(3);
  unit.Set_Owner(&player);
  unit.Set_Controller(&army);
  EXPECT_TRUE(unit.May_Be_Addressed_By(&player));
  // Controlling a unit is not enough: the army is its controller, but its owner is the player.
  EXPECT_FALSE(unit.May_Be_Addressed_By(&army));
  EXPECT_TRUE(player.May_Be_Addressed_By(&player));
  EXPECT_FALSE(unit.May_Be_Addressed_By(nullptr));
}

TEST_F(Object_Test, DetachingHandsTheObjectToItsControllersControllerUnlessThatIsTheLevel) {
  Logging_Object player(1);
  Logging_Object army(2);
  Logging_Object unit(3);
  Logging_Object loner(4);
  army.Set_Controller(&player);
  unit.Set_Controller(&army);
  unit.Detach_From_Controller();
  EXPECT_TRUE(server.Has_Pending_Transfer(&unit));
  loner.Detach_From_Controller();
  EXPECT_FALSE(server.Has_Pending_Transfer(&loner));
  Server_Level level(10, nullptr);
  Logging_Object ownPlayer(11);
  Logging_Object direct(12);
  ownPlayer.Set_Controller(&level);
  direct.Set_Controller(&ownPlayer);
  // The controller above ownPlayer is the level, so no transfer is asked for. The unit above had a
  // player there, and the loner had no controller at all.
  direct.Detach_From_Controller();
  EXPECT_FALSE(server.Has_Pending_Transfer(&direct));
}

}  // namespace

}  // namespace server_object_life_test
