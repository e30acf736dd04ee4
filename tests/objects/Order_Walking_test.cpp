/*
 * Checks when a walking character keeps its animation across the start of a newly queued order.
 * Each case builds a fresh character, plays the walk if the case asks for it, and queues an order
 * whose task samples Animation_Preserved while Queue_Order is still running. The sample has to be
 * taken there, because the flag is expected to be off again once Queue_Order returns.
 */
#include "gameset/Character_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Server_Order.h"
#include "tests/objects/Physical_Test_Fixture.h"

#include <memory>
#include <string>

namespace order_walking_test {

namespace {

// Notes whether the body's animation was preserved when the order started.
class Start_Watching_Task : public Task {
 public:
  Start_Watching_Task(const Server_Physical_Object &body, bool &preserved)
      : Task(nullptr, 0), body(body), preserved(preserved) {}
  const char *Get_Kind_Name() const override { return "Start Watching"; }
  bool Start() override {
    preserved = body.Animation_Preserved();
    return Task::Start();
  }

 private:
  const Server_Physical_Object &body;
  bool &preserved;
};

class Walking_Order_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Walking.gsf",
               "VERSION 3.1\nNAME \"Walking\"\nANIMATION_TAG \"Move\"\n"
               "ORDER \"Command Move\"\n\tCLASS_TYPE MOVE\nEND_ORDER\n"
               "ORDER \"Work\"\n\tCLASS_TYPE OBJECT_REFERENCE\nEND_ORDER\n"
               "TASK \"Move\"\n\tCLASS_TYPE MOVE\nEND_TASK\n"
               "CHARACTER \"Peasant\" \"Peasant\\\"\nEND_CHARACTER\n"
               "PLAYER \"Human\"\nEND_PLAYER\n");
    for (const char *file : {"Peasant/Default.Anim3", "Peasant/Move.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    // Installed before the load and removed after the unload; the pointer is to a member that dies
    // with the fixture.
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Walking.gsf")) << Game_Set::Get_Load_Error();
    Time_Manager::Server_Clock().Set_Time(1.0f);
  }
  void TearDown() override {
    // The clock and the object lookup outlive the test, so what it left in them is cleared.
    Time_Manager::Server_Clock().Reset();
    CQuickObjectLookup::Instance().Clear();
    Game_Set::Unload();
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  Temp_Directory root;
  Memory_Models models;
  Recording_Server_World world;
  Server server{world};
};

TEST_F(Walking_Order_Test, AMoveReplacingTheQueueKeepsTheWalkGoingWhileItStarts) {
  struct Case {
    const char *order;
    int32_t mode;
    bool walking;
    bool preserved;
  };
  // Modes 0 and 3 keep the walk for a move order, modes 2 and 1 do not. The last two rows each
  // change one thing from the first: another order class, then a character that stands still.
  const Case cases[] = {
      {"Command Move", 0, true, true}, {"Command Move", 3, true, true},  {"Command Move", 2, true, false},
      {"Command Move", 1, true, false}, {"Work", 0, true, false},        {"Command Move", 0, false, false},
  };
  const uint8_t walk = static_cast<uint8_t>(Game_Set::Animation_Tags.Find("Move", true));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.order) + " mode " + std::to_string(c.mode) + (c.walking ? " walking" : ""));
    Server_Character peasant(5, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    peasant.Add_Blueprint_Reactions();
    if (c.walking) {
      peasant.Play_Animation(walk, true);
    }
    bool preserved = false;
    auto order = std::make_shared<Server_Order>(Order_Blueprint::Registry.Find_By_Name(c.order), 0, &peasant);
    // Added before queueing, as Queue_Order starts the order at once.
    order->Add_Task(std::make_unique<Start_Watching_Task>(peasant, preserved));
    ASSERT_TRUE(peasant.Queue_Order(order, c.mode));
    ASSERT_EQ(order->State(), PROCESS_ACTIVE);
    EXPECT_EQ(preserved, c.preserved);
    EXPECT_FALSE(peasant.Animation_Preserved());
    // The task refers to preserved, which goes out of scope before peasant does, so the queue is
    // emptied first.
    peasant.Delete_All_Orders();
  }
}

}  // namespace

}  // namespace order_walking_test
