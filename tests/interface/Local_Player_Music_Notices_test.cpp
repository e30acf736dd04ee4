/*
 * Follows a music notice to the local player's replica and on to the query that reads it. A choose
 * message from the server makes the client ask its world for the local player; until that is done
 * a notice has no replica to mark.
 */
#include "interface/Local_Player_Music_Notices.h"

#include "clientserver/Client.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "players/Client_Player.h"
#include "players/Game_Finder_Sources.h"
#include "sound/Music_Notices.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

namespace local_player_music_notices_test {

namespace {

// Returns whatever the test put in chosen and ignores the id. Null stands for a world that has no
// player to give.
class Choosing_World : public Recording_Client_World {
 public:
  Client_Side_Object *Choose_Local_Player(int32_t) override { return chosen; }
  Client_Side_Object *chosen = nullptr;
};

// The music player's notices mark the local player's replica, which
// IS_MUSIC_PLAYING reads on the client; without a local player nothing
// is marked.
TEST(Local_Player_Music_Notices, TheNoticesMarkTheLocalPlayersMusicAsPlaying) {
  Choosing_World world;
  Client client{world};
  // Declared after the client, so the replica is also destroyed before it.
  Client_Player player{10, nullptr};
  Game_Finder_Sources sources([] { return nullptr; }, [] { return nullptr; });
  Local_Player_Music_Notices notices;

  // The replica exists by now but has not been chosen, so it must stay unmarked.
  notices.Send(Music_Notices::MUSIC_STARTED);
  EXPECT_EQ(player.Music_Playing(), 0);

  // Has to be set before the message is handled, because the client asks the world during that
  // call.
  world.chosen = &player;
  const uint8_t type = MESSAGE_CHOOSE_PLAYER;
  Network_Packet choose(&type, 1);
  ASSERT_TRUE(client.Handle_Server_Message(choose));
  ASSERT_EQ(client.Local_Player(), &player);

  notices.Send(Music_Notices::MUSIC_STARTED);
  EXPECT_EQ(player.Music_Playing(), 1);
  EXPECT_TRUE(sources.Is_Music_Playing(static_cast<Client_Side_Object &>(player)));
  notices.Send(Music_Notices::MUSIC_STOPPED);
  EXPECT_EQ(player.Music_Playing(), 0);
  EXPECT_FALSE(sources.Is_Music_Playing(static_cast<Client_Side_Object &>(player)));
}

}  // namespace

}  // namespace local_player_music_notices_test
