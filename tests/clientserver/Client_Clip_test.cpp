// The client's side of a briefing clip: the viewer opens once, the clocks
// are locked for it, the player's end of it is told to the server, and the
// server's answer gives the game back; and the client's own messages that
// show news: the speed, a ping's answer, the game entered.

#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Clip_Presenter.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace client_clip_test {

namespace {

class Fake_Presenter : public Clip_Presenter {
 public:
  bool Open(const int32_t clipId) override {
    if (clipId != KNOWN_CLIP) {
      return false;
    }
    ++opened;
    open = true;
    return true;
  }
  bool Update() override { return !ended; }
  void Close() override {
    ++closed;
    open = false;
  }
  bool Is_Open() const override { return open; }
  uint32_t Clip_Time() override { return 1234; }

  static constexpr int32_t KNOWN_CLIP = 7;
  bool open = false;
  bool ended = false;
  int32_t opened = 0;
  int32_t closed = 0;
};

class Line_World : public Recording_Client_World {
 public:
  void Show_Message_Line(const std::wstring &text) override { lines.push_back(text); }
  void Game_Entered() override { ++entered; }
  std::vector<std::wstring> lines;
  int32_t entered = 0;
};

class Recording_Host : public Client_Host_Link {
 public:
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

struct Sent {
  int32_t target;
  uint8_t type;
  int32_t word;
  bool operator==(const Sent &) const = default;
};

// Each message's target, type and word (0 for the types without one).
class Sent_Log : public Frame_Message_Handler {
 public:
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Sent message{target, 0, 0};
    packet.Read_Bytes(&message.type, 1);
    // The messages of a frame lie end to end: only the clip's end carries
    // a word.
    if (message.type == Client::MESSAGE_CLIP_FINISHED) {
      message.word = packet.Read_Int32();
    }
    messages.push_back(message);
  }
  std::vector<Sent> messages;
};

class Client_Clip_Test : public ::testing::Test {
 protected:
  Client_Clip_Test() {
    client.Set_Clip_Presenter(&presenter);
    client.Set_Active_Player(11);
    client.Set_Running(true);
  }
  ~Client_Clip_Test() override { Time_Manager::Client_Clock().Reset(); }

  std::vector<Sent> Sent_Messages() {
    Recording_Host host;
    client.Set_Host(&host);
    client.Send();
    client.Set_Host(nullptr);
    Sent_Log log;
    for (const std::vector<uint8_t> &frame : host.frames) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
    }
    return log.messages;
  }

  bool Play(const uint8_t type, const float value = 0.0f, const bool withValue = false) {
    Network_Packet packet(16);
    packet.Write_Bytes(&type, 1);
    if (withValue) {
      packet.Write_Float(value);
    }
    return client.Handle_Server_Message(packet);
  }

  Line_World world;
  Client client{world};
  Fake_Presenter presenter;
};

TEST_F(Client_Clip_Test, Opening_Locks_The_Clocks_Once_And_A_Second_Clip_Is_Ignored) {
  client.Open_Clip_Viewer(Fake_Presenter::KNOWN_CLIP);
  client.Open_Clip_Viewer(Fake_Presenter::KNOWN_CLIP);
  EXPECT_EQ(presenter.opened, 1);
  EXPECT_TRUE(client.Is_Clip_Playing());
  EXPECT_TRUE(client.Is_Game_Interface_Disabled());
  EXPECT_EQ(client.Interface_Disable_Count(), 1);
  EXPECT_EQ(client.Current_Time(), 1234u);
  EXPECT_EQ(Sent_Messages(), (std::vector<Sent>{{0, MESSAGE_LOCK_CLOCK, 0}}));
}

TEST_F(Client_Clip_Test, A_Clip_The_Game_Set_Lacks_Opens_Nothing_And_Locks_Nothing) {
  client.Open_Clip_Viewer(Fake_Presenter::KNOWN_CLIP + 1);
  EXPECT_FALSE(client.Is_Clip_Playing());
  EXPECT_FALSE(client.Is_Game_Interface_Disabled());
  EXPECT_TRUE(Sent_Messages().empty());
}

TEST_F(Client_Clip_Test, The_End_Of_The_Clip_Unlocks_And_Tells_The_Players_Server_Object_Once) {
  client.Open_Clip_Viewer(Fake_Presenter::KNOWN_CLIP);
  Sent_Messages();
  client.Update();
  EXPECT_TRUE(Sent_Messages().empty());

  presenter.ended = true;
  client.Update();
  client.Update();
  EXPECT_EQ(Sent_Messages(),
            (std::vector<Sent>{{0, MESSAGE_UNLOCK_CLOCK, 0}, {11, Client::MESSAGE_CLIP_FINISHED, 7}}));
  EXPECT_FALSE(client.Is_Clip_Playing());
  // The viewer stays until the server has run the clip's closing actions.
  EXPECT_TRUE(presenter.open);
  EXPECT_TRUE(client.Is_Game_Interface_Disabled());

  EXPECT_TRUE(Play(MESSAGE_CLIP_ENDED));
  EXPECT_EQ(presenter.closed, 1);
  EXPECT_FALSE(client.Is_Game_Interface_Disabled());
  // A late second answer finds no viewer and leaves the interface alone.
  client.Disable_Game_Interface(false);
  EXPECT_TRUE(Play(MESSAGE_CLIP_ENDED));
  EXPECT_EQ(presenter.closed, 1);
  EXPECT_TRUE(client.Is_Game_Interface_Disabled());
}

TEST_F(Client_Clip_Test, Speed_And_Ping_Messages_Add_Their_Lines) {
  CStringTable &strings = Global_String_Table();
  const std::wstring fast = strings.Lookup(L"GAME_SPEED_FAST");
  const std::wstring slow = strings.Lookup(L"GAME_SPEED_SLOW");
  const std::wstring normal = strings.Lookup(L"GAME_SPEED_NORMAL");
  EXPECT_TRUE(Play(MESSAGE_SPEED, 2.0f, true));
  EXPECT_TRUE(Play(MESSAGE_SPEED, 0.5f, true));
  EXPECT_TRUE(Play(MESSAGE_SPEED, 1.0f, true));
  // A speed the game does not offer changes the clock and says nothing.
  EXPECT_TRUE(Play(MESSAGE_SPEED, 1.5f, true));
  EXPECT_TRUE(Play(MESSAGE_PING));
  EXPECT_EQ(world.lines, (std::vector<std::wstring>{fast, slow, normal, L"Ping"}));
}

// The entering screen goes at the game's start on one machine; a network
// game's client keeps it.
TEST_F(Client_Clip_Test, Only_A_Game_Without_Network_Takes_The_Entering_Screen_Away) {
  EXPECT_TRUE(Play(MESSAGE_GAME_ENTERED));
  EXPECT_EQ(world.entered, 1);
  Recording_Host host;
  client.Set_Host(&host);
  EXPECT_TRUE(Play(MESSAGE_GAME_ENTERED));
  client.Set_Host(nullptr);
  EXPECT_EQ(world.entered, 1);
}

}  // namespace

}  // namespace client_clip_test
