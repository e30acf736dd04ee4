#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Equation_Node_Factory_List.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <string>

namespace game_set_equation_factories_test {

namespace {

class Declining_Factory : public Equation_Node_Factory {
 public:
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &, Equation &) override { return nullptr; }
};

}  // namespace

// A load, whether it succeeds or fails early or late, hands the factory list
// back as it found it: a factory added by someone else before stays last.
TEST_F(Game_Set_Test, A_Load_Leaves_The_Equation_Factories_As_It_Found_Them) {
  struct Case {
    const char *root;
    bool loads;
  };
  const Case cases[] = {
      {"Blocks.gsf", true},
      {"Nowhere.gsf", false},
      {"Bad\\Missing_End.gsf", false},
      {"Bad\\Linked_Bad_Version.gsf", false},
  };
  for (const Case &c : cases) {
    Declining_Factory before;
    Equation_Node_Factory_List::Add_Factory(before);
    EXPECT_EQ(Game_Set::Load_Or_Reuse(Path(c.root)), c.loads) << c.root << ": " << Game_Set::Get_Load_Error();
    Game_Set::Unload();
    EXPECT_TRUE(Equation_Node_Factory_List::Remove_Last_Factory()) << c.root;
    EXPECT_FALSE(Equation_Node_Factory_List::Remove_Last_Factory()) << c.root << ": a factory was left behind";
  }
}

}  // namespace game_set_equation_factories_test
