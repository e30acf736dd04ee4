// The client's selection groups, its interface disable, and the lines of
// its saved state that carry them.

#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "core/Diagnostic_Trace.h"
#include "core/File_in_memory.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace client_presentation_test {

namespace {

// A replica answering one more interface (a formation, a single object or
// none), counting how often it is shown selected.
class Kind_Object : public Client_Side_Object {
 public:
  Kind_Object(const int32_t networkId, const int32_t kind) : Client_Side_Object(networkId), kind(kind) {}
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (kind != 0 && interfaceId == kind) {
      *part = this;
      return true;
    }
    return Client_Side_Object::Query_Interface(interfaceId, part);
  }
  void On_Selected() override { ++selected; }
  void On_Deselected() override { --selected; }

  int32_t kind;
  int32_t selected = 0;
};

class Path_World : public Recording_Client_World {
 public:
  int32_t Camera_Path_Id(const std::string &name) override { return name == "meadowmere overview" ? 77 : -1; }
  int32_t Local_Player_Id() override { return 11; }
  bool Level_Is_Level_File() override { return levelFile; }
  bool levelFile = false;
};

class Recording_Client_Host : public Client_Host_Link {
 public:
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

// Each message of a frame: its target and its 32-bit words after the type.
struct Sent_Message {
  int32_t target;
  uint8_t type;
  std::vector<int32_t> words;
  bool operator==(const Sent_Message &) const = default;
};

class Message_Log : public Frame_Message_Handler {
 public:
  explicit Message_Log(const int32_t words) : words(words) {}
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Sent_Message message{target, 0, {}};
    packet.Read_Bytes(&message.type, 1);
    for (int32_t i = 0; i < words; ++i) {
      message.words.push_back(packet.Read_Int32());
    }
    messages.push_back(message);
  }
  int32_t words;
  std::vector<Sent_Message> messages;
};

class Client_Presentation_Test : public ::testing::Test {
 protected:
  // The state text the client writes.
  std::string Saved(const Client &from) {
    auto *const file = new File_in_memory(L"state", {});
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &Client::State_Keywords());
      from.Save_State(writer);
    }
    std::string text(file->Bytes().begin(), file->Bytes().end());
    file->Release();
    return text;
  }
  void Load(Client &into, const std::string &text) {
    Text_File_Parser parser(new File_in_memory(L"state", {text.begin(), text.end()}), &Client::State_Keywords());
    into.Load_State(parser);
  }
  // The messages the client has queued, each read as `words` 32-bit values.
  std::vector<Sent_Message> Sent(const int32_t words) {
    Recording_Client_Host host;
    client.Set_Host(&host);
    client.Send();
    client.Set_Host(nullptr);
    Message_Log log(words);
    for (const std::vector<uint8_t> &frame : host.frames) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
    }
    return log.messages;
  }

  Path_World world;
  Client client{world};
  Kind_Object formation{20, Client_Manifestation::GROUP_ID};
  Kind_Object soldier{21, Client_Manifestation::CLIENT_MANIFESTATION_ID};
  Kind_Object village{22, Client_Manifestation::CLIENT_MANIFESTATION_ID};
  Kind_Object other{23, 0};
};

TEST_F(Client_Presentation_Test, Assign_Group_On_An_Empty_Selection_Deletes_The_Group_And_Makes_None) {
  client.Select_Only(&soldier);
  client.Assign_Group(3);
  ASSERT_NE(client.Find_Group(3), nullptr);
  EXPECT_EQ(&client.Current_Selection(), client.Find_Group(3));
  EXPECT_EQ(soldier.selected, 1);
  // Reassigning the selection to its own number changes nothing.
  client.Assign_Group(3);
  EXPECT_EQ(client.Groups().size(), 1u);

  client.Select_Only(nullptr);
  EXPECT_EQ(soldier.selected, 0);
  client.Assign_Group(3);
  EXPECT_EQ(client.Find_Group(3), nullptr);
  EXPECT_TRUE(client.Groups().empty());
  EXPECT_EQ(&client.Current_Selection(), &client.Default_Group());
}

TEST_F(Client_Presentation_Test, Selecting_A_Group_Emptied_By_Its_Objects_Going_Falls_Back_To_The_Default) {
  {
    Kind_Object doomed{30, Client_Manifestation::CLIENT_MANIFESTATION_ID};
    client.Select_Only(&doomed);
    client.Assign_Group(1);
    client.Select_Only(&soldier);
    client.Assign_Group(2);
  }
  // Group 1 lost its only object with it.
  ASSERT_NE(client.Find_Group(1), nullptr);
  EXPECT_TRUE(client.Find_Group(1)->Is_Empty());
  client.Select_Group(1);
  EXPECT_EQ(client.Find_Group(1), nullptr);
  EXPECT_EQ(&client.Current_Selection(), &client.Default_Group());
  EXPECT_EQ(soldier.selected, 0);

  client.Select_Group(2);
  EXPECT_EQ(&client.Current_Selection(), client.Find_Group(2));
  EXPECT_EQ(soldier.selected, 1);
  EXPECT_FALSE(client.Toggle_Selected(&soldier));
  EXPECT_EQ(soldier.selected, 0);
  EXPECT_TRUE(client.Toggle_Selected(&soldier));
  EXPECT_EQ(soldier.selected, 1);
}

