#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>

namespace {

using Order_Blueprint_Test = Game_Set_Test;

std::string Orders(const std::string &body) {
  return "VERSION 3.1\nORDER_CATEGORY \"Labour\"\nTASK_CATEGORY \"Walking\"\n" + body;
}

TEST_F(Order_Blueprint_Test, FlagsAndCategoriesAreReadFromTheirLines) {
  Write_Game_Set_File("Orders.gsf", Orders("ORDER \"Guard\"\n"
                                           "\tFLAG CANNOT_INTERRUPT_ORDER\n"
                                           "\tFLAG cycle_order\n"
                                           "\tFLAG SOMETHING_NEWER\n"
                                           "\tIN_ORDER_CATEGORY \"Labour\"\n"
                                           "\tIN_ORDER_CATEGORY \"Any\"\n"
                                           "END_ORDER\n"
                                           "ORDER \"Plain\"\nEND_ORDER\n"
                                           "TASK \"Move\"\n\tIN_TASK_CATEGORY \"Walking\"\nEND_TASK\n"));
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Orders.gsf"))) << Game_Set::Get_Load_Error();
  const Order_Blueprint &guard = *Order_Blueprint::Registry.Find_By_Name("Guard");
  EXPECT_EQ(guard.Get_Flags(), Order_Blueprint::CANNOT_INTERRUPT_ORDER | Order_Blueprint::CYCLE_ORDER);
  // The first line naming a category decides.
  EXPECT_EQ(guard.Get_Category(), Game_Set::Order_Categories.Find("Labour", true));
  const Order_Blueprint &plain = *Order_Blueprint::Registry.Find_By_Name("Plain");
  EXPECT_EQ(plain.Get_Flags(), 0u);
  EXPECT_EQ(plain.Get_Category(), 0);
  EXPECT_EQ(Task_Blueprint::Registry.Find_By_Name("Move")->Get_Category(), Game_Set::Task_Categories.Find("Walking", true));
}

TEST_F(Order_Blueprint_Test, ACategoryThatIsNotDeclaredFailsTheLoad) {
  for (const std::string body : {"ORDER \"Guard\"\n\tIN_ORDER_CATEGORY \"Gardening\"\nEND_ORDER\n",
                                 "TASK \"Dig\"\n\tIN_TASK_CATEGORY \"Gardening\"\nEND_TASK\n"}) {
    SCOPED_TRACE(body);
    Game_Set::Unload();
    Write_Game_Set_File("Orders.gsf", Orders(body));
    EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Orders.gsf")));
  }
}

}  // namespace
