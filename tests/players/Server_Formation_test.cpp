#include "players/Server_Formation.h"

#include "gameset/Game_Set.h"
#include "gameset/Order_Assignment_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "objects/Task_Object_Reference.h"
#include "players/Player_Messages.h"
#include "tests/players/Formation_Test_Fixture.h"

#include <memory>
#include <vector>

namespace server_formation_test {

namespace {

using M = Player_Messages;

TEST_F(Server_Formation_Test, MessageEighteenMakesOneLineThatTakesAllEightAndTheSameMessageAgainMakesNone) {
  const std::vector<int32_t> ids = Units(8);
  Server_Formation &formation = Form(ids);
  EXPECT_EQ(formation.Blueprint_Name(), "Line");
  EXPECT_EQ(formation.Type(), Server_Formation::TYPE_LINE);
  ASSERT_EQ(formation.Members().size(), 8u);
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(formation.Members()[i]->Network_Id(), ids[i]);
    EXPECT_EQ(Unit(ids[i]).Controller(), &formation);
  }
  EXPECT_TRUE(players[0]->Objects(Server_Player::CHARACTERS).empty());
  EXPECT_EQ(Raised(formation.Network_Id(), Server_Formation::EVENT_ON_FORMATION_FORM_UP), 1);

  const int32_t nextNetworkId = level->Next_Network_Id();
  Send(0, Message(M::FORM_FORMATIONS).Ids(ids));
  EXPECT_EQ(Formations().size(), 1u);
  EXPECT_EQ(level->Next_Network_Id(), nextNetworkId);
}

// Units that all stand in a formation already are refused, every one: no
// second, empty formation is made for them, and no network id is spent.
TEST_F(Server_Formation_Test, UnitsAllInAFormationAlreadyMakeNoOtherFormation) {
  const std::vector<int32_t> ids = Units(8);
  Server_Formation &first = Form(ids);
  std::vector<Server_Side_Object *> units;
  for (const int32_t id : ids) {
    units.push_back(&Unit(id));
  }
  const int32_t nextNetworkId = level->Next_Network_Id();
  EXPECT_EQ(players[0]->Create_Formation(units, Server_Formation::TYPE_LINE, players[0]), nullptr);
  EXPECT_EQ(level->Next_Network_Id(), nextNetworkId);
  EXPECT_EQ(Formations().size(), 1u);
  EXPECT_EQ(first.Members().size(), 8u);
}

TEST_F(Server_Formation_Test, AFormationFormsUpInTwoRanksThenWalksItsRouteSegmentBySegment) {
  Server_Formation &formation = Form(Units(8));
  ASSERT_TRUE(formation.Formed_Up());
  ASSERT_EQ(formation.Segments().size(), 1u);
  const float gap = 2.8f;  // the Peasant's separation
  EXPECT_FLOAT_EQ(formation.Get_Depth(), gap);
  EXPECT_FLOAT_EQ(formation.Segments()[0].Length(), gap);
  int32_t front = 0;
  for (const Record &record : formation.Records()) {
    EXPECT_EQ(record.frontRank, record.localY == 0.0f ? 1 : 0);
    front += record.frontRank;
    EXPECT_EQ(record.action, Record::FORMING_UP);
  }
  EXPECT_EQ(front, 4);

  Run_For(formation, 15.0f);
  for (const Record &record : formation.Records()) {
    EXPECT_TRUE(record.finishedFormUp);
    EXPECT_EQ(record.action, Record::WAITING);
    EXPECT_LT(Distance(*record.unit, Slot_At_End(formation, record)), 0.05f);
  }

  Recording_Instructor order;
  const Vec2<float> centre = {formation.position.x, formation.position.z};
  const Vec2<float> goal = {centre.x + 20.0f, centre.y};
  formation.Set_Route(true, {centre, goal}, nullptr, nullptr, &order, nullptr, false, 0.0f);
  ASSERT_GE(formation.Segments().size(), 2u);
  Run_For(formation, 60.0f);
  EXPECT_EQ(order.completed, 1);
  const Move_Segment &walked = formation.Segments()[1];
  EXPECT_EQ(walked.numberIn, 8);
  EXPECT_GT(walked.standardSpeed, 0.0f);
  for (const Record &record : formation.Records()) {
    EXPECT_EQ(record.action, Record::WAITING);
    // The front rank stands at the goal, the rear rank a gap behind it.
    EXPECT_LT(Distance(*record.unit, Slot_At_End(formation, record)), 0.05f) << record.unit->Network_Id();
  }
}

TEST_F(Server_Formation_Test, AMemberMovingOnItsOwnPutsTheFormationInFreeMotionUntilItLeaves) {
  Server_Formation &formation = Form(Units(9));
  Run_For(formation, 15.0f);
  Recording_Instructor own;
  Server_Character &hunter = *formation.Records()[4].unit;
  hunter.Move_To_Point(true, {hunter.position.x, hunter.position.z + 20.0f}, &own, 0.0f, false);
  formation.Update();
  EXPECT_TRUE(formation.Free_Motion_Mode());
  EXPECT_TRUE(formation.Records()[4].inFreeMotion);
  EXPECT_FALSE(formation.Face_Towards_Position({0.0f, 0.0f}, nullptr)) << "no new facing while members roam";

  players[0]->Adopt(&hunter);
  EXPECT_FALSE(formation.Free_Motion_Mode());
  ASSERT_EQ(formation.Records().size(), 8u);
  // The others stand on the route already: they are back at once.
  for (const Record &record : formation.Records()) {
    EXPECT_FALSE(record.inFreeMotion);
    EXPECT_EQ(record.action, Record::WAITING);
  }
}

TEST_F(Server_Formation_Test, ASlainMemberLeavesAndTheEighthLossBreaksTheFormationUp) {
  const std::vector<int32_t> ids = Units(9);
  Server_Formation &formation = Form(ids);
  const int32_t id = formation.Network_Id();
  Unit(ids[0]).Terminate();
  formation.Update();
  EXPECT_EQ(formation.Members().size(), 8u);
  EXPECT_TRUE(formation.Formed_Up());
  EXPECT_EQ(Raised(id, Server_Formation::EVENT_ON_FORMATION_DISBAND), 0);

  Unit(ids[1]).Terminate();
  formation.Update();
  EXPECT_TRUE(formation.Members().empty());
  EXPECT_EQ(Raised(id, Server_Formation::EVENT_ON_FORMATION_DISBAND), 1);
  EXPECT_TRUE(formation.Is_Terminated());
  // The seven still standing are the player's again, and so are the bodies.
  EXPECT_EQ(players[0]->Objects(Server_Player::CHARACTERS).size(), 9u);
}

TEST_F(Server_Formation_Test, DisbandingHandsEveryMemberBackAndTellsTheOwnerAndTheReplica) {
  const std::vector<int32_t> ids = Units(8);
  Server_Formation &formation = Form(ids);
  Broadcasts();
  To_Players();
  formation.Disband();
  EXPECT_TRUE(formation.Members().empty());
  EXPECT_TRUE(formation.Is_Terminated());
  std::vector<int32_t> returned;
  int32_t told = 0;
  for (const Reply &reply : To_Players()) {
    // The decoder takes a frame's later messages into the first one's
    // bytes: each follows its target's id.
    for (size_t at = 0; reply.connection == 1 && reply.target == players[0]->Network_Id() &&
                        at + 5 <= reply.bytes.size() && reply.bytes[at] == Server_Formation::MESSAGE_MEMBER_RETURNED;
         at += 9) {
      returned.push_back(reply.I32_At(at + 1));
    }
  }
  for (const Reply &reply : Broadcasts()) {
    told += reply.target == formation.Network_Id() && reply.Type() == Server_Formation::MESSAGE_DISBANDED;
  }
  EXPECT_EQ(returned, ids);
  EXPECT_EQ(told, 1);
  for (const int32_t unit : ids) {
    EXPECT_EQ(Unit(unit).Controller(), players[0]);
  }
}

// Of nine, the member with the smallest local y takes over; of eight, the
// formation breaks up and nobody is elected.
TEST_F(Server_Formation_Test, LosingTheLeaderElectsTheRearmostOfNineAndBreaksUpEight) {
  for (const size_t size : {9u, 8u}) {
    SCOPED_TRACE(size);
    const std::vector<int32_t> ids = Ids(800 + static_cast<int32_t>(size) * 10, size);
    Server_Formation *const formation =
        Read(Formation_Text(900 + static_cast<int32_t>(size), ids, "  FORMED_UP 1\n", [](const size_t i) {
          return "    MEMBER_LOCAL_POSITION 0 -" + std::to_string(i) + " 0\n    LEADER " + (i == 0 ? "1" : "0") + "\n";
        }));
    ASSERT_NE(formation, nullptr) << Server_Persistent::Load_Error();
    const int32_t id = formation->Network_Id();
    players[0]->Adopt(&Unit(ids[0]));
    if (size == 9) {
      ASSERT_EQ(formation->Records().size(), 8u);
      for (const Record &record : formation->Records()) {
        EXPECT_EQ(record.leader, record.unit->Network_Id() == ids.back()) << record.unit->Network_Id();
      }
    } else {
      EXPECT_TRUE(formation->Records().empty());
      EXPECT_EQ(Raised(id, Server_Formation::EVENT_ON_FORMATION_DISBAND), 1);
    }
  }
}

// A blow to a formed-up Line: a tenth of it, split between the two members
// nearest the striker; a member that a share leaves at 0 dies, one left
// above 0 lives on.
TEST_F(Server_Formation_Test, TheNearestTwoShareATenthOfABlowAndAMemberLeftAtZeroDies) {
  const std::vector<int32_t> ids = Units(9);
  Server_Formation &formation = Form(ids);
  const int16_t hitPoints = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS);
  ASSERT_GE(hitPoints, 0);
  for (const int32_t id : ids) {
    Unit(id).Set_Item(hitPoints, 30.0f);
  }
  Unit(ids[0]).Decrease_Item(hitPoints, 200.0f);
  std::vector<int32_t> struck;
  for (const int32_t id : ids) {
    const float left = Unit(id).Get_Item(hitPoints);
    EXPECT_TRUE(left == 30.0f || left == 20.0f) << id << " at " << left;
    if (left == 20.0f) {
      struck.push_back(id);
    }
  }
  ASSERT_EQ(struck.size(), 2u);