TEST_F(Client_Presentation_Test, Disables_Nest_And_A_Forced_Enable_Shows_The_Interface_At_Once) {
  client.Disable_Game_Interface(true);
  client.Disable_Game_Interface(false);
  EXPECT_TRUE(client.Is_Game_Interface_Hard_Disabled());
  client.Enable_Game_Interface(false);
  EXPECT_TRUE(client.Is_Game_Interface_Disabled());
  client.Enable_Game_Interface(true);
  EXPECT_FALSE(client.Is_Game_Interface_Disabled());
  // An enable too many leaves the count at 0.
  client.Enable_Game_Interface(false);
  EXPECT_EQ(client.Interface_Disable_Count(), 0);
  client.Disable_Game_Interface(false);
  EXPECT_TRUE(client.Is_Game_Interface_Disabled());
  EXPECT_FALSE(client.Is_Game_Interface_Hard_Disabled());
}

// A member that is a formation or a single object is kept, one that names
// nothing or neither is left out; parked objects likewise.
TEST_F(Client_Presentation_Test, Group_Lines_Keep_Formations_And_Objects_And_Leave_Out_Unknown_Ids) {
  Load(client, "GROUP 4 4 20 21 99 23 2 22 98\nGROUP 5 1 21 0\n");
  ASSERT_EQ(client.Groups().size(), 2u);
  const Client_Group &four = *client.Find_Group(4);
  EXPECT_EQ(four.Members(), (std::vector<Client_Side_Object *>{&formation, &soldier}));
  EXPECT_EQ(four.Parked(), std::vector<Client_Side_Object *>{&village});

  EXPECT_EQ(Saved(client), "UPDATE_ID 0 \nGROUP 4 2 20 21 1 22 \nGROUP 5 1 21 0 \nCAMERA_POSITION 0. 0. 0. 0. 0. \n");
}

// A count past the ids on the line is refused with the line, naming it,
// before anything is looped over: a count of 2^31 would freeze the load.
// Only groups the digit keys select are kept. The next line is still read.
TEST_F(Client_Presentation_Test, A_Group_Count_Past_Its_Line_Or_A_Number_No_Key_Selects_Passes_The_Group_Over) {
  struct Case {
    const char *line;
    int32_t kept;  // the group number kept, or 0
  };
  const Case cases[] = {
      {"GROUP 4 1 21", 4},           {"GROUP 4 2 21", 0},           {"GROUP 4 2147483647 21", 0},
      {"GROUP 4 1 21 1 22", 4},      {"GROUP 4 1 21 2 22", 0},      {"GROUP 4 1 21 2147483647 22", 0},
      {"GROUP 1 0", 1},              {"GROUP 9 0", 9},              {"GROUP 0 0", 0},
      {"GROUP 10 0", 0},             {"GROUP -1 1 21", 0},          {"GROUP 6 -1 0", 6},
  };
  for (const Case &c : cases) {
    std::vector<std::string> traces;
    const Diagnostic_Sink previous =
        Set_Diagnostic_Sink([&traces](const std::string &text) { traces.push_back(text); });
    const size_t before = client.Groups().size();
    const bool known = c.kept != 0 && client.Find_Group(c.kept) != nullptr;
    Load(client, std::string(c.line) + "\nUPDATE_ID " + std::to_string(client.Frame_Counter() + 1) + "\n");
    Set_Diagnostic_Sink(previous);
    EXPECT_EQ(client.Frame_Counter(), static_cast<int32_t>(&c - cases) + 1) << c.line;
    EXPECT_EQ(client.Groups().size(), before + (c.kept != 0 && !known ? 1u : 0u)) << c.line;
    if (c.kept != 0) {
      EXPECT_NE(client.Find_Group(c.kept), nullptr) << c.line;
      EXPECT_TRUE(traces.empty()) << c.line;
    } else {
      ASSERT_EQ(traces.size(), 1u) << c.line;
      EXPECT_NE(traces[0].find("(1)"), std::string::npos) << traces[0];
      EXPECT_NE(traces[0].find("group is passed over"), std::string::npos) << traces[0];
    }
  }
}

