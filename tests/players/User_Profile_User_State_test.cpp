/*
 * Tests how a profile keeps its user's state between games. State arriving for the bound player is
 * stored in a file named after the profile, and at a game start it is composed into a message for
 * the server, or a new user is asked for when there is no such file. Store and Compose in the
 * fixture drive these two halves directly. The last two tests take the way through the profile
 * manager, with client and server objects at the ends. A true result from storing means failure.
 */
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Game_Message_Type.h"
#include "players/CUserProfileManager.h"
#include "players/Client_User.h"
#include "gameset/User_Blueprint.h"
#include "players/Client_Player.h"
#include "core/Text_Encoding.h"
#include "players/User_Profile.h"
#include "players/Game_World.h"
#include "players/Player_Messages.h"
#include "players/Server_User.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/players/Player_Message_Fixture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace user_profile_user_state_test {

namespace {

using M = Player_Messages;

// What a profile would send at a game start, read back as the server reads it.
struct Sent {
  uint8_t type = 0;
  int32_t word = 0;
  std::string bytes;
};

// The profile is optional because it needs the file manager that the base set-up provides: it is
// made after that and dropped before the base tears down.
class User_State_Test : public Player_Message_Test {
 protected:
  void SetUp() override {
    Player_Message_Test::SetUp();
    profile.emplace(*Game_file_manager::Get());
    profile->Set_Name(L"Ann");
    profile->Bind_Player(&west);
  }
  void TearDown() override {
    profile.reset();
    Player_Message_Test::TearDown();
  }

  // Writes the message, then reads it back from a second packet, so the tests see what a receiver
  // would see. No value means that the profile chose to send nothing.
  std::optional<Sent> Compose() {
    // Room for the type byte, the four-byte word and the largest state, with eight bytes to spare.
    Network_Packet written(1 + 4 + User_Profile::MAX_USER_STATE_BYTES + 8);
    if (!profile->Compose_User_Blob(written)) {
      return std::nullopt;
    }
    // The write position counts bits, so it is rounded up to whole bytes: 40 bits give 5 bytes, 41
    // would give 6.
    Network_Packet received(written.Stream().Aligned_Data(), (written.Stream().Write_Position() + 7) / 8);
    Sent sent;
    received.Read_Bytes(&sent.type, 1);
    sent.word = received.Read_Int32();
    // The word means two things: the byte count for a state file, the blueprint id for a new user.
    // Only the first has bytes after it.
    if (sent.type == User_Profile::MESSAGE_USER_STATE_FILE && sent.word > 0) {
      sent.bytes.resize(static_cast<size_t>(sent.word));
      received.Read_Bytes(sent.bytes.data(), static_cast<uint32_t>(sent.word));
    }
    EXPECT_FALSE(received.Has_Error());
    return sent;
  }

  // Without a player the state comes from west, the one SetUp binds. False covers both a finished
  // store and one that was ignored, so tests also look at the file.
  bool Store(const std::string &bytes, const Client_Player *player = nullptr) {
    return profile->store_user_blob(player != nullptr ? player : &west,
                                    {reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()});
  }

  std::string Saved(const std::string &leaf) { return root.Read("saved/Users/" + leaf); }

  // Must stay above client, which is built from it.
  Recording_Client_World clientWorld;
  Client client{clientWorld};
  Client_Player west{10, nullptr};
  Client_Player east{11, nullptr};
  std::optional<User_Profile> profile;
};

// Longer than SECOND_STATE, which the overwriting test depends on: a file that was not cut would
// keep the tail of this one.
const std::string FIRST_STATE = "USER \"Default\" \n\n    ITEM \"Renown\" 12 \n\nEND_USER \n";
const std::string SECOND_STATE = "USER \"Default\" \n\nEND_USER \n";

TEST_F(User_State_Test, A_Profile_Without_A_File_Asks_For_A_User_From_The_Default_Blueprint) {
  const std::optional<Sent> sent = Compose();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->type, User_Profile::MESSAGE_NEW_USER);
  EXPECT_EQ(sent->word, User_Blueprint::Registry.Find_By_Name("Default")->Get_Id());
}

TEST_F(User_State_Test, Stored_Bytes_Are_Sent_Back_As_They_Are_And_The_Last_Store_Wins) {
  EXPECT_FALSE(Store(FIRST_STATE));
  std::optional<Sent> sent = Compose();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->type, User_Profile::MESSAGE_USER_STATE_FILE);
  EXPECT_EQ(sent->word, static_cast<int32_t>(FIRST_STATE.size()));
  EXPECT_EQ(sent->bytes, FIRST_STATE);

  // Shorter than the first: nothing of the first may stay behind.
  EXPECT_FALSE(Store(SECOND_STATE));
  EXPECT_EQ(Saved("Ann.igu"), SECOND_STATE);
  sent = Compose();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->bytes, SECOND_STATE);
  // The temporary file must be gone once its content has taken the place of the old state.
  EXPECT_FALSE(root.Exists("saved/Users/Temp_User_State.txt"));
}

