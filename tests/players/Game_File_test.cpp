// Levels and saved games through the server and a client in one process:
// loading, the save flow with its failures, and the client's own state.

#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Client.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Time_Manager.h"
#include "core/Diagnostic_Trace.h"
#include "core/File_in_memory.h"
#include "core/Game_file_manager.h"
#include "core/Keyword_Table.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "players/CUserProfileManager.h"
#include "players/Client_Level.h"
#include "players/Game_World.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "tests/Test_Paths.h"
#include "tests/core/Lines_Starting.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game_file_test {

namespace {

constexpr int32_t PLAYED_PLAYER = 11;

std::string Level_Text(const std::string &header = "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n",
                       const std::string &levelName = "Skirmish") {
  return header +
         "\nGAME_SET \"Quellvane Game Set\\Players.gsf\"\n\n"
         "LEVEL 1 \"" + levelName + "\"\n"
         "    PLAYER 10 \"Human Player\"\n"
         "    END_PLAYER 10\n"
         "    PLAYER 11 \"Human Player\"\n"
         "    END_PLAYER 11\n"
         "END_LEVEL 1\n";
}

class Recording_Client : public Client {
 public:
  using Client::Client;
  int32_t Count(const uint8_t type) const { return static_cast<int32_t>(std::count(played.begin(), played.end(), type)); }
  std::vector<uint8_t> played;

 protected:
  void Playing_Message(const uint8_t type) override { played.push_back(type); }
};

// A network host that joins players and sends nowhere.
class Silent_Host : public Server_Host_Link {
 public:
  void Send_To_All(const uint8_t *, uint32_t) override {}
  void Send_To_Player(int32_t, const uint8_t *, uint32_t) override {}
  bool Is_Congested() override { return false; }
};

class Game_File_Test : public ::testing::Test {
 public:
  void SetUp() override {
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/players/data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    world.onSaved = [this] { ++saved; };
    world.onSaveFailed = [this](const std::string &text) { failures.push_back(text); };
    root.Write("saved/Save_Games/x.lvl", Level_Text());
  }
  void TearDown() override {
    Game_World::Delete_Client_Objects(client);
    world.Delete_Level();
    Time_Manager::Server_Clock().Reset();
    Time_Manager::Client_Clock().Reset();
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    // The process's profile manager, made by whatever asked for it, borrows
    // the file manager going now.
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  // The level loaded and started, its frames handed to the client.
  void Start(const std::string &file = "Save_Games\\x.lvl") {
    ASSERT_TRUE(server.Load_Game(file)) << server.Load_Failure().text;
    server.Start_Level();
    client.Set_Active_Player(PLAYED_PLAYER);
    Exchange();
    // As the last client's arrival does: the game runs from here.
    Time_Manager::Server_Clock().Unlock();
  }
  // One round of frames: the server's to the client, the client's back.
  void Exchange() {
    for (int i = 0; i < 3; ++i) {
      server.Flush();
      client.Send();
    }
    server.Flush();
  }
  void Save_As(const std::wstring &name) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    const uint8_t code = MESSAGE_SAVE_AS;
    packet.Write_Bytes(&code, 1);
    packet.Write_Wide_String(name);
    client.Queue_Own_Message(packet);
    Exchange();
  }
  // A message 146 as a client sends it (the host's own unless another
  // connection is given), with the count given, alone in a frame that ends
  // where the message does.
  void Send_State(const int32_t player, const std::string &text, const uint32_t count,
                  const int32_t connection = Server::LOCAL_PLAYER_ID) {
    Network_Packet packet(static_cast<uint32_t>(text.size()) + 16);
    const uint8_t code = MESSAGE_CLIENT_STATE;
    packet.Write_Bytes(&code, 1);
    packet.Write_Int32(player);
    packet.Write_Int32(static_cast<int32_t>(count));
    packet.Write_Bytes(text.data(), static_cast<uint32_t>(text.size()));
    Send_Alone(connection, packet);
  }
  void Send_Alone(const int32_t connection, const Network_Packet &packet) {
    CGamePacketBuffer frame(Server::FRAME_CAPACITY);
    frame.Add(0, packet);
    const uint8_t *const messages = frame.Finish_For_Local();
    const uint32_t trailer = 8;
    server.Receive_From_Client(connection,
                               Received_Frame(messages, frame.Byte_Length() - trailer, frame.Message_Count(), 0));
  }
  std::string Saved(const std::string &leaf) const { return root.Read("saved/Save_Games/" + leaf); }

  Temp_Directory root;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Game_World world;
  Server server{world};
  Recording_Client client{world};
  int32_t saved = 0;
  std::vector<std::string> failures;
};

TEST_F(Game_File_Test, a_file_without_the_level_header_or_its_level_does_not_load_and_frees_the_reader) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"version 1.1", Level_Text("FORMAT SCENARIO\nVERSION 1.1\nMODE TEXT\n")},
      {"binary mode", Level_Text("FORMAT SCENARIO\nVERSION 1.0\nMODE BINARY\n")},
      {"end before LEVEL", "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Players.gsf\"\n"},
  };
  for (const auto &[name, text] : cases) {
    root.Write("saved/Save_Games/bad.lvl", text);
    EXPECT_FALSE(server.Load_Game("Save_Games\\bad.lvl")) << name;
    EXPECT_FALSE(server.Load_Failure().gameSet) << name;
  }
  // The reader of a failed load is closed: the next load goes ahead.
  EXPECT_TRUE(server.Load_Game("Save_Games\\x.lvl")) << server.Load_Failure().text;
}