  const int32_t attacked = Game_Set::Game_Events.Find("Non Specific Attack", true);
  const int32_t died = Game_Set::Game_Events.Find("Die", true);
  Unit(struck[0]).Set_Item(hitPoints, 10.0f);
  Unit(struck[1]).Set_Item(hitPoints, 10.01f);
  events.clear();
  formation.Decrease_Item(hitPoints, 200.0f);
  EXPECT_EQ(Unit(struck[0]).Get_Item(hitPoints), 0.0f);
  EXPECT_TRUE(Unit(struck[0]).Is_Terminated());
  EXPECT_EQ(Raised(struck[0], died), 1);
  EXPECT_FALSE(Unit(struck[1]).Is_Terminated());
  EXPECT_EQ(Raised(struck[1], died), 0);
  for (const int32_t id : struck) {
    EXPECT_EQ(Raised(id, attacked), 1);
  }
  formation.Update();
  EXPECT_EQ(formation.Members().size(), 8u);
}

// A formation attack assignment takes the order of the first member's
// formation attack command; given to anything but a formation it gives
// none.
TEST_F(Server_Formation_Test, AFormationAttackAssignmentGivesTheOrderOfTheFirstMembersCommand) {
  const Order_Assignment_Blueprint *const assignment = Order_Assignment_Blueprint::Registry.Find_By_Name("Formation Attacks");
  ASSERT_NE(assignment, nullptr);
  Server_Formation &formation = Form(Units(8));
  const Order_Blueprint *const attack = Order_Blueprint::Registry.Find_By_Name("Attack");
  ASSERT_FALSE(formation.Has_Order_Of_Type(attack));
  assignment->Assign(formation);
  EXPECT_TRUE(formation.Has_Order_Of_Type(attack));

  Server_Character &loner = Unit(Units(1).front());
  assignment->Assign(loner);
  EXPECT_EQ(loner.Order_Count(), 0);
}

