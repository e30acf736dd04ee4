/*
 * Checks how a player's user comes into being, is replaced, is saved as text and is copied to a
 * client. Messages go in through the fixture's Send, or through Deliver straight to the first
 * player, and User_Of then fetches the resulting Server_User for inspection. The last part needs
 * no player: it writes a user's state into a file or packet and reads it back into a second
 * object. One piece of state is shared by the players, the pending chosen celestial, which the
 * first new user uses up.
 */
#include "gameset/User_Blueprint.h"
#include "players/Client_User.h"
#include "players/Player_Messages.h"
#include "players/Server_User.h"
#include "tests/players/Player_Message_Fixture.h"

#include <string>

namespace server_user_test {

namespace {

using M = Player_Messages;

// The bytes end with the last character; no closing zero is added, so the count sent is the length
// of the text.
std::vector<uint8_t> Bytes_Of(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The count goes ahead of the bytes, as the reader needs it to know where the file ends within the
// message.
Message User_File_Message(const std::vector<uint8_t> &bytes) {
  Message message(M::USER_STATE_FILE);
  message.I32(static_cast<int32_t>(bytes.size())).Bytes(bytes);
  return message;
}

// Gives null both when the player has no user and when its user does not answer to the interface.
// The cast from void is sound because the pointer was asked for under the id of Server_User
// itself.
Server_User *User_Of(Server_Player &player) {
  void *part = nullptr;
  if (player.User() == nullptr || !player.User()->Query_Interface(Server_User::SERVER_USER_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_User *>(part);
}

class Server_User_Test : public Player_Message_Test {
 protected:
  // Delivered straight to the player, as a frame could not hold a large file.
  bool Deliver(const size_t from, Message &message) {
    // The receiver is the first player whatever the sender; the index picks just the player named
    // as sender.
    Network_Packet received = message.Received();
    return players[0]->Receive_Client_Message(received, players[from]);
  }
};

TEST_F(Server_User_Test, AUserStateFileGivesThePlayerAUserWithItsBlueprintAndItems) {
  EXPECT_EQ(Send(0, User_File_Message(Bytes_Of("USER \"Default\" \n\n    ITEM \"Renown\" 5 \n\nEND_USER \n"))), 0);
  Server_User *const user = User_Of(*players[0]);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->Blueprint_Name(), "Default");
  EXPECT_EQ(user->Get_Item(Item("Renown")), 5.0f);
  EXPECT_EQ(user->Owner(), players[0]);
  EXPECT_EQ(user->Controller(), players[0]);
  EXPECT_EQ(user->Network_Id(), 1024);
  EXPECT_TRUE(user->May_Be_Addressed_By(players[0]));
  EXPECT_FALSE(user->May_Be_Addressed_By(players[1]));
}

TEST_F(Server_User_Test, AFileNamingAnUnknownBlueprintGivesAUserWithoutOneWhoseItemsAreStillRead) {
  // The unknown name must not end the reading: the ITEM line after it still counts, and the user
  // exists with a null blueprint.
  Send(0, User_File_Message(Bytes_Of("USER \"Gone\" \n    ITEM \"Renown\" 7 \nEND_USER \n")));
  Server_User *const user = User_Of(*players[0]);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->Blueprint(), nullptr);
  EXPECT_EQ(user->Get_Item(Item("Renown")), 7.0f);
}

TEST_F(Server_User_Test, ANewUserComesFromTheBlueprintIdAndAnUnknownIdGivesOneWithoutABlueprint) {
  const User_Blueprint *const fallback = User_Blueprint::Registry.Find_By_Name("Default");
  Send(0, Message(M::NEW_USER).I32(fallback->Get_Id()));
  ASSERT_NE(User_Of(*players[0]), nullptr);
  EXPECT_EQ(User_Of(*players[0])->Blueprint(), fallback);
  // The message carries nothing but the blueprint id, so this 1 was not sent by the client.
  EXPECT_EQ(User_Of(*players[0])->Get_Item(Item("Renown")), 1.0f);
  Send(1, Message(M::NEW_USER).I32(-1));
  ASSERT_NE(User_Of(*players[1]), nullptr);
  EXPECT_EQ(User_Of(*players[1])->Blueprint(), nullptr);
}

TEST_F(Server_User_Test, ASecondUserReplacesTheFirstWhichGoes) {
  Send(0, Message(M::NEW_USER).I32(-1));
  // The id is kept rather than the pointer, since the second message replaces this user and the
  // old object may not be touched afterwards.
  const int32_t first = User_Of(*players[0])->Network_Id();
  Send(0, Message(M::NEW_USER).I32(-1));
  EXPECT_NE(User_Of(*players[0])->Network_Id(), first);
  // A replaced user is looked up only after the pending destructions have been processed.
  server.Process_Destructions(false);
  EXPECT_EQ(server.Find_Object(first), nullptr);
}

TEST_F(Server_User_Test, APendingChosenCelestialGoesToTheNextUserOnly) {
  // This is a static of Server_Player, not a field of one player. The first user made takes the 3
  // and clears the flag, so the second player's user reads 0.
  Server_Player::Pending_Chosen_Celestial = {true, 3.0f};
  Send(0, Message(M::NEW_USER).I32(-1));
  Send(1, Message(M::NEW_USER).I32(-1));
  EXPECT_EQ(User_Of(*players[0])->Get_Item(Item("Chosen Celestial")), 3.0f);
  EXPECT_EQ(User_Of(*players[1])->Get_Item(Item("Chosen Celestial")), 0.0f);
  EXPECT_FALSE(Server_Player::Pending_Chosen_Celestial.pending);
}

TEST_F(Server_User_Test, AUserStateFileIsTakenUpTo64KiBAndOnlyWithTheBytesItCounts) {
  const std::string head = "USER \"Default\" \n    ITEM \"Renown\" 9 \nEND_USER \n";
  for (const size_t size : {size_t{M::MAX_USER_STATE_BYTES}, size_t{M::MAX_USER_STATE_BYTES} + 1}) {
    std::string text = head;
    // Padding with line ends brings the text to the exact size while its content stays the same
    // short file.
    text.resize(size, '\n');
    Message message = User_File_Message(Bytes_Of(text));
    // A marker behind the file. If it can be read afterwards, exactly the counted bytes were taken
    // from the packet, even when the file was too large to use.
    message.I32(0x5EC0DE);
    const Server_Side_Object *const before = players[0]->User();
    Network_Packet received = message.Received();
    EXPECT_TRUE(players[0]->Receive_Client_Message(received, players[0])) << size;
    EXPECT_EQ(received.Read_Int32(), 0x5EC0DE) << size;
    // In the second round the user of the first is still there. A file one byte over the limit is
    // read past and reported as handled, but leaves that user in place.
    EXPECT_EQ(players[0]->User() != before, size == size_t{M::MAX_USER_STATE_BYTES}) << size;
  }
  Message overlong(M::USER_STATE_FILE);
  // Five bytes are announced and four follow, so the message is refused rather than read beyond
  // its end.
  overlong.I32(5).Byte('U').Byte('S').Byte('E').Byte('R');
  EXPECT_FALSE(Deliver(0, overlong));
}

TEST_F(Server_User_Test, TheUserStateFileIsWrittenInItsLayoutAndReadBackTheSame) {
  Server_User user(2000, User_Blueprint::Registry.Find_By_Name("Default"));
  user.Set_Item(Item("Renown"), 4.0f);
  user.Set_Item(Item("Chosen Celestial"), 2.5f);
  const std::vector<uint8_t> bytes = user.Write_State_File();
  // Names come out in lower case, "chosen celestial" stands first although it was set second, and
  // a whole number keeps its point: 4 is written as "4.".
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "USER \"Default\" \n\n    ITEM \"chosen celestial\" 2.5 \n    ITEM \"renown\" 4. \n\nEND_USER \n");
  std::unique_ptr<Server_User> back(Server_User::Read_State_File(bytes, 2001));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Own_Values().Get_Values(), user.Own_Values().Get_Values());
  // Without a USER line there is no user, and the reader returns null.
  EXPECT_EQ(std::unique_ptr<Server_User>(Server_User::Read_State_File(Bytes_Of("ITEM \"Renown\" 4\n"), 2002)), nullptr);
}

TEST_F(Server_User_Test, AUserTakesOnlyItemRequestsFromItsClient) {
  Send(0, Message(M::NEW_USER).I32(-1));
  Server_User *const user = User_Of(*players[0]);
  const int32_t refused = Send(0, user->Network_Id(), {&static_cast<const Message &>(Message(1))});
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(user->Is_Terminated());
}

TEST_F(Server_User_Test, TheReplicaReadsItemsThenTheBasePartAndTakesOnlyAUserBlueprint) {
  Server_User user(2000, User_Blueprint::Registry.Find_By_Name("Default"));
  user.Set_Item(Item("Renown"), 6.0f);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  user.Write_Creation_State(packet);
  // The write position counts bits, so it is rounded up to whole bytes: 13 bits would give (13 +
  // 7) / 8 = 2 bytes.
  Network_Packet received(packet.Stream().Aligned_Data(), (packet.Stream().Write_Position() + 7) / 8);
  Client_User replica(2000, User_Blueprint::Registry.Find_By_Name("Default"));
  EXPECT_TRUE(replica.Read_Creation_State(received));
  // The blueprint alone would give 1, so the 6 shows that the value came through the packet.
  EXPECT_EQ(replica.Get_Item(Item("Renown")), 6.0f);
  // A blueprint of another kind is ignored, and the replica keeps the one it had.
  replica.Set_Blueprint(Level_Blueprint::Registry.Find_By_Name("Skirmish"));
  EXPECT_EQ(replica.Blueprint(), User_Blueprint::Registry.Find_By_Name("Default"));
  void *part = nullptr;
  EXPECT_TRUE(replica.Query_Interface(Client_User::CLIENT_USER_ID, &part));
}

}  // namespace

}  // namespace server_user_test
