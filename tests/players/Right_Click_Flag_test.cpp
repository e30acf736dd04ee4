#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "players/Game_Finder_Sources.h"
#include "players/Player_Messages.h"
#include "tests/players/Player_Message_Fixture.h"

#include <cstdint>
#include <vector>

namespace right_click_flag_test {

namespace {

class Right_Click_Flag_Test : public Player_Message_Test {
 protected:
  // A command message whose interface byte is the client's right-click
  // flag; it lists no object, so it orders nothing.
  static Message Command(const uint8_t rightClick) {
    Message message(Player_Messages::ISSUE_COMMAND);
    message.I32(0).Byte(0).Byte(0).I32(1).Byte(rightClick);
    message.I32(Order_Blueprint::Registry.Find_By_Name("Command Move")->Get_Id()).I32(-1).I32(-1);
    message.F32(0).F32(0).F32(0).F32(0);
    message.I32(Command_Blueprint::Registry.Find_By_Name("Move")->Get_Id()).Ids({});
    return message;
  }
};

// The flag answers what the player's last command message carried, and a
// player that has sent none, or an object that is no player, has it clear.
TEST_F(Right_Click_Flag_Test, TheServerPlayerKeepsTheByteOfItsLastCommandMessage) {
  Game_Finder_Sources sources(nullptr, nullptr);
  Finder_Role_Sources &installed = Finder_Role_Sources::Current();
  EXPECT_FALSE(installed.Right_Click_Flag(*players[0]));
  struct Case {
    uint8_t sent;
    bool flag;
  };
  for (const Case c : {Case{1, true}, Case{0, false}, Case{255, true}}) {
    Send(0, Command(c.sent));
    EXPECT_EQ(installed.Right_Click_Flag(*players[0]), c.flag) << int{c.sent};
    EXPECT_FALSE(installed.Right_Click_Flag(*players[1])) << int{c.sent};
  }
  EXPECT_FALSE(installed.Right_Click_Flag(*level));
}

}  // namespace

}  // namespace right_click_flag_test