TEST_F(User_State_Test, Only_The_Bound_Player_Stores_State) {
  // State from another player is ignored, not reported as a failure, hence false with no file
  // written.
  EXPECT_FALSE(Store(FIRST_STATE, &east));
  EXPECT_FALSE(root.Exists("saved/Users/Ann.igu"));
  profile->Bind_Player(nullptr);
  EXPECT_FALSE(Store(FIRST_STATE));
  EXPECT_FALSE(root.Exists("saved/Users/Ann.igu"));
}

TEST_F(User_State_Test, A_Failed_Write_Keeps_The_Old_File_And_Is_Reported) {
  ASSERT_FALSE(Store(FIRST_STATE));
  // A folder in the temporary file's place cannot be opened as a file.
  root.Write("saved/Users/Temp_User_State.txt/keep", "");
  // The new state goes to the temporary file first, so failing there leaves the stored one
  // untouched.
  EXPECT_TRUE(Store(SECOND_STATE));
  EXPECT_EQ(Saved("Ann.igu"), FIRST_STATE);
}

TEST_F(User_State_Test, A_File_That_Cannot_Be_Replaced_Is_Reported) {
  // A non-empty folder in the file's place can be neither deleted nor renamed over.
  root.Write("saved/Users/Ann.igu/keep", "");
  EXPECT_TRUE(Store(FIRST_STATE));
}

TEST_F(User_State_Test, State_Larger_Than_The_Server_Takes_Is_Neither_Stored_Nor_Sent) {
  // The limit itself is still allowed and one byte more is not. The refused store must leave the
  // largest state in place.
  const std::string largest(User_Profile::MAX_USER_STATE_BYTES, 'a');
  const std::string tooLarge(User_Profile::MAX_USER_STATE_BYTES + 1, 'b');
  EXPECT_FALSE(Store(largest));
  EXPECT_TRUE(Store(tooLarge));
  EXPECT_EQ(Saved("Ann.igu"), largest);
  std::optional<Sent> sent = Compose();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->bytes, largest);

  // A file grown by hand: nothing is sent rather than a default user that
  // would later overwrite it.
  root.Write("saved/Users/Ann.igu", tooLarge);
  EXPECT_FALSE(Compose().has_value());
}

TEST_F(User_State_Test, A_Name_That_Is_No_Safe_File_Stem_Keeps_No_State_Outside_The_Folder) {
  // Names come unchecked from profile files.
  for (const wchar_t *const name : {L"..\\Escaped", L"a/b", L"", L"x:y"}) {
    SCOPED_TRACE(Wide_To_Utf8(name));
    profile->Set_Name(name);
    EXPECT_TRUE(Store(FIRST_STATE));
    const std::optional<Sent> sent = Compose();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->type, User_Profile::MESSAGE_NEW_USER);
  }
  // This is where the first name would lead from the Users folder.
  EXPECT_FALSE(root.Exists("saved/Escaped.igu"));
  // A dot within the name is fine, so the check must not refuse every name with punctuation.
  profile->Set_Name(L"Ok.Name");
  EXPECT_FALSE(Store(FIRST_STATE));
}

TEST_F(User_State_Test, A_Bound_Player_That_Goes_Away_Unbinds_The_Profile) {
  {
    Client_Player passing{12, nullptr};
    // Sending also binds the player, here one that dies at the end of the block. The profile must
    // then hold null instead of a pointer to a dead player.
    EXPECT_TRUE(profile->Send_User_Blob(&passing));
    EXPECT_EQ(profile->Bound_Player(), &passing);
  }
  EXPECT_EQ(profile->Bound_Player(), nullptr);
  // With nobody bound, even west is ignored.
  EXPECT_FALSE(Store(FIRST_STATE));
  EXPECT_FALSE(root.Exists("saved/Users/Ann.igu"));
}

