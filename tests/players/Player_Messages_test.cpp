/*
 * Feeds client messages straight to a player's Receive_Client_Message, past the server and its
 * frames, and checks how far they are read. Samples builds the messages with a marker behind each,
 * Received turns what was written into a packet ready for reading, and the marker must then be the
 * next value found. The second test sends a list whose count does not fit its bytes, for which the
 * call must return false.
 */
#include "players/Player_Messages.h"
#include "tests/players/Player_Message_Fixture.h"

namespace player_messages_test {

namespace {

using M = Player_Messages;

constexpr int32_t MARKER = 0x5EC0DE;

// One message of each of the player's types, as a client writes it.
std::vector<std::pair<const char *, Message>> Samples(const int32_t otherPlayer) {
  std::vector<std::pair<const char *, Message>> samples;
  // The reference points into samples and holds only until the next add, which may move the
  // vector's elements; command and defaults are therefore finished before another sample is begun.
  const auto add = [&](const char *name, const uint8_t type) -> Message & {
    samples.emplace_back(name, Message(type));
    return samples.back().second;
  };
  const auto record = [](Message &message) {
    message.I32(-1).I32(-1).I32(-1).F32(1.0f).F32(2.0f).F32(0.0f).F32(0.0f);
  };
  add("wall", M::BUILD_WALL).I16(1).I16(2).I16(3).I16(4).Byte(0).I32(0).Ids({1, 2});
  Message &command = add("command", M::ISSUE_COMMAND).I32(0).Byte(0).Byte(0).I32(1).Byte(0);
  record(command);
  command.I32(0).Ids({7});
  add("formations", M::FORM_FORMATIONS).Ids({1, 2, 3});
  add("stamp", M::STAMP_BUILDING).I32(0).F32(1).F32(2).F32(3).F32(0).F32(0).I32(0).I32(0).Byte(0);
  // The last byte chooses the layout: after 1 one more int follows, after 0, as in the sample
  // above, nothing does.
  add("stamp to move", M::STAMP_BUILDING).I32(0).F32(1).F32(2).F32(3).F32(0).F32(0).I32(0).I32(0).Byte(1).I32(99);
  add("paid building", M::PLACE_BUILDING).I32(0).F32(1).F32(2).F32(3).F32(0).F32(0).I32(0).I32(0).Byte(0).Byte(1)
      .Ids({4});
  add("status", M::SET_DIPLOMATIC_STATUS).I32(otherPlayer).I32(0);
  add("computer player", M::SWITCH_COMPUTER_PLAYER);
  add("army", M::MAKE_ARMY).I32(0).Ids({1});
  add("cancel kind", M::CANCEL_ORDERS_OF_KIND).I32(0).Ids({1});
  add("cancel spawns", M::CANCEL_SPAWN_ORDERS).I32(0).I32(1).Ids({1});
  Message &defaults = add("default parameters", M::SET_DEFAULT_ORDER_PARAMETERS).Ids({1, 2});
  record(defaults);
  add("camera", M::SET_START_CAMERA).F32(1).F32(2).F32(3).F32(4).F32(5);
  add("user file", M::USER_STATE_FILE).I32(3).Byte('x').Byte('y').Byte('z');
  add("new user", M::NEW_USER).I32(-1);
  add("clip", M::CLIP_FINISHED).I32(-1);
  add("camera path", M::ASK_CAMERA_PATH).I32(-1).I32(1).I32(2);
  add("tribute", M::TRIBUTE).I32(otherPlayer).I16(0).F32(1.0f);
  add("offer", M::DIPLOMATIC_OFFER).I32(otherPlayer).I32(-1);
  add("flag", M::SET_PLAYER_FLAG).I32(1).Byte(1);
  add("music on", M::MUSIC_STARTED);
  add("music off", M::MUSIC_STOPPED);
  add("same order", M::ASK_UNITS_DOING_SAME_ORDER).I32(-1);
  for (uint8_t type = M::ASK_SHOP_KEEPERS_AND_GOLD_MINERS; type <= M::ASK_IDLE_PEASANTS; ++type) {
    add("worker group", type);
  }
  add("camera path done", M::CAMERA_PATH_FINISHED).I32(-1);
  add("text window", M::TEXT_WINDOW_BUTTON).I32(-1).I32(0);
  add("finder", M::ASK_FINDER).I32(-1);
  add("statistics", M::SET_STATISTICS_WANTED).Bit(true);
  // A handler that stops short or reads on leaves the next Read_Int32 at other bytes than the
  // marker's.
  for (auto &[name, message] : samples) {
    message.I32(MARKER);
  }
  return samples;
}

// Whether carried out or refused, a message is read exactly to its end, so
// that what follows it in the frame is read as it was written.
TEST_F(Player_Message_Test, EveryMessageOfThePlayerIsReadToItsEndWhetherCarriedOutOrRefused) {
  Server_Request_Policy::Current().developerRequests = true;
  // Sender 2 is neither the receiving player nor the host player, which is players[1]. True is
  // expected for both senders, so the result tells that the message was readable, not that it was
  // carried out.
  for (const size_t sender : {size_t{0}, size_t{2}}) {
    for (auto &[name, message] : Samples(players[1]->Network_Id())) {
      Network_Packet received = message.Received();
        EXPECT_TRUE(players[0]->Receive_Client_Message(received, players[sender])) << name << " from " << sender;
      EXPECT_EQ(received.Read_Int32(), MARKER) << name << " from " << sender;
    }
  }
}

TEST_F(Player_Message_Test, ListsLongerThanTheirMessageAreNotRead) {
  // Two ids, 8 bytes, follow the count: a count of 3 would need 12, and -1 is no length at all.
  // The result is false for the player's own client and for a foreign one alike.
  for (const int32_t count : {-1, 3}) {
    Message message(M::FORM_FORMATIONS);
    message.I32(count).I32(1).I32(2);
    Network_Packet received = message.Received();
    EXPECT_FALSE(players[0]->Receive_Client_Message(received, players[0])) << count;
    Network_Packet refused = message.Received();
    EXPECT_FALSE(players[0]->Receive_Client_Message(refused, players[1])) << count;
  }
  Message fits(M::FORM_FORMATIONS);
  fits.I32(2).I32(1).I32(2);
  Network_Packet received = fits.Received();
  EXPECT_TRUE(players[0]->Receive_Client_Message(received, players[0]));
}

}  // namespace

}  // namespace player_messages_test