// A player out of the game takes its formation and units along as ended
// already: none of them raises On Termination on the way.
TEST_F(Server_Formation_Test, APlayerOutOfTheGameTakesItsFormationAndUnitsAlongAsEnded) {
  std::vector<int32_t> ids = Units(8);
  const int32_t formation = Form(ids).Network_Id();
  ids.push_back(formation);
  ids.push_back(Units(1).front());
  players[0]->Mark_Out_Of_Game();
  events.clear();
  level.reset();
  for (const int32_t id : ids) {
    EXPECT_EQ(Raised(id, Server_Side_Object::EVENT_ON_TERMINATION), 0) << id;
  }
}

// A script's teleport takes a member out of its formation, back to the
// player that owns it rather than to nobody.
TEST_F(Server_Formation_Test, ATeleportedMemberLeavesForItsPlayer) {
  const std::vector<int32_t> ids = Units(9);
  Server_Formation &formation = Form(ids);
  const float angles[2] = {0.0f, 0.0f};
  ASSERT_TRUE(Unit(ids[4]).Teleport({10.0f, 0.0f, 10.0f}, angles));
  EXPECT_EQ(Unit(ids[4]).Controller(), players[0]);
  EXPECT_EQ(formation.Members().size(), 8u);
}


// Helpers for a formation that performs an order about another object.
class Formation_Performer_Test : public Server_Formation_Test {
 protected:
  // A formation of eight standing in its slots.
  Server_Formation &Formed(const Vec2<float> &at = {40.0f, 40.0f}) {
    Server_Formation &formation = Form(Units(8, at));
    Run_For(formation, 15.0f);
    EXPECT_TRUE(formation.All_Members_In());
    return formation;
  }
  Server_Character &Sheep(const Vec2<float> &at) {
    auto *const sheep = new Server_Character(nextId++, Character_Blueprint::Registry.Find_By_Name("Sheep"));
    EXPECT_TRUE(players[1]->Adopt(sheep));
    sheep->Set_Position({at.x, 0.0f, at.y}, false);
    return *sheep;
  }
  static Order_Parameters About(const char *order, Server_Side_Object *target) {
    Order_Parameters parameters;
    parameters.orderBlueprint = Order_Blueprint::Registry.Find_By_Name(order);
    EXPECT_NE(parameters.orderBlueprint, nullptr) << order;
    parameters.serverObject = target;
    parameters.objectId = target != nullptr ? target->Network_Id() : -1;
    return parameters;
  }
  static Task_Object_Reference &Current_Task(const Server_Formation &formation) {
    EXPECT_GT(formation.Order_Count(), 0);
    return dynamic_cast<Task_Object_Reference &>(*formation.Server_Order_At(0)->Current_Task());
  }
};