class Frame_Keeper : public Client_Host_Link {
 public:
  // Copies the frame, so the test can take it apart after the call has returned.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

TEST_F(User_State_Test, The_Bound_Players_User_Arriving_Tells_The_Server_The_Client_Has_Loaded) {
  Frame_Keeper host;
  client.Set_Host(&host);
  CUserProfileManager *const manager = CUserProfileManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  ASSERT_FALSE(manager->CreateProfile(L"Bea"));
  User_Profile *const current = manager->SetCurrentProfile(L"Bea");
  ASSERT_NE(current, nullptr);
  current->Bind_Player(&west);
  User_Blueprint *const blueprint = User_Blueprint::Registry.Find_By_Name("Default");
  Client_User eastUser(2001, blueprint);
  // A user for a player who is not bound arrives first and must cause no message.
  east.Add_Member(&eastUser);
  // Sends what is waiting; no frame at the host shows that nothing was queued.
  client.Send();
  EXPECT_TRUE(host.frames.empty());
  Client_User westUser(2000, blueprint);
  west.Add_Member(&westUser);
  client.Send();
  ASSERT_EQ(host.frames.size(), 1u);
  const Received_Frame frame =
      Received_Frame::From_Wire(host.frames[0].data(), static_cast<uint32_t>(host.frames[0].size()));
  ASSERT_EQ(frame.Message_Count(), 1);
  Network_Packet packet(frame.Messages(), frame.Size());
  EXPECT_EQ(packet.Read_Int32(), 0);
  uint8_t type = 0;
  packet.Read_Bytes(&type, 1);
  EXPECT_EQ(type, MESSAGE_CLIENT_LOADED);
  // The message names the bound player: 10 is the id west was made with.
  EXPECT_EQ(packet.Read_Int32(), 10);
  EXPECT_FALSE(packet.Has_Error());
  // The manager is shared by the whole process, so it is released here to keep Bea and her bound
  // player out of later tests.
  CUserProfileManager::ReleaseInstance();
}

TEST_F(User_State_Test, The_Server_Users_State_Lands_In_The_Current_Profile_And_A_Saved_Game_Saves_The_Profile) {
  Game_World world;
  // Before anybody asked for the profiles, neither loads them, which would
  // set the unreadable one aside.
  root.Write("saved/Users/Old.usr", "not a profile");
  // The manager has not been created yet. Storing and saving must both do nothing, rather than
  // create it and load the profiles.
  CUserProfileManager::Store_User_State(&west, std::vector<uint8_t>{'U'});
  world.Game_Saved();
  EXPECT_TRUE(root.Exists("saved/Users/Old.usr"));

  CUserProfileManager *const manager = CUserProfileManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  ASSERT_FALSE(manager->CreateProfile(L"Bea"));
  User_Profile *const current = manager->SetCurrentProfile(L"Bea");
  ASSERT_NE(current, nullptr);
  // The client's counterpart of the first server player, with the same network id, bound to the
  // current profile.
  Client_Player twin{players[0]->Network_Id(), nullptr};
  current->Bind_Player(&twin);
  // Gives the server player a user, whose state file is then compared with what the profile
  // stores.
  Send(0, Message(M::NEW_USER).I32(User_Blueprint::Registry.Find_By_Name("Default")->Get_Id()));
  auto *const user = dynamic_cast<Server_User *>(players[0]->User());
  ASSERT_NE(user, nullptr);
  user->Set_Item(Item("Renown"), 12.0f);
  const std::vector<uint8_t> file = user->Write_State_File();
  // Message 121 as the player's Send_User_State writes it.
  Network_Packet written(static_cast<uint32_t>(file.size()) + 8);
  written.Write_Int32(static_cast<int32_t>(file.size()));
  written.Write_Bytes(file.data(), static_cast<uint32_t>(file.size()));
  Network_Packet received(written.Stream().Aligned_Data(), (written.Stream().Write_Position() + 7) / 8);
  ASSERT_TRUE(twin.Handle_Message(Server_Player::MESSAGE_USER_STATE, received));
  // The message only left the bytes in the client player; this second step carries them to the
  // current profile.
  CUserProfileManager::Store_User_State(&twin, twin.User_State());
  EXPECT_EQ(root.Read("saved/Users/Bea.igu"), std::string(file.begin(), file.end()));
  CUserProfileManager::Store_User_State(&west, std::vector<uint8_t>{'U'});
  EXPECT_EQ(root.Read("saved/Users/Bea.igu"), std::string(file.begin(), file.end())) << "another player's state is not stored";

  // Removed so that its return can only come from Game_Saved.
  std::filesystem::remove(root.path / "saved/Users/Bea.usr");
  world.Game_Saved();
  EXPECT_TRUE(root.Exists("saved/Users/Bea.usr"));
  CUserProfileManager::ReleaseInstance();
}

}  // namespace

}  // namespace user_profile_user_state_test