// A camera place that is no finite number is passed over, naming the line:
// the camera keeps its place and the next save writes a readable one.
TEST_F(Client_Presentation_Test, A_Saved_Camera_Place_That_Is_Not_Finite_Is_Passed_Over) {
  for (const char *line : {"CAMERA_POSITION nan 0 0 0 0", "CAMERA_POSITION 1 inf 2 0 0", "CAMERA_POSITION 1 2 3 0 -inf",
                           "STORED_CAMERA_POSITION 1 2 nan 0 0"}) {
    std::vector<std::string> traces;
    const Diagnostic_Sink previous =
        Set_Diagnostic_Sink([&traces](const std::string &text) { traces.push_back(text); });
    Load(client, std::string(line) + "\n");
    Set_Diagnostic_Sink(previous);
    ASSERT_EQ(traces.size(), 1u) << line;
    EXPECT_NE(traces[0].find("not a finite number"), std::string::npos) << traces[0];
    EXPECT_EQ(Saved(client).find("STORED_CAMERA_POSITION"), std::string::npos) << line;
    EXPECT_NE(Saved(client).find("CAMERA_POSITION 0. 0. 0. 0. 0."), std::string::npos) << Saved(client);
  }
  Load(client, "CAMERA_POSITION 3.4e38 0 -3.4e38 0 0\n");
  EXPECT_EQ(Saved(client).find("CAMERA_POSITION 0. 0. 0."), std::string::npos) << Saved(client);
}

TEST_F(Client_Presentation_Test, A_Running_Camera_Path_Asks_The_Server_To_Go_On_With_It_On_Its_Clock) {
  Load(client,
       "CAMERA_PATH_IN_PROGRESS \"Meadowmere Overview\" 1500 GAME_TIME\n"
       "CAMERA_PATH_IN_PROGRESS \"Meadowmere Overview\" 250 APP_TIME\n"
       "CAMERA_PATH_IN_PROGRESS \"No Such Path\" 10 GAME_TIME\n");
  EXPECT_EQ(Sent(3), (std::vector<Sent_Message>{{11, Client::MESSAGE_ASK_CAMERA_PATH, {77, 1500, 0}},
                                                {11, Client::MESSAGE_ASK_CAMERA_PATH, {77, 250, 1}}}));
}

// A flight over tells the server once, and only when its actions are to
// run; a flight under way is saved and asked for again on loading.
TEST_F(Client_Presentation_Test, A_Finished_Camera_Path_Is_Reported_Once_And_A_Flying_One_Is_Saved) {
  Client_Camera_Paths &paths = client.Camera_Paths();
  paths.Request_Ending(Client_Camera_Paths::Ending::STOP, true);
  bool runActions = false;
  EXPECT_EQ(paths.Take_Ending(runActions), Client_Camera_Paths::Ending::NONE);

  Client_Camera_Path path;
  path.pathId = 77;
  path.name = "meadowmere overview";
  path.playMode = Client_Camera_Path::APPLICATION_CLOCK;
  paths.Play(path);
  paths.Set_Elapsed(640);
  EXPECT_NE(Saved(client).find("CAMERA_PATH_IN_PROGRESS \"meadowmere overview\" 640 APP_TIME"), std::string::npos);
  paths.Request_Ending(Client_Camera_Paths::Ending::SKIP, false);
  EXPECT_EQ(paths.Take_Ending(runActions), Client_Camera_Paths::Ending::SKIP);
  EXPECT_FALSE(runActions);
  client.Camera_Path_Ended(true);
  client.Camera_Path_Ended(true);
  paths.Play(path);
  client.Camera_Path_Ended(false);
  EXPECT_EQ(Sent(1), (std::vector<Sent_Message>{{11, Client_Camera_Paths::MESSAGE_PATH_FINISHED, {77}}}));
  EXPECT_EQ(Saved(client).find("CAMERA_PATH_IN_PROGRESS"), std::string::npos);
}

TEST_F(Client_Presentation_Test, A_Camera_Interpolation_Keeps_Its_Fraction_Of_A_Second) {
  Load(client, "CAMERA_INTERPOLATION_IN_PROGRESS 1 2 3 0.5 -1 2.5 400 GAME_TIME\n");
  ASSERT_TRUE(client.Has_Camera_Move());
  EXPECT_EQ(client.Camera_Move().duration, 2.5f);
  EXPECT_EQ(client.Camera_Move().startOffset, 400);
  EXPECT_TRUE(client.Camera_Move().gameTime);
  EXPECT_EQ(client.Camera_Move().position.z, 3.0f);
  EXPECT_EQ(client.Camera_Move().direction.y, -1.0f);
  EXPECT_NE(Saved(client).find("CAMERA_INTERPOLATION_IN_PROGRESS 1. 2. 3. 0.5 -1. 2.5 400 GAME_TIME"),
            std::string::npos);

  Load(client, "CAMERA_INTERPOLATION_IN_PROGRESS 1 2 3 0.5 -1 2.5 400 APP_TIME\n");
  EXPECT_FALSE(client.Camera_Move().gameTime);
}