// The formation reaches as far as the edge of its layout, and its first
// member's reach counts: the formation carries none of its own.
TEST_F(Formation_Performer_Test, AFormationIsNearOnceItsEdgeIsAndGoesByItsFirstMembersReach) {
  Server_Formation &formation = Formed();
  const Vec2<float> centre = {formation.position.x, formation.position.z};
  Server_Character &sheep = Sheep({0.0f, 0.0f});
  const auto order = std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name("Visit"), 1, &formation);
  ASSERT_TRUE(order->Create_Tasks(About("Visit", &sheep)));
  const auto &task = dynamic_cast<const Task_Object_Reference &>(*order->Tasks().front());
  EXPECT_EQ(task.Proximity(), 4.0f);
  const float radius = formation.Performer_Radius();
  ASSERT_GT(radius, 1.0f);
  for (const auto &[beyond, near] : {std::pair{-0.05f, true}, std::pair{0.05f, false}}) {
    SCOPED_TRACE(beyond);
    sheep.Set_Position({centre.x + 4.0f + radius + beyond, 0.0f, centre.y}, false);
    EXPECT_EQ(task.In_Proximity(false, false, false, nullptr, nullptr), near);
  }
}

// Near its target a formation works on it, except in an attack, which its
// members fight each on their own.
TEST_F(Formation_Performer_Test, AFormationActsOnItsTargetButLeavesTheAttackToItsMembers) {
  struct Case {
    const char *order;
    bool acts;
    Vec2<float> at;
  };
  for (const Case &c : {Case{"Visit", true, {40.0f, 40.0f}}, Case{"Charge", false, {40.0f, 100.0f}}}) {
    const char *const order = c.order;
    SCOPED_TRACE(order);
    Server_Formation &formation = Formed(c.at);
    Server_Character &sheep = Sheep({formation.position.x + 5.0f, formation.position.z});
    ASSERT_NE(formation.Issue_Order(Order_Blueprint::Registry.Find_By_Name(order), Order_Processor::MODE_REPLACE,
                                    About(order, &sheep), false),
              nullptr);
    Run_For(formation, 1.0f);
    const Task_Object_Reference &task = Current_Task(formation);
    EXPECT_NE(task.Reference_Flags() & Task_Object_Reference::PROXIMITY_REACHED, 0u);
    EXPECT_EQ(task.Triggers_Started(), c.acts);
    EXPECT_FALSE(task.Is_Finished());
  }
}

