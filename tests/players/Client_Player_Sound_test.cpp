/*
 * Checks that sound and music messages are played only for the local player, while replicas of
 * other players still read them in full. A test makes one of two players local through the
 * client's own message handling, sends each the same message, and compares what a recording sound
 * manager has logged. The fixture supplies the sounds and track names and turns both sound
 * switches on.
 */
#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Object_Message_Type.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Sound_Map.h"
#include "players/Client_Player.h"
#include "sound/Sound_Switches.h"
#include "tests/clientserver/Manifestation_Test_Support.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/players/Player_Test_Fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace client_player_sound_test {

namespace {

class Choosing_World : public Recording_Client_World {
 public:
  Client_Side_Object *Choose_Local_Player(int32_t) override { return chosen; }
  Client_Side_Object *chosen = nullptr;
};

// Every player blueprint has a sound for each of nine tags and plays music
// tag t as "track<t>".
class Player_Sound_Services : public Game_Set_Manifestor_Services {
 public:
  Player_Sound_Services() { map.Add_Near_Sound(SOUND, 2, 1); }
  const Sound_Map *Sound_Map_Of(const Manifestor_Blueprint &) const override { return &map; }
  std::string Pick_Music_Track(const Manifestor_Blueprint &, const int32_t musicTag) const override {
    return "track" + std::to_string(musicTag);
  }
  int32_t Sound_Tag_Count() const override { return 9; }
  int32_t Music_Tag_Count() const override { return 9; }

  // A made-up, non-null handle with no object behind it, so it may be passed around and compared
  // but not dereferenced.
  static inline Sound_Handle *const SOUND = reinterpret_cast<Sound_Handle *>(uintptr_t{16});
  Sound_Map map;
};

class Client_Player_Sound_Test : public Player_Test {
 protected:
  void SetUp() override {
    Player_Test::SetUp();
    Manifestor_Services::Install(&services);
    // The switches are shared by the whole program, so their old values are kept here and put back
    // in TearDown for later tests.
    soundWasOn = Sound_Switches::Sound_On();
    musicWasOn = Sound_Switches::Music_On();
    Sound_Switches::Set_Sound_On(true);
    Sound_Switches::Set_Music_On(true);
  }
  void TearDown() override {
    Sound_Switches::Set_Sound_On(soundWasOn);
    Sound_Switches::Set_Music_On(musicWasOn);
    Player_Test::TearDown();
  }
  // A message to a player's replica as the server writes it: a ranged tag,
  // and for sounds the source, the player itself.
  static bool Deliver(Client_Player &player, const uint8_t type) {
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    written.Write_Bytes(&type, 1);
    written.Write_Ranged(2, 0, 9);
    if (type == MESSAGE_PLAY_SOUND || type == MESSAGE_PLAY_SOUND_FLAGGED) {
      written.Write_Int32(Client_Manifestation::OWN_SOURCE);
    }
    // The writer counts in bits, so the size is rounded up to whole bytes: 13 bits, for instance,
    // give (13 + 7) / 8 = 2. Up to 7 padding bits may then be left, and 8 or more unread bits
    // would mean that the player skipped part of the message.
    Network_Packet received(written.Stream().Aligned_Data(),
                            static_cast<uint32_t>((written.Stream().Write_Position() + 7) / 8));
    return player.Handle_Server_Message(received) && received.Stream().Unread_Bit_Count() < 8;
  }
  void Make_Local(Client_Player &player) {
    // Set before the message is handled, because the client gets its local player from the world's
    // Choose_Local_Player.
    world.chosen = &player;
    const uint8_t type = MESSAGE_CHOOSE_PLAYER;
    Network_Packet choose(&type, 1);
    ASSERT_TRUE(client.Handle_Server_Message(choose));
    ASSERT_EQ(client.Local_Player(), &player);
  }

  Player_Sound_Services services;
  bool soundWasOn = false;
  bool musicWasOn = false;
  // Declared before client, which is constructed from it.
  Choosing_World world;
  Client client{world};
};

// Every machine holds every player's replica and reads what the server
// sends each of them: only the player's own machine plays it.
TEST_F(Client_Player_Sound_Test, APlayersSoundsAndMusicPlayOnItsOwnMachineAlone) {
  const struct {
    uint8_t type;
    const char *played;
  } cases[] = {
      {MESSAGE_PLAY_SOUND, "register 2 flag 0"},
      {MESSAGE_PLAY_SOUND_FLAGGED, "register 2 flag 1"},
      {MESSAGE_PLAY_MUSIC, "play music track2 0"},
      {MESSAGE_SET_MUSIC, "set music track2 0"},
  };
  Player_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human Player");
  Client_Player here{10, human};
  Client_Player there{11, human};
  Make_Local(here);
  for (const auto &c : cases) {
    SCOPED_TRACE(int{c.type});
    // A new manager for each case starts with an empty log. The other player goes first, so the
    // log can be checked as still empty before the local player adds its single entry. Tag 2 from
    // Deliver shows up in each expected text.
    Recording_Sound_Manager manager;
    EXPECT_TRUE(Deliver(there, c.type));
    EXPECT_TRUE(manager.log.empty());
    EXPECT_TRUE(Deliver(here, c.type));
    EXPECT_EQ(manager.log, std::vector<std::string>{c.played});
  }
}

}  // namespace

}  // namespace client_player_sound_test
