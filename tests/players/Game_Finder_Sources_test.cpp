#include "players/Game_Finder_Sources.h"

#include "clientserver/Client.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "players/Client_Player.h"
#include "players/Client_User.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <memory>

namespace game_finder_sources_test {

namespace {

class Choosing_World : public Recording_Client_World {
 public:
  Client_Side_Object *Choose_Local_Player(int32_t) override { return chosen; }
  Client_Side_Object *chosen = nullptr;
};

// Sources stand in for those installed before them and give way only when
// they are still the ones installed: a world's sources going first leave a
// later world's in place, and the last to go installs the first again.
TEST(Game_Finder_Sources, GoingLeavesOthersSourcesInstalledAndInstallsThoseBeforeAgain) {
  Game_Finder_Sources program(nullptr, nullptr);
  auto first = std::make_unique<Game_Finder_Sources>(nullptr, nullptr);
  auto second = std::make_unique<Game_Finder_Sources>(nullptr, nullptr);
  EXPECT_EQ(Finder_Role_Sources::Installed(), second.get());
  first.reset();
  EXPECT_EQ(Finder_Role_Sources::Installed(), second.get());
  second.reset();
  EXPECT_EQ(Finder_Role_Sources::Installed(), &program);
}

// On the client the user finder reads the replica's user, the selected
// object finder this machine's selection, and the target finder's
// fallback and the click operand the game window.
TEST(Game_Finder_Sources, TheClientAnswersFromThePlayersUserTheSelectionAndTheGameWindow) {
  Choosing_World world;
  Client client{world};
  Game_Finder_Sources sources(nullptr, nullptr);
  Finder_Role_Sources &installed = Finder_Role_Sources::Current();
  Client_Player player{10, nullptr};
  Client_User user{11, nullptr};
  Client_User first{12, nullptr};
  Client_User second{13, nullptr};

  EXPECT_EQ(installed.User_Of(static_cast<Client_Side_Object &>(player)), nullptr);
  ASSERT_TRUE(player.Add_Member(&user));
  EXPECT_EQ(installed.User_Of(static_cast<Client_Side_Object &>(player)), &user);
  EXPECT_EQ(installed.User_Of(static_cast<Client_Side_Object &>(first)), nullptr) << "no player";

  world.chosen = &player;
  const uint8_t choose = MESSAGE_CHOOSE_PLAYER;
  Network_Packet chosen(&choose, 1);
  ASSERT_TRUE(client.Handle_Server_Message(chosen));
  EXPECT_EQ(installed.Selection_Front(), nullptr);
  for (Client_User *const unit : {&first, &second}) {
    unit->Set_Controller(&player);
    ASSERT_TRUE(client.Current_Selection().Add_Member(unit));
  }
  EXPECT_EQ(installed.Selection_Front(), &first);
  client.Current_Selection().Remove_All();

  EXPECT_EQ(installed.Object_Under_Pointer(), nullptr);
  EXPECT_FALSE(installed.Command_Panel_Click(true));
  bool left = false;
  bool right = false;
  sources.Answer_From_Window([&second] { return &second; }, [&](const bool asked) { return asked ? right : left; });
  EXPECT_EQ(installed.Object_Under_Pointer(), &second);
  const struct {
    bool left, right;
  } clicks[] = {{false, false}, {true, false}, {false, true}};
  for (const auto &click : clicks) {
    left = click.left;
    right = click.right;
    EXPECT_EQ(installed.Command_Panel_Click(false), click.left);
    EXPECT_EQ(installed.Command_Panel_Click(true), click.right);
  }
}

}  // namespace

}  // namespace game_finder_sources_test