// Members that went their own ways during a task come back into the
// formation when it ends.
TEST_F(Formation_Performer_Test, AnEndedTaskBringsTheMembersBackFromFreeMotion) {
  Server_Formation &formation = Formed();
  Server_Character &sheep = Sheep({formation.position.x + 60.0f, formation.position.z + 60.0f});
  ASSERT_NE(formation.Issue_Order(Order_Blueprint::Registry.Find_By_Name("Visit"), Order_Processor::MODE_REPLACE,
                                  About("Visit", &sheep), false),
            nullptr);
  Run_For(formation, 0.5f);
  Recording_Instructor own;
  Server_Character &hunter = *formation.Records()[4].unit;
  hunter.Move_To_Point(true, {hunter.position.x, hunter.position.z + 20.0f}, &own, 0.0f, false);
  formation.Update();
  ASSERT_TRUE(formation.Free_Motion_Mode());
  formation.Server_Order_At(0)->Terminate();
  EXPECT_FALSE(formation.Free_Motion_Mode());
  EXPECT_EQ(formation.Records()[4].action, Record::RETURNING);
}

// A formation's form-up order lasts while its members walk to their places
// and ends once they all stand there; an order given meanwhile waits.
TEST_F(Formation_Performer_Test, OrdersWaitWhileTheFormationFormsUpAndTheFormUpOrderEndsWhenAllStandInPlace) {
  Server_Formation &formation = Form(Units(8));
  ASSERT_FALSE(formation.All_Members_In());
  ASSERT_NE(formation.Issue_Order(Order_Blueprint::Registry.Find_By_Name("Form Up"), Order_Processor::MODE_REPLACE,
                                  About("Form Up", nullptr), false),
            nullptr);
  Run_For(formation, 0.5f);
  ASSERT_FALSE(formation.All_Members_In());
  ASSERT_EQ(formation.Order_Count(), 1);
  EXPECT_EQ(formation.Server_Order_At(0)->State(), PROCESS_NEW);
  Run_For(formation, 15.0f);
  ASSERT_TRUE(formation.All_Members_In());
  EXPECT_EQ(formation.Order_Count(), 0);

  // A second formation still forming up holds a move back until its
  // members stand in their places.
  Server_Formation &later = Form(Units(8, {40.0f, 80.0f}));
  Order_Parameters move = About("Command Move", nullptr);
  move.destination = {later.position.x + 30.0f, later.position.z};
  ASSERT_NE(later.Issue_Order(move.orderBlueprint, Order_Processor::MODE_REPLACE, move, false), nullptr);
  EXPECT_FALSE(later.Ready_For_Orders());
  Run_For(later, 0.5f);
  EXPECT_EQ(later.Server_Order_At(0)->State(), PROCESS_NEW);
  Run_For(later, 15.0f);
  ASSERT_GT(later.Order_Count(), 0);
  EXPECT_EQ(later.Server_Order_At(0)->State(), PROCESS_ACTIVE);
  EXPECT_NE(later.Instructor(), nullptr);

  // Members whose walks to their slots were stopped form up no longer, and
  // hold nothing back.
  Server_Formation &stopped = Form(Units(8, {40.0f, 120.0f}));
  ASSERT_FALSE(stopped.Ready_For_Orders());
  for (Server_Side_Object *const member : stopped.Members()) {
    dynamic_cast<Server_Character &>(*member).Stop();
  }
  EXPECT_FALSE(stopped.All_Members_In());
  EXPECT_TRUE(stopped.Ready_For_Orders());
}

}  // namespace

}  // namespace server_formation_test
