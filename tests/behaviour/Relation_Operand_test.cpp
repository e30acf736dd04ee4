#include "clientserver/Time_Manager.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Associate_Category_Registry.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <string>

namespace relation_operand_test {

namespace {

using W = Finder_Test_World;

// The command panel while it handles a right click on a command button.
class Right_Click_Panel : public Finder_Role_Sources {
 public:
  bool Command_Panel_Click(const bool right) override { return right; }
};

// The finder fixture's world with its associations on both sides: X guards
// A, T and E and keeps D and E as secrets; A and B guard D.
class Relation_Operand_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Operands.gsf"))) << Game_Set::Get_Load_Error();
    Association_Categories::Install(&categories);
    world = std::make_unique<W>();
    const int32_t guards = Associate_Category_Registry::Names().Find("Guards", true);
    const int32_t secrets = Associate_Category_Registry::Names().Find("Secrets", true);
    const struct {
      int32_t holder;
      int32_t category;
      int32_t member;
    } links[] = {{W::X, guards, W::A}, {W::X, guards, W::T}, {W::X, guards, W::E}, {W::X, secrets, W::D},
                 {W::X, secrets, W::E}, {W::B, guards, W::D}, {W::A, guards, W::D}};
    for (const auto &link : links) {
      world->Server_Object(link.holder).Add_Associate(link.category, &world->Server_Object(link.member));
      world->Client_Object(link.holder).Add_Association(link.category, &world->Client_Object(link.member));
    }
  }
  void TearDown() override {
    world.reset();
    Association_Categories::Install(nullptr);
    Finder_Role_Sources::Install(nullptr);
    Time_Manager::Server_Clock().Reset();
    Game_Set_Test::TearDown();
  }

  float Server_Value(const std::string &equation, const int32_t context) {
    return Equation_Blueprint::Registry.Find_By_Name(equation)->Evaluate_Server(world->Server_Object(context));
  }
  float Client_Value(const std::string &equation, const int32_t context) {
    return Equation_Blueprint::Registry.Find_By_Name(equation)->Evaluate_Client(world->Client_Object(context));
  }

  Game_Set_Association_Categories categories;
  std::unique_ptr<W> world;
};

TEST_F(Relation_Operand_Test, AssociationsCountAlikeOnBothSidesSaveThoseNeverReplicated) {
  const struct {
    const char *equation;
    float server;
    float client;
  } cases[] = {
      {"Guards Of X And B", 4.0f, 4.0f},   // 3 of X's and 1 of B's, dead and disabled members counted
      {"Secrets Of X And B", 2.0f, 0.0f},  // SERVER_ONLY: the replicas never hear of them
      {"Guarding D", 2.0f, 2.0f},          // A and B hold D
      {"A And B Guard D", 1.0f, 1.0f},
      {"X And B Guard A", 0.0f, 0.0f},  // B does not hold A
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Server_Value(c.equation, W::C), c.server) << c.equation;
    EXPECT_EQ(Client_Value(c.equation, W::C), c.client) << c.equation;
  }
}

TEST_F(Relation_Operand_Test, TheButtonOfACommandIsTheLocalPanelsOnTheClientWhateverItsFinder) {
  EXPECT_EQ(Client_Value("Right Click", W::A), 0.0f) << "outside a click";
  Right_Click_Panel panel;
  Finder_Role_Sources::Install(&panel);
  EXPECT_EQ(Client_Value("Right Click", W::A), 1.0f);
  EXPECT_EQ(Client_Value("Left Click", W::A), 0.0f);
  EXPECT_EQ(Client_Value("Right Click", W::D), 1.0f) << "D has no player to find";
  // The server asks the player object, which the test objects are not.
  EXPECT_EQ(Server_Value("Right Click", W::A), 0.0f);
}

TEST_F(Relation_Operand_Test, GameTimeIsTheSidesClockInMilliseconds) {
  Time_Manager::Server_Clock().Set_Time(90.0f);
  EXPECT_EQ(Server_Value("Game Time", W::A), 90000.0f);
  EXPECT_EQ(Equation_Blueprint::Registry.Find_By_Name("Game Time")->Evaluate_Server(world->Server_Object(W::A)) -
                Client_Value("Game Time", W::A),
            90000.0f)
      << "the client's clock has not moved";
}

}  // namespace

}  // namespace relation_operand_test