TEST_F(Game_File_Test, an_unknown_level_blueprint_fails_the_load_as_a_game_set_error) {
  root.Write("saved/Save_Games/odd.lvl", Level_Text("FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n", "Nowhere"));
  EXPECT_FALSE(server.Load_Game("Save_Games\\odd.lvl"));
  EXPECT_TRUE(server.Load_Failure().gameSet);
  EXPECT_EQ(server.Load_Failure().text, "Failed to find blueprint! Name : Nowhere.\n");
  EXPECT_EQ(world.Level_Object(), nullptr);
}

TEST(Game_File_Names, automatic_saves_load_as_their_plain_name_and_save_beside_it) {
  const std::vector<std::pair<std::wstring, std::wstring>> loaded = {
      {L"Save_Games\\Mission 3[auto save].sav", L"Save_Games\\Mission 3.sav"},
      {L"Save_Games\\Mission[1].sav", L"Save_Games\\Mission[1].sav"},
      {L"Save_Games\\Mission 3.sav", L"Save_Games\\Mission 3.sav"},
  };
  for (const auto &[name, expected] : loaded) {
    EXPECT_EQ(Server::Loaded_Game_Name(name), expected);
  }
  const std::vector<std::pair<std::wstring, std::wstring>> saved = {
      {L"Save_Games\\Mission 3.sav", L"Save_Games\\Mission 3[auto save].sav"},
      {L"Save_Games\\x.lvl", L"Save_Games\\x[auto save].sav"},
      {L"Old.Games\\x.lvl", L"Old.Games\\x[auto save].sav"},
      {L"Save_Games\\plain", L"Save_Games\\plain"},
  };
  for (const auto &[name, expected] : saved) {
    EXPECT_EQ(Server::Auto_Save_Name(name), expected);
  }
}

TEST_F(Game_File_Test, a_save_holds_the_server_part_and_the_client_state_and_leaves_no_temporary_file) {
  Start();
  std::vector<std::wstring> keptNames;
  Game_World::Install_Last_Map_Name_Store([&keptNames](const std::wstring &name) { keptNames.push_back(name); });
  const int32_t locks = Time_Manager::Server_Clock().Lock_Count();
  client.Place_Camera({1.5f, 2.0f, 3.0f}, {0.25f, 0.5f});
  Save_As(L"A");
  Game_World::Install_Last_Map_Name_Store(nullptr);
  ASSERT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(saved, 1);
  // The load list selects it next time: the file part alone is kept.
  EXPECT_EQ(keptNames, std::vector<std::wstring>{L"A.sav"});
  const std::string text = Saved("A.sav");
  EXPECT_EQ(text.rfind("FORMAT SCENARIO \nVERSION 1.0 \nMODE TEXT \n\nGAME_SET", 0), 0u) << text;
  EXPECT_NE(text.find("\n\nNUM_HUMAN_PLAYERS "), std::string::npos) << text;
  EXPECT_NE(text.find("TIME_MANAGER_STATE \n"), std::string::npos) << text;
  EXPECT_NE(text.find("END_LEVEL 1 \n\nCLIENT_STATE 11 \nUPDATE_ID 0 \nCAMERA_POSITION 1.5 2. 3. 0.25 0.5 \n"
                      "END_CLIENT_STATE \n"),
            std::string::npos)
      << text;
  EXPECT_FALSE(root.Exists("saved/Save_Games/Save Game.tmp"));
  EXPECT_FALSE(root.Exists("saved/Client State.tmp"));
  EXPECT_EQ(Time_Manager::Server_Clock().Lock_Count(), locks);
  EXPECT_EQ(client.Count(MESSAGE_SAVED), 1);
  EXPECT_EQ(client.Count(MESSAGE_UNLOCK_CLOCK), 1);
  EXPECT_EQ(world.Level_File_Name(), L"Save_Games\\A.sav");

  // The save loads again, and saved again gives the same bytes.
  Game_World::Delete_Client_Objects(client);
  world.Delete_Level();
  Start("Save_Games\\A.sav");
  Save_As(L"B");
  EXPECT_EQ(Saved("B.sav"), text);
}

// The running game written in one step is what the save flow writes at the
// same moment. Loaded back, it starts as the saved game it is and takes the
// name of the game it was written from once it runs.
TEST_F(Game_File_Test, a_running_game_written_at_once_loads_back_under_its_own_name_once_it_runs) {
  EXPECT_FALSE(server.Write_Running_Game("Save_Games\\kept.tmp"));
  EXPECT_FALSE(root.Exists("saved/Save_Games/kept.tmp"));
  Start();
  client.Place_Camera({1.5f, 2.0f, 3.0f}, {0.25f, 0.5f});
  ASSERT_TRUE(server.Write_Running_Game("Save_Games\\kept.tmp"));
  EXPECT_EQ(client.Count(MESSAGE_SEND_CLIENT_STATE), 0);
  EXPECT_FALSE(server.Is_Saving());
  const std::string kept = Saved("kept.tmp");
  Save_As(L"A");
  // The same but for the clock lock that the save flow holds while it waits.
  std::string flowed = Saved("A.sav");
  const std::string lock = "    LOCK_COUNT 1 \n";
  ASSERT_NE(flowed.find(lock), std::string::npos) << flowed;
  flowed.erase(flowed.find(lock), lock.size());
  EXPECT_EQ(kept, flowed);

  Game_World::Delete_Client_Objects(client);
  world.Delete_Level();
  Start("Save_Games\\kept.tmp");
  server.Rename_When_Running(L"Save_Games\\x.lvl");
  EXPECT_EQ(world.Level_File_Name(), L"Save_Games\\kept.tmp");
  Network_Packet loaded(8);
  const uint8_t code = MESSAGE_CLIENT_LOADED;
  loaded.Write_Bytes(&code, 1);
  loaded.Write_Int32(PLAYED_PLAYER);
  Send_Alone(Server::LOCAL_PLAYER_ID, loaded);
  Exchange();
  ASSERT_TRUE(server.Is_Running());
  EXPECT_EQ(world.Level_File_Name(), L"Save_Games\\x.lvl");
  ASSERT_NE(world.Client_Level_Object(), nullptr);
  EXPECT_EQ(world.Client_Level_Object()->Level_File_Name(), L"Save_Games\\x.lvl");
}