// A move under way is saved with how far it has come, so that it resumes
// there rather than from its start.
TEST_F(Client_Presentation_Test, A_Camera_Move_Is_Saved_Where_It_Has_Come_To) {
  client.Interpolate_Camera_To({{1.0f, 2.0f, 3.0f}, {0.5f, -1.0f}, 2.5f, 0, true});
  client.Set_Camera_Move_Reached(1200);
  const std::string saved = Saved(client);
  EXPECT_NE(saved.find("CAMERA_INTERPOLATION_IN_PROGRESS 1. 2. 3. 0.5 -1. 2.5 1200 GAME_TIME"), std::string::npos)
      << saved;
  client.End_Camera_Move();
  Load(client, saved);
  ASSERT_TRUE(client.Has_Camera_Move());
  EXPECT_EQ(client.Camera_Move().startOffset, 1200);
  EXPECT_EQ(client.Camera_Move_Reached(), 1200);
}

// A level file's camera is its players' start: a state line does not move it.
TEST_F(Client_Presentation_Test, A_Saved_Camera_Position_Is_Ignored_For_A_Level_File) {
  for (const bool levelFile : {false, true}) {
    SCOPED_TRACE(levelFile ? "level file" : "saved game");
    world.levelFile = levelFile;
    client.Place_Camera({1.0f, 1.0f, 1.0f}, {0.0f, 0.0f});
    Load(client, "CAMERA_INTERPOLATION_IN_PROGRESS 1 2 3 0.5 -1 2.5 0 GAME_TIME\nCAMERA_POSITION 4 5 6 0 0\n");
    EXPECT_EQ(client.Camera_Position().x, levelFile ? 1.0f : 4.0f);
    EXPECT_EQ(client.Has_Camera_Move(), levelFile);
  }
}

// Effects without a name, or with one not attached here, skip their line
// only.
TEST_F(Client_Presentation_Test, Effect_Lines_Skip_Only_Themselves) {
  Load(client,
       "ATTACHED_LOOPING_SPECIAL_EFFECTS 21 \"<Invalid>\" 1 0 0 0\n"
       "ATTACHED_LOOPING_SPECIAL_EFFECTS 21 \"Not An Effect\" 2 0 0 0 1 1 1\n"
       "TRIBUTES_WINDOW_ENABLED\nGAME_INTERFACE_DISABLE_COUNT 3\nDIPLOMACY_WINDOW_ENABLED\n");
  EXPECT_TRUE(client.Is_Window_Enabled(Client::TRIBUTES_WINDOW));
  EXPECT_TRUE(client.Is_Window_Enabled(Client::DIPLOMACY_WINDOW));
  EXPECT_FALSE(client.Is_Window_Enabled(Client::DIPLOMATIC_REPORT_WINDOW));
  EXPECT_EQ(client.Interface_Disable_Count(), 3);
  EXPECT_EQ(Saved(client),
            "UPDATE_ID 0 \nGAME_INTERFACE_DISABLE_COUNT 3 \nCAMERA_POSITION 0. 0. 0. 0. 0. \n"
            "DIPLOMACY_WINDOW_ENABLED \nTRIBUTES_WINDOW_ENABLED \n");
}

// A player out of the game has the interface switched off for good: the
// state says so before the count and reads back as the same hard disable,
// where an older state's count alone stays a script's lock.
TEST_F(Client_Presentation_Test, A_Hard_Disable_Reads_Back_Hard_And_A_Count_Alone_Stays_A_Scripts_Lock) {
  client.Disable_Game_Interface(true);
  const std::string saved = Saved(client);
  EXPECT_NE(saved.find("GAME_INTERFACE_HARD_DISABLED \nGAME_INTERFACE_DISABLE_COUNT 1 \n"), std::string::npos) << saved;
  struct Case {
    const char *what;
    std::string state;
    bool hard;
  };
  for (const Case &row : {Case{"saved out of the game", saved, true},
                          Case{"a script's lock", "GAME_INTERFACE_DISABLE_COUNT 1\n", false},
                          Case{"the mark after the count",
                               "GAME_INTERFACE_DISABLE_COUNT 1\nGAME_INTERFACE_HARD_DISABLED\n", false}}) {
    SCOPED_TRACE(row.what);
    client.Enable_Game_Interface(true);
    ASSERT_FALSE(client.Is_Game_Interface_Disabled());
    Load(client, row.state);
    EXPECT_EQ(client.Interface_Disable_Count(), 1);
    EXPECT_EQ(client.Is_Game_Interface_Hard_Disabled(), row.hard);
  }
}

}  // namespace

}  // namespace client_presentation_test
