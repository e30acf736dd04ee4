/*
 * Gives work order tests a world to run in and a record of what came out of it. The fixture makes
 * one player with a town, and tests add peasants and trees, read a work order from text and hand
 * it objects as candidates. Orders given are collected by the installed listener and diagnostics
 * by the installed sink, so a test compares listener.given and searches traced. Both hooks are
 * process-wide and point into the fixture, so they must be removed before it is destroyed.
 */
#pragma once

#include "ai/AI_Activity.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"
#include "objects/Server_Character.h"
#include "objects/Server_Marker.h"
#include "orders/Server_Order.h"
#include "orders/Task.h"
#include "players/Server_Town.h"
#include "tests/core/Memory_File.h"
#include "tests/players/Player_Test_Fixture.h"

#include <memory>
#include <string>
#include <vector>

// One order a work order gave: worker, order and target ids (0 for none).
struct Given_Order {
  int32_t worker;
  std::string order;
  int32_t target;
  // Lets whole vectors be compared, so the tests check the sequence of the orders as well as their
  // content.
  bool operator==(const Given_Order &) const = default;
};

// GoogleTest prints a differing order through this operator, for example as 21 "Chop" 60. It is in
// the type's own namespace so that argument-dependent lookup finds it.
inline std::ostream &operator<<(std::ostream &out, const Given_Order &given) {
  return out << given.worker << " \"" << given.order << "\" " << given.target;
}

// Keeps the orders the computer player reports.
class Order_Recording_Listener : public AI_Activity_Listener {
 public:
  void Order_Given(const Server_Player &, const Server_Side_Object &worker, const Order_Blueprint &order,
                   const Server_Side_Object *target) override {
    // Copies ids and the name instead of keeping pointers, so that a record stays readable when
    // the objects or their orders are gone.
    given.push_back({worker.Network_Id(), order.Get_Name(), target != nullptr ? target->Network_Id() : 0});
  }
  void Founded(const Server_Player &, const Server_Side_Object &) override {}
  void Trained(const Server_Player &, const Server_Side_Object &) override {}
  void Schedule_Changed(const Server_Player &, std::string_view, Schedule_Event) override {}

  std::vector<Given_Order> given;
};

// A task aimed at a fixed object, so that a worker can be shown busy at a
// target without walking anywhere.
class Aimed_Task : public Task {
 public:
  // The target is borrowed and has to outlive the task; null stands for work without a target.
  explicit Aimed_Task(Server_Side_Object *target) : Task(nullptr, 0), target(target) {}
  const char *Get_Kind_Name() const override { return "Aimed"; }
  Server_Side_Object *Get_Target() const override { return target; }

 private:
  Server_Side_Object *target;
};

// The work orders' game set (tests/fixtures/ai/.../Work_Orders.gsf), a
// player with a town, peasants of that town and trees outside it.
class Work_Order_Test : public Player_Test {
 protected:
  const char *Fixture_Folder() const override { return "ai"; }
  const char *Game_Set_File() const override { return "Work_Orders.gsf"; }

  void SetUp() override {
    Player_Test::SetUp();
    player = &Add_Player(2);
    town = new Server_Town(40, Town_Blueprint::Registry.Find_By_Name("New Town"));
    ASSERT_TRUE(player->Adopt(town));
    AI_Activity::Install(&listener);
    // The sink captures this fixture. The one it replaces is kept so that TearDown can put it
    // back.
    previousSink = Set_Diagnostic_Sink([this](const std::string &text) { traced += text; });
  }
  void TearDown() override {
    // The hooks go first, while the members they write to still exist. The trees go before the
    // base fixture takes down the world they were placed in.
    Set_Diagnostic_Sink(previousSink);
    AI_Activity::Install(nullptr);
    trees.clear();
    Player_Test::TearDown();
  }

  Server_Character &Peasant(const int32_t id, const Vec3<float> &at) {
    auto *const peasant = new Server_Character(id, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    peasant->Set_Position(at, false);
    // From here on the town owns the peasant, so the reference returned is good as long as the
    // town keeps it.
    EXPECT_TRUE(town->Adopt(peasant));
    return *peasant;
  }
  Server_Marker &Tree(const int32_t id, const Vec3<float> &at) {
    // The trees have no owner in the game, so the fixture holds them. They are held by pointer,
    // and a reference to one stays valid when the vector grows.
    trees.push_back(std::make_unique<Server_Marker>(id, Marker_Blueprint::Registry.Find_By_Name("Tree")));
    trees.back()->Set_Position(at, false);
    return *trees.back();
  }
  // The peasant is doing the order, its current task aimed at the target.
  static void Busy(Server_Character &peasant, const char *order, Server_Side_Object *target) {
    auto doing = std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name(order), peasant.Next_Order_Id(),
                                                &peasant);
    doing->Add_Task(std::make_unique<Aimed_Task>(target));
    // Replacing drops whatever the peasant was doing, so the new order is the active one at once,
    // which the next check confirms.
    ASSERT_TRUE(peasant.Queue_Order(doing, Order_Processor::MODE_REPLACE));
    ASSERT_NE(peasant.Get_Active_Order(), nullptr);
  }
  // A work order read from its body lines, as the game set reads it.
  static std::unique_ptr<Work_Order_Blueprint> Read_Work_Order(const std::string &body) {
    const std::string text = "WORK_ORDER \"Test Work\"\n" + body + "END_WORK_ORDER\n";
    Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                            &Game_Set_Keyword_Table());
    // Moves the parser onto the WORK_ORDER line, which the constructor needs as its current line.
    // The block is opened after that, so that Parse_Body stops at END_WORK_ORDER.
    EXPECT_TRUE(parser.Next_Keyword());
    auto workOrder = std::make_unique<Work_Order_Blueprint>(parser);
    parser.Begin_Block(GSK_END_WORK_ORDER);
    workOrder->Parse_Body(parser);
    return workOrder;
  }
  // Keeps the order and any repeated ids as given, because some tests are about just those.
  static Server_Finder_Result_List Objects(const std::vector<int32_t> &ids) {
    Server_Finder_Result_List objects;
    for (const int32_t id : ids) {
      objects.push_back(Server::Instance()->Find_Object(id));
    }
    return objects;
  }

  Server_Player *player = nullptr;
  Server_Town *town = nullptr;
  std::vector<std::unique_ptr<Server_Marker>> trees;
  Order_Recording_Listener listener;
  std::string traced;
  Diagnostic_Sink previousSink;
};