// A disk that fills while the running game is written (the file size limit
// stands in for it) leaves no part of a copy that could pass for the game;
// something else at the name is left alone.
TEST_F(Game_File_Test, a_running_game_that_cannot_be_written_whole_leaves_no_copy) {
  Start();
  rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  void (*const previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limited = {64, previous.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool written = server.Write_Running_Game("Save_Games\\kept.tmp");
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(root.Exists("saved/Save_Games/kept.tmp"));

  std::filesystem::create_directories(root.path / "saved/Save_Games/kept.tmp/inside");
  EXPECT_FALSE(server.Write_Running_Game("Save_Games\\kept.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory(root.path / "saved/Save_Games/kept.tmp/inside"));
  std::filesystem::remove_all(root.path / "saved/Save_Games/kept.tmp");
  EXPECT_TRUE(server.Write_Running_Game("Save_Games\\kept.tmp"));
  EXPECT_GT(Saved("kept.tmp").size(), 64u);
}

TEST_F(Game_File_Test, level_files_save_only_as_automatic_saves_or_under_a_new_name) {
  Start();
  const uint8_t code = MESSAGE_SAVE;
  Network_Packet save(8);
  save.Write_Bytes(&code, 1);
  client.Queue_Own_Message(save);
  testing::internal::CaptureStderr();
  Exchange();
  const std::string shown = testing::internal::GetCapturedStderr();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].rfind("Cannot save '.lvl' files unless you are in DESIGNER MODE!", 0), 0u);
  // The player sees it in the game's report box.
  EXPECT_NE(shown.find("[Report] " + failures[0] + " Save Aborted.\n"), std::string::npos) << shown;
  EXPECT_EQ(client.Count(MESSAGE_SEND_CLIENT_STATE), 0);
  EXPECT_FALSE(server.Is_Saving());

  server.Auto_Save();
  Exchange();
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(root.Exists("saved/Save_Games/x[auto save].sav"));
  // The game keeps its own name: the next automatic save goes to the same file.
  EXPECT_EQ(world.Level_File_Name(), L"Save_Games\\x.lvl");
}

// A name turning its text about (U+202E) or breaking its line (U+2028) is
// refused as the name box refuses it: a name from the wire may hold either.
TEST_F(Game_File_Test, save_names_that_are_not_a_leaf_fail_the_save) {
  Start();
  for (const std::wstring name : {L"..\\up", L"a/b", L"C:x", L"", L"tab\tname", L"..", L"Save_Games\\..\\up",
                                   L"save_games\\a\\b", L"Save_Games\\", L"evil\u202Evas", L"two\u2028lines"}) {
    failures.clear();
    Save_As(name);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(server.Is_Saving());
  }
  EXPECT_EQ(client.Count(MESSAGE_SEND_CLIENT_STATE), 0);
  Save_As(L"leaf name.sav");
  EXPECT_TRUE(root.Exists("saved/Save_Games/leaf name.sav"));
  // The save dialog's form: the folder, then the file.
  Save_As(L"Save_Games\\dialog name.sav");
  EXPECT_TRUE(root.Exists("saved/Save_Games/dialog name.sav"));
}

// A save named in any language, up to the 255 bytes a name on disk holds
// with its ".sav", is written under that name, and the file check, the load
// and the running game's copy find it again by it. A byte more is refused.
TEST_F(Game_File_Test, saves_named_in_any_language_save_and_load_again_under_their_names) {
  // 125 two-byte letters and one of one byte: with ".sav", 255 bytes.
  const std::wstring longest = std::wstring(125, L'\u00e9') + L"a";
  Start();
  for (const std::wstring &name : {std::wstring(L"Caf\u00e9"), std::wstring(L"\u6211\u7684\u6e38\u620f"), longest}) {
    const std::string leaf = Wide_To_Utf8(name) + ".sav";
    SCOPED_TRACE(leaf);
    failures.clear();
    Save_As(name);
    ASSERT_TRUE(failures.empty()) << failures.front();
    ASSERT_TRUE(root.Exists("saved/Save_Games/" + leaf));
    std::string why;
    EXPECT_TRUE(Server::Check_Game_File("Save_Games\\" + leaf, why)) << why;
    Game_World::Delete_Client_Objects(client);
    world.Delete_Level();
    Start("Save_Games\\" + leaf);
    EXPECT_EQ(world.Level_File_Name(), L"Save_Games\\" + name + L".sav");
    const std::string copy = Wide_To_Utf8(name) + ".tmp";
    ASSERT_TRUE(server.Write_Running_Game("Save_Games\\" + copy));
    EXPECT_EQ(Saved(copy).rfind("FORMAT SCENARIO", 0), 0u);
  }
  failures.clear();
  Save_As(longest + L"b");
  EXPECT_EQ(failures.size(), 1u);
  for (const std::string &entry : root.Entries("saved/Save_Games")) {
    EXPECT_LE(entry.size(), 255u);
  }
}

// The name of a file that does not open comes from the player or another
// machine: its terminal escapes are written out in the reasons.
TEST_F(Game_File_Test, the_name_of_a_game_file_that_does_not_open_is_escaped_in_the_reason) {
  EXPECT_FALSE(server.Load_Game("Save_Games\\No\x1b[2J\xc2\x9b.sav"));
  EXPECT_EQ(server.Load_Failure().text, "Cannot open Save_Games\\No\\x1B[2J\\x9B.sav");
  std::string why;
  EXPECT_FALSE(Server::Check_Game_File("Save_Games\\No\x1b[2J\xc2\x9b.sav", why));
  EXPECT_EQ(why, "Cannot open Save_Games\\No\\x1B[2J\\x9B.sav");
}

// Each failure reports once, unlocks once, keeps the previous save and
// leaves no temporary file of its own; one it could not make stays.
TEST_F(Game_File_Test, every_failed_save_keeps_the_old_save_and_unlocks_the_clock_once) {
  struct Case {
    const char *name;
    std::function<void(Game_File_Test &)> arrange;
    const char *text;
    // The save's name: 251 bytes and ".sav" fill the 255 a name on disk
    // holds.
    std::wstring saveName = L"A";
  };
  const std::vector<Case> cases = {
      {"writer already open",
       [](Game_File_Test &test) {
         test.world.postSaveWriterRequest = [&test] {
           test.server.Begin_Save();
           test.server.Begin_Save();
         };
       },
       "Writer already open"},
      {"temporary file not made",
       [](Game_File_Test &test) { std::filesystem::create_directories(test.root.path / "saved/Save_Games/Save Game.tmp"); },
       "Failed to create Writer"},
      {"rename", [](Game_File_Test &test) { std::filesystem::create_directories(test.root.path / "saved/Save_Games/A.sav"); },
       "Failed to rename"},
      {"no writer at 146", [](Game_File_Test &test) { test.world.postSaveWriterRequest = [] {}; },
       "Some how _active_save_game_writer was NULL"},
      {"name past 255 bytes", [](Game_File_Test &) {}, "Failed to rename", std::wstring(252, L'a')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    root.Write("saved/Save_Games/x.lvl", Level_Text());
    std::filesystem::remove_all(root.path / "saved/Save_Games/A.sav");
    std::filesystem::remove_all(root.path / "saved/Save_Games/Save Game.tmp");
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    world.postSaveWriterRequest = nullptr;
    failures.clear();
    client.played.clear();
    Start();
    if (std::string(c.name) != "rename") {
      root.Write("saved/Save_Games/A.sav", "old save");
    }
    c.arrange(*this);
    const int32_t locks = Time_Manager::Server_Clock().Lock_Count();
    Save_As(c.saveName);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(c.text), std::string::npos) << failures[0];
    EXPECT_EQ(client.Count(MESSAGE_UNLOCK_CLOCK), 1);
    EXPECT_EQ(Time_Manager::Server_Clock().Lock_Count(), locks);
    EXPECT_FALSE(server.Is_Saving());
    if (std::string(c.name) != "rename") {
      EXPECT_EQ(Saved("A.sav"), "old save");
    }
    const bool notMade = std::string(c.name) == "temporary file not made";
    EXPECT_EQ(root.Exists("saved/Save_Games/Save Game.tmp"), notMade);
  }
  // The longest name a disk holds saves.
  TearDown();
  std::filesystem::remove_all(root.path / "saved/Save_Games/Save Game.tmp");
  ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
  Association_Categories::Install(&categories);
  Reaction_Services::Install(&reactions);
  Manifestor_Services::Install(&manifestors);
  world.postSaveWriterRequest = nullptr;
  failures.clear();
  Start();
  Save_As(std::wstring(251, L'a'));
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(root.Exists("saved/Save_Games/" + std::string(251, 'a') + ".sav"));
}

// A save that cannot make its temporary file leaves what stands in its way
// alone, whatever the save before it did: written whole, or failed after
// making its own file (which that failure removed).
TEST_F(Game_File_Test, a_save_that_cannot_make_its_temporary_file_after_another_leaves_nothing_of_its_own) {
  for (const bool firstFails : {false, true}) {
    SCOPED_TRACE(firstFails ? "after a failed save" : "after a good save");
    TearDown();
    std::filesystem::remove_all(root.path / "saved/Save_Games");
    root.Write("saved/Save_Games/x.lvl", Level_Text());
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    failures.clear();
    Start();
    if (firstFails) {
      std::filesystem::create_directories(root.path / "saved/Save_Games/A.sav");
    }
    Save_As(L"A");
    ASSERT_EQ(failures.size(), firstFails ? 1u : 0u);
    ASSERT_FALSE(root.Exists("saved/Save_Games/Save Game.tmp"));
    // Another program's file, kept read-only: the writer does not open it.
    root.Write("saved/Save_Games/Save Game.tmp", "theirs");
    std::filesystem::permissions(root.path / "saved/Save_Games/Save Game.tmp", std::filesystem::perms::owner_read |
                                                                                   std::filesystem::perms::group_read |
                                                                                   std::filesystem::perms::others_read);
    failures.clear();
    Save_As(L"B");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Failed to create Writer"), std::string::npos) << failures[0];
    EXPECT_EQ(failures[0].find("could not be removed"), std::string::npos) << failures[0];
    EXPECT_EQ(Saved("Save Game.tmp"), "theirs");
    EXPECT_FALSE(root.Exists("saved/Save_Games/B.sav"));
    EXPECT_FALSE(server.Is_Saving());
  }
}

TEST_F(Game_File_Test, a_client_state_counts_only_from_its_own_client_within_its_bounds) {
  Start();
  // Outside a save a state changes nothing.
  Send_State(PLAYED_PLAYER, "UPDATE_ID 3\n", 12);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(Time_Manager::Server_Clock().Lock_Count(), 0);

  struct Case {
    const char *name;
    int32_t player;
    std::string text;
    uint32_t count;
    bool fails;
  };
  const std::string largest(Server::MAX_CLIENT_STATE_BYTES, 'x');
  const std::vector<Case> cases = {
      {"count past the packet", PLAYED_PLAYER, "UPDATE_ID 3\n", 13, true},
      {"count at the packet's end", PLAYED_PLAYER, "UPDATE_ID 3\n", 12, false},
      {"over 64 KiB", PLAYED_PLAYER, largest + "x", Server::MAX_CLIENT_STATE_BYTES + 1, true},
      {"64 KiB", PLAYED_PLAYER, largest, Server::MAX_CLIENT_STATE_BYTES, false},
      {"a block's end inside", PLAYED_PLAYER, "UPDATE_ID 3\n  END_CLIENT_STATE\nLEVEL 1 \"x\"\n", 43, true},
      {"another player's", 10, "UPDATE_ID 3\n", 12, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    failures.clear();
    saved = 0;
    server.Set_Chosen_Save_Name(L"Save_Games\\A.sav");
    server.Start_Save(false);
    // Ahead of the client's own answer, which a finished or failed save
    // no longer takes.
    Send_State(c.player, c.text, c.count);
    const bool counted = c.player == PLAYED_PLAYER && !c.fails;
    EXPECT_EQ(server.Is_Saving(), !c.fails && !counted);
    Exchange();
    EXPECT_EQ(failures.size(), c.fails ? 1u : 0u);
    EXPECT_EQ(saved, c.fails ? 0 : 1);
    EXPECT_FALSE(server.Is_Saving());
    EXPECT_EQ(Time_Manager::Server_Clock().Lock_Count(), 0);
  }
}

// A client state that would open or close a block of the save around it
// fails the save; a word of the level file that opens no block is taken.
TEST_F(Game_File_Test, a_client_state_may_not_hold_a_line_of_the_saves_own_blocks) {
  Start();
  struct Case {
    const char *line;
    bool fails;
  };
  const Case cases[] = {
      {"CLIENT_STATE 11", true},       {"END_CLIENT_STATE", true},       {"LEVEL 1 \"x\"", true},
      {"END_LEVEL 1", true},           {"TIME_MANAGER_STATE", true},     {"END_TIME_MANAGER_STATE", true},
      {"LEVEL_PAUSED 1", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    failures.clear();
    saved = 0;
    server.Set_Chosen_Save_Name(L"Save_Games\\A.sav");
    server.Start_Save(false);
    const std::string text = std::string("UPDATE_ID 3\n  ") + c.line + "\n";
    Send_State(PLAYED_PLAYER, text, static_cast<uint32_t>(text.size()));
    Exchange();
    EXPECT_EQ(failures.size(), c.fails ? 1u : 0u);
    EXPECT_EQ(saved, c.fails ? 0 : 1);
    EXPECT_FALSE(server.Is_Saving());
  }
}

// A saved game may be saved under its own name, but only by the host.
TEST_F(Game_File_Test, a_plain_save_is_heard_only_from_the_hosts_own_client) {
  Start();
  Save_As(L"A");
  ASSERT_EQ(saved, 1);
  constexpr int32_t OTHER_CONNECTION = 2;
  server.Add_Player(server.Find_Object(10), OTHER_CONNECTION);
  Network_Packet save(8);
  const uint8_t code = MESSAGE_SAVE;
  save.Write_Bytes(&code, 1);

  Send_Alone(OTHER_CONNECTION, save);
  EXPECT_FALSE(server.Is_Saving());
  Exchange();
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(failures.empty());

  Send_Alone(Server::LOCAL_PLAYER_ID, save);
  EXPECT_TRUE(server.Is_Saving());
  Exchange();
  EXPECT_EQ(saved, 2);

  // A save under a name likewise.
  Network_Packet saveAs(64);
  const uint8_t asCode = MESSAGE_SAVE_AS;
  saveAs.Write_Bytes(&asCode, 1);
  saveAs.Write_Wide_String(L"Theirs");
  Send_Alone(OTHER_CONNECTION, saveAs);
  EXPECT_FALSE(server.Is_Saving());
  Exchange();
  EXPECT_EQ(saved, 2);
  EXPECT_FALSE(root.Exists("saved/Save_Games/Theirs.sav"));
  Send_Alone(Server::LOCAL_PLAYER_ID, saveAs);
  EXPECT_TRUE(server.Is_Saving());
  Exchange();
  EXPECT_EQ(saved, 3);
  EXPECT_TRUE(failures.empty());
}

// With two machines' clients in the game the save waits for both: the same
// client answering twice is one answer.
TEST_F(Game_File_Test, a_save_of_two_clients_waits_for_each_one_once) {
  Start();
  Silent_Host host;
  server.Set_Host(&host);
  constexpr int32_t OTHER_CONNECTION = 2;
  server.Add_Player(server.Find_Object(10), OTHER_CONNECTION);
  server.Set_Chosen_Save_Name(L"Save_Games\\A.sav");
  server.Start_Save(false);
  Send_State(PLAYED_PLAYER, "UPDATE_ID 3\n", 12);
  Send_State(PLAYED_PLAYER, "UPDATE_ID 3\n", 12);
  EXPECT_TRUE(server.Is_Saving());
  EXPECT_FALSE(root.Exists("saved/Save_Games/A.sav"));
  Send_State(10, "UPDATE_ID 4\n", 12, OTHER_CONNECTION);
  EXPECT_FALSE(server.Is_Saving());
  EXPECT_TRUE(failures.empty());
  const std::string text = Saved("A.sav");
  EXPECT_EQ(Lines_Starting(text, "CLIENT_STATE"),
            (std::vector<std::string>{"CLIENT_STATE 11 ", "CLIENT_STATE 10 "}));
  EXPECT_NE(text.find("CLIENT_STATE 11 \nUPDATE_ID 3\nEND_CLIENT_STATE"), std::string::npos) << text;
  EXPECT_NE(text.find("CLIENT_STATE 10 \nUPDATE_ID 4\nEND_CLIENT_STATE"), std::string::npos) << text;
  server.Set_Host(nullptr);
}

// Readers of a loaded game's files find its objects by their network ids.
TEST_F(Game_File_Test, references_in_a_saved_file_name_the_loaded_objects) {
  Start();
  root.Write("saved/Save_Games/references.txt", "HOLDS 10\nHOLDS 11\nHOLDS 12\n");
  static const Keyword_Table table = {{1, "HOLDS"}};
  Save_Game_Parser parser("Save_Games\\references.txt", &table);
  std::vector<Server_Side_Object *> found;
  while (parser.Next_Keyword()) {
    found.push_back(parser.Read_Object_Reference());
  }
  EXPECT_EQ(found, (std::vector<Server_Side_Object *>{server.Find_Object(10), server.Find_Object(11), nullptr}));
  EXPECT_NE(found[0], nullptr);
}

TEST_F(Game_File_Test, every_client_state_line_round_trips) {
  client.Place_Camera({10.0f, 20.5f, -3.0f}, {0.5f, 1.25f});
  client.Store_Camera({4.0f, 5.0f, 6.0f}, {0.125f, 2.0f});
  client.Set_Interface_Disable_Count(2);
  auto *const file = new File_in_memory(L"state", {});
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Client::State_Keywords());
    client.Save_State(writer);
  }
  const std::string text(file->Bytes().begin(), file->Bytes().end());
  file->Release();
  EXPECT_EQ(text,
            "UPDATE_ID 0 \nGAME_INTERFACE_DISABLE_COUNT 2 \nCAMERA_POSITION 10. 20.5 -3. 0.5 1.25 \n"
            "STORED_CAMERA_POSITION 4. 5. 6. 0.125 2. \n");
  Recording_Client other(world);
  const std::string withUnknown = "UPDATE_ID 41\nMISSION_OBJECTIVES_WINDOW\n  CAMERA_POSITION 9 9 9 9 9\n"
                                  "END_MISSION_OBJECTIVES_WINDOW\nGROUP 1 0 0\n" + text.substr(text.find('\n') + 1);
  Text_File_Parser parser(new File_in_memory(L"state", {withUnknown.begin(), withUnknown.end()}),
                          &Client::State_Keywords());
  other.Load_State(parser);
  EXPECT_EQ(other.Frame_Counter(), 41);
  EXPECT_EQ(other.Interface_Disable_Count(), 2);
  EXPECT_EQ(other.Camera_Position().y, 20.5f);
  EXPECT_EQ(other.Camera_Direction().y, 1.25f);
  EXPECT_TRUE(other.Has_Stored_Camera());
}

// The client has the level's objects already: a world state naming one of
// them again keeps that object, read whole or cut short.
TEST_F(Game_File_Test, a_world_state_naming_a_known_id_keeps_that_object) {
  Start();
  Client_Side_Object *const known = client.Find_Object(10);
  ASSERT_NE(known, nullptr);
  const int32_t blueprint = world.Blueprint_Index(*server.Find_Object(10));
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut short" : "whole");
    const int32_t last = 40;
    Network_Packet sent(64);
    const uint8_t code = MESSAGE_WORLD_STATE;
    sent.Write_Bytes(&code, 1);
    sent.Write_Int32(last);
    sent.Write_Ranged(10, 0, last);
    sent.Write_Ranged(blueprint, 0, world.Blueprint_Count());
    sent.Write_Ranged(0, 0, last);
    sent.Write_Ranged(0, 0, last);
    sent.Write_Ranged(0, 0, last);
    if (!cut) {
      sent.Write_Int32(0);
    }
    Network_Packet packet(sent.Stream().Aligned_Data(), sent.Stream().Byte_Length());
    EXPECT_EQ(client.Handle_Server_Message(packet), !cut);
    EXPECT_EQ(client.Find_Object(10), known);
  }
}

// A creation state is read into the object its id names: an id no object
// has is refused, and what the state made is dropped with it.
TEST_F(Game_File_Test, a_creation_state_for_an_id_no_object_has_refuses_the_world_state) {
  Start();
  Client_Side_Object *const known = client.Find_Object(10);
  ASSERT_NE(known, nullptr);
  // Object 10's own creation state, as the server writes it.
  Network_Packet state(4096);
  server.Find_Object(10)->Write_Creation_State(state);
  ASSERT_FALSE(state.Has_Error());
  const std::vector<uint8_t> stateBytes(state.Stream().Aligned_Data(),
                                        state.Stream().Aligned_Data() + state.Stream().Byte_Length());
  for (const int32_t named : {10, 39}) {
    SCOPED_TRACE(named);
    ASSERT_EQ(client.Find_Object(39), nullptr);
    const int32_t last = 40;
    Network_Packet sent(8192);
    const uint8_t code = MESSAGE_WORLD_STATE;
    sent.Write_Bytes(&code, 1);
    sent.Write_Int32(last);
    sent.Write_Ranged(0, 0, last);
    sent.Write_Ranged(0, 0, last);
    sent.Write_Ranged(named, 0, last);
    sent.Stream().Write_Bits(stateBytes.data(), state.Stream().Unread_Bit_Count());
    sent.Write_Ranged(0, 0, last);
    sent.Write_Int32(0);
    Network_Packet packet(sent.Stream().Aligned_Data(), sent.Stream().Byte_Length());
    EXPECT_EQ(client.Handle_Server_Message(packet), named == 10);
    EXPECT_EQ(client.Find_Object(10), known);
  }
}

// A world state cut anywhere leaves nothing of it; an empty one still
// reads the level id, the states' and the flights' ends.
TEST_F(Game_File_Test, world_states_are_read_whole_or_not_at_all) {
  auto world_state = [](Network_Packet &packet, const int32_t last, const bool cut) {
    const uint8_t code = MESSAGE_WORLD_STATE;
    packet.Write_Bytes(&code, 1);
    packet.Write_Int32(last);
    packet.Write_Ranged(0, 0, last);
    packet.Write_Ranged(0, 0, last);
    packet.Write_Ranged(0, 0, last);
    if (!cut) {
      packet.Write_Int32(0);
    }
  };
  for (const bool cut : {false, true}) {
    Network_Packet sent(64);
    world_state(sent, 40, cut);
    Network_Packet packet(sent.Stream().Aligned_Data(), sent.Stream().Byte_Length());
    EXPECT_EQ(client.Handle_Server_Message(packet), !cut);
  }
}

// A save's next tick falls due at most a tick after its clock's time, read
// in either order; one later is refused naming its line, since the game
// would stand still until it came. The file's floats are the slack: near
// the latest time a save holds, one float step (a quarter second) past the
// clock and a tick loads, falling due a tick after the clock, and two do
// not.
TEST_F(Game_File_Test, a_saved_next_tick_more_than_a_tick_after_the_clock_is_refused_naming_its_line) {
  struct Case {
    const char *clock;
    const char *next;
    bool clockFirst;
    bool loads;
    const char *dueBy;
  };
  const Case cases[] = {
      {"10", "10.2", false, true, nullptr},
      {"10", "10.25", false, false, "10.2"},
      {"10", "10.2", true, true, nullptr},
      {"10", "10.25", true, false, "10.2"},
      {"2097151.75", "2097152.25", true, true, nullptr},
      {"2097151.75", "2097152.5", true, false, "2097152.0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.clock) + " " + c.next + (c.clockFirst ? " after the clock" : " before the clock"));
    const std::string clock = "TIME_MANAGER_STATE\n    CURRENT_TIME " + std::string(c.clock) + "\nEND_TIME_MANAGER_STATE\n";
    const std::string next = "NEXT_UPDATE_TIME_STAMP " + std::string(c.next) + "\n";
    std::string text = Level_Text();
    const size_t level = text.find("\nLEVEL ");
    text.insert(level, c.clockFirst ? clock + next : next + clock);
    root.Write("saved/Save_Games/next.sav", text);
    const bool loaded = server.Load_Game("Save_Games\\next.sav");
    EXPECT_EQ(loaded, c.loads) << server.Load_Failure().text;
    if (loaded) {
      EXPECT_EQ(server.Next_Tick_Milliseconds(), Time_Manager::Server_Clock().Current_Milliseconds() + Server::TICK_MS);
      // Its start closes the load, so that the next case loads afresh.
      server.Start_Level();
      server.Flush();
      Game_World::Delete_Client_Objects(client);
    } else {
      const std::string line = c.clockFirst ? "9" : "6";
      EXPECT_NE(server.Load_Failure().text.find("'Save_Games\\next.sav'(" + line + ") : " + next.substr(0, next.size() - 1) +
                                                " : the next tick must fall due by " + c.dueBy),
                std::string::npos)
          << server.Load_Failure().text;
    }
    world.Delete_Level();
  }
}

// A game held at the latest time a save holds saves a file that loads.
TEST_F(Game_File_Test, a_game_at_the_latest_time_saves_a_file_that_loads) {
  Start();
  Time_Manager::Server_Clock().Set_Time(Time_Manager::LATEST_TIME);
  Save_As(L"End");
  ASSERT_TRUE(failures.empty()) << failures.front();
  Game_World::Delete_Client_Objects(client);
  world.Delete_Level();
  ASSERT_TRUE(server.Load_Game("Save_Games\\End.sav")) << server.Load_Failure().text;
  EXPECT_EQ(Time_Manager::Server_Clock().Current_Milliseconds(), Time_Manager::LATEST_MILLISECONDS);
  server.Start_Level();
  server.Flush();
  Game_World::Delete_Client_Objects(client);
}

// A last tick saved before the game's start loads as its start, and is
// saved so.
TEST_F(Game_File_Test, a_negative_time_of_the_last_tick_loads_and_saves_as_zero) {
  std::string text = Level_Text();
  text.insert(text.find("\nLEVEL "), "SERVER_TIME_AT_LAST_UPDATE -5\n");
  root.Write("saved/Save_Games/x.lvl", text);
  Start();
  EXPECT_EQ(server.Last_Tick_Milliseconds(), 0u);
  Save_As(L"A");
  ASSERT_TRUE(failures.empty()) << failures.front();
  EXPECT_NE(Saved("A.sav").find("TIME_STAMP_OF_LAST_FULL_SERVER_UPDATE 0"), std::string::npos) << Saved("A.sav");
}

}  // namespace

namespace {

// The state the server hands a client when a saved game starts, followed by
// the save's name and the line the state starts after; one whose count runs
// past its message, one without the save's name and line, and lines whose
// state would run past the last line a save's count holds (the 13 bytes may
// be 13 lines).
TEST_F(Game_File_Test, a_client_state_from_the_server_is_taken_only_whole) {
  // A state of exactly `size` bytes whose first line sets the frame counter.
  const auto state = [](const int32_t counter, const size_t size) {
    std::string text = "UPDATE_ID " + std::to_string(counter) + "\n";
    text.resize(size, ' ');
    return text;
  };
  struct Case {
    const char *name;
    std::string text;
    uint32_t extra;
    bool located;
    bool taken;
    int32_t counter;
    int32_t line = 14;
  };
  const Case cases[] = {
      {"whole", state(77, 13), 0, true, true, 77},
      {"count past the packet", state(88, 13), 1, false, false, 77},
      {"without the save's name and line", state(99, 13), 0, false, false, 77},
      {"64 KiB", state(66, Client::MAX_STATE_BYTES), 0, true, true, 66},
      {"over 64 KiB in its packet", state(55, Client::MAX_STATE_BYTES + 1), 0, true, false, 66},
      {"ending on the count's last line", state(44, 13), 0, true, true, 44, INT32_MAX - 13},
      {"one line past it", state(33, 13), 0, true, false, 44, INT32_MAX - 12},
      {"the count's last line", state(22, 13), 0, true, false, 44, INT32_MAX},
      {"line 0", state(21, 13), 0, true, true, 21, 0},
      {"a negative line", state(20, 13), 0, true, false, 21, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Network_Packet sent(static_cast<uint32_t>(c.text.size()) + 16);
    const uint8_t code = MESSAGE_CLIENT_STATE;
    sent.Write_Bytes(&code, 1);
    sent.Write_Int32(PLAYED_PLAYER);
    sent.Write_Int32(static_cast<int32_t>(c.text.size() + c.extra));
    sent.Write_Bytes(c.text.data(), static_cast<uint32_t>(c.text.size()));
    if (c.located) {
      sent.Write_Wide_String(L"Save_Games\\A.sav");
      sent.Write_Int32(c.line);
    }
    Network_Packet packet(sent.Stream().Aligned_Data(), sent.Stream().Byte_Length());
    EXPECT_EQ(client.Handle_Server_Message(packet), c.taken);
    EXPECT_EQ(client.Frame_Counter(), c.counter);
  }
}

// A bad line of a loaded save's client state is warned about by the save's
// name and its line there, not by a name of the message's text.
TEST_F(Game_File_Test, a_bad_line_of_a_saved_client_state_is_named_by_the_save_and_its_line) {
  root.Write("saved/Save_Games/state.sav",
             Level_Text() + "\nCLIENT_STATE 11\nUPDATE_ID 5\nCAMERA_POSITION nan 0 0 0 0\nEND_CLIENT_STATE\n");
  std::string warnings;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&warnings](const std::string &text) { warnings += text; });
  Start("Save_Games\\state.sav");
  Set_Diagnostic_Sink(previous);
  EXPECT_EQ(client.Frame_Counter(), 5);
  EXPECT_NE(warnings.find("Warning: 'Save_Games\\state.sav'(16) : CAMERA_POSITION nan"), std::string::npos)
      << warnings;
}

// The save's name comes from the host: its line breaks and terminal
// escapes are shown escaped in the warnings that name it, and a line past
// the count is refused naming it so.
TEST_F(Game_File_Test, the_save_name_a_host_sends_is_shown_escaped_in_warnings) {
  const std::string text = "UPDATE_ID 5\nCAMERA_POSITION nan 0 0 0 0\n";
  std::string warnings;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&warnings](const std::string &line) { warnings += line; });
  for (const int32_t line : {14, INT32_MAX}) {
    Network_Packet sent(static_cast<uint32_t>(text.size()) + 96);
    const uint8_t code = MESSAGE_CLIENT_STATE;
    sent.Write_Bytes(&code, 1);
    sent.Write_Int32(PLAYED_PLAYER);
    sent.Write_Int32(static_cast<int32_t>(text.size()));
    sent.Write_Bytes(text.data(), static_cast<uint32_t>(text.size()));
    sent.Write_Wide_String(L"A.sav\nWarning: forged\x1b[2J");
    sent.Write_Int32(line);
    Network_Packet packet(sent.Stream().Aligned_Data(), sent.Stream().Byte_Length());
    client.Handle_Server_Message(packet);
  }
  Set_Diagnostic_Sink(previous);
  EXPECT_NE(warnings.find("Warning: 'A.sav\\x0AWarning: forged\\x1B[2J'(16) : CAMERA_POSITION nan"), std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("names line 2147483647 of 'A.sav\\x0AWarning: forged\\x1B[2J', past what a save holds"),
            std::string::npos)
      << warnings;
  EXPECT_EQ(warnings.find("\nWarning: forged"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find('\x1b'), std::string::npos) << warnings;
}

}  // namespace

}  // namespace game_file_test
