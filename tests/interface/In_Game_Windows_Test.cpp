// The economic statistics window and the in-game chat window: what they
// send the server and what they show.

#include "interface/CEconomicStatsWnd.h"
#include "interface/CInGameChatWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/CPwRadioButton.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace in_game_windows_test {

namespace {

// The id of the local player's object, which the statistics messages name as their target.
constexpr int32_t PLAYER_ID = 11;
constexpr uint32_t VK_RETURN = 13;

// Gives the client the same player whatever id it asks for, so the message that chooses a player
// needs no real id in it.
class Player_World : public Recording_Client_World {
 public:
  Client_Side_Object *Choose_Local_Player(int32_t) override { return player.get(); }
  std::unique_ptr<Client_Side_Object> player;
};

class Recording_Host : public Client_Host_Link {
 public:
  // Copies the bytes, so that Sent() can decode the frames after the call that sent them has
  // returned.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

// Each message of a frame of one message: its target and its bytes (the
// statistics bit as a byte of its own).
class Byte_Log : public Frame_Message_Handler {
 public:
  // The first byte is the type and decides how the rest is read. A statistics message carries a
  // single bit after it, which would be lost if only whole bytes were read. For other types the
  // loop takes whole bytes to the end of the packet and leaves a rest of fewer than 8 bits, so a
  // frame must hold just one message.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    std::vector<uint8_t> bytes(1);
    packet.Read_Bytes(bytes.data(), 1);
    if (bytes[0] == CEconomicStatsWnd::MESSAGE_STATISTICS_WANTED) {
      bytes.push_back(packet.Read_Bit() ? 1 : 0);
    } else {
      while (packet.Stream().Unread_Bit_Count() >= 8) {
        uint8_t byte = 0;
        packet.Read_Bytes(&byte, 1);
        bytes.push_back(byte);
      }
    }
    messages.push_back({target, bytes});
  }
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> messages;
};

// Joins a real Client to a recorded host and a world with one player. The client is built on
// world, so world must be declared before it.
class In_Game_Windows_Test : public ::testing::Test {
 protected:
  In_Game_Windows_Test() {
    // Made once the client exists, which registers it.
    world.player = std::make_unique<Client_Side_Object>(PLAYER_ID);
    client.Set_Host(&host);
    Network_Packet choose(8);
    const uint8_t type = MESSAGE_CHOOSE_PLAYER;
    choose.Write_Bytes(&type, 1);
    // The player is chosen through the client's normal message handling, so the windows find a
    // local player as they would in a game.
    EXPECT_TRUE(client.Handle_Server_Message(choose));
    // Throws away whatever the setup made the client send, so a test sees its own messages only.
    Sent();
  }

  // Makes the client send what it has queued and decodes the recorded frames. The frames are then
  // cleared, so each call returns only what is new since the one before.
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> Sent() {
    client.Send();
    Byte_Log log;
    for (const std::vector<uint8_t> &frame : host.frames) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
    }
    host.frames.clear();
    return log.messages;
  }

  // World is declared first and would be destroyed last, leaving the player alive after the
  // client. Resetting it here ends it while the client still exists.
  ~In_Game_Windows_Test() override { world.player.reset(); }

  Player_World world;
  Recording_Host host;
  Client client{world};
};

using Message = std::pair<int32_t, std::vector<uint8_t>>;

TEST_F(In_Game_Windows_Test, ShowingAndHidingTheStatisticsTwiceSendsE0FourTimesAlternating) {
  CEconomicStatsWnd *const window = new CEconomicStatsWnd;
  Test_Application().AddChild(window);
  std::vector<Message> sent;
  for (int i = 0; i < 4; ++i) {
    // Even rounds show the window and odd ones hide it, which gives the bits 1, 0, 1, 0. Sending
    // after each step keeps the four messages apart.
    window->Show(i % 2 == 0);
    const std::vector<Message> one = Sent();
    sent.insert(sent.end(), one.begin(), one.end());
  }
  EXPECT_EQ(sent, (std::vector<Message>{{PLAYER_ID, {0xE0, 1}},
                                        {PLAYER_ID, {0xE0, 0}},
                                        {PLAYER_ID, {0xE0, 1}},
                                        {PLAYER_ID, {0xE0, 0}}}));
  // The button at index 4 sends 0xD1, the message that Row_Message gives for row 5.
  window->Button(4)->OnLButtonUp(0, 0, 0);
  EXPECT_EQ(Sent(), (std::vector<Message>{{PLAYER_ID, {0xD1}}}));
  window->Destroy();
}

TEST(CEconomicStatsWnd, BarsUseWholeCountsForOneCountRowsAndHalvesForTwoCountRows) {
  struct Case {
    float count;
    float one;
    float two;
  };
  const Case cases[] = {
      {3.7f, 0.06f, 0.074f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},  {24.0f, 0.48f, 0.48f},
      {25.0f, 0.5f, 0.5f},   {26.0f, 0.52f, 0.5f}, {49.9f, 0.98f, 0.5f}, {50.0f, 1.0f, 0.5f},
      {51.0f, 1.0f, 0.5f},
  };
  // A one-count row drops the fraction, divides by 50 and stops at 1: 49.9 becomes 49 / 50 = 0.98.
  // A two-count row keeps the fraction and stops at 0.5, so that two counts fit in one bar: 3.7 /
  // 50 = 0.074, while 26 / 50 = 0.52 is cut to 0.5. Negative counts give 0 in both.
  for (const Case &c : cases) {
    EXPECT_FLOAT_EQ(CEconomicStatsWnd::One_Count_Fraction(c.count), c.one) << c.count;
    EXPECT_FLOAT_EQ(CEconomicStatsWnd::Two_Count_Fraction(c.count), c.two) << c.count;
  }
  // Rows count from 1 to 5; the numbers just outside, 0 and 6, have no message and give 0.
  EXPECT_EQ(CEconomicStatsWnd::Row_Message(0), 0);
  EXPECT_EQ(CEconomicStatsWnd::Row_Message(1), 0xCD);
  EXPECT_EQ(CEconomicStatsWnd::Row_Message(5), 0xD1);
  EXPECT_EQ(CEconomicStatsWnd::Row_Message(6), 0);
}

class Chat_Test : public In_Game_Windows_Test {
 protected:
  Chat_Test() {
    chat = new CInGameChatWnd(OWN_ID);
    Test_Application().AddChild(chat);
  }
  // Runs before the base destructor, so the window goes while the client and its player are still
  // there.
  ~Chat_Test() override { chat->Destroy(); }

  static constexpr int32_t OWN_ID = 0;
  CInGameChatWnd *chat = nullptr;
};

TEST_F(Chat_Test, OnlyTheOtherPlayersGetButtonsEachBelowTheLastAndFreedSlotsAreNotReused) {
  chat->Add_Player(OWN_ID, L"Me", 0);
  chat->Add_Player(5, L"Ada", 1);
  chat->Add_Player(6, L"Bo", 2);
  chat->Add_Player(7, L"Cy", 3);
  // Four players were added, but one's own entry makes no button.
  EXPECT_EQ(chat->Button_Count(), 3);
  const auto top = [this](const size_t slot) {
    return static_cast<int32_t>(chat->Recipient_Button(slot)->GetEdgeValues().top);
  };
  // Each slot lies 37 pixels below the last: 10, 47, 84, 121.
  EXPECT_EQ(top(0), 10);
  EXPECT_EQ(top(1), 47);
  EXPECT_EQ(top(2), 84);
  EXPECT_TRUE(chat->Recipient_Button(0)->IsChecked());

  chat->Remove_Player(6);
  EXPECT_EQ(chat->Recipient_Button(1), nullptr);
  // The new player takes slot 3 at 121 although slot 1 is empty, so the other buttons keep their
  // places. New buttons start ticked, which is why 8 is among the recipients without a click.
  chat->Add_Player(8, L"Di", 4);
  EXPECT_EQ(chat->Recipient_Button(1), nullptr);
  EXPECT_EQ(top(3), 121);
  EXPECT_EQ(chat->Ticked_Recipients(), (std::vector<int32_t>{5, 7, 8}));
}

TEST_F(Chat_Test, EightButtonsAtMostEverMadeAndPlayersPastThemAreIgnored) {
  for (int32_t id = 1; id <= 8; ++id) {
    chat->Add_Player(id, L"P" + std::to_wstring(id), 0);
  }
  EXPECT_EQ(chat->Button_Count(), 8);
  // The limit counts buttons ever made, not those still in use, so a player leaving makes no room
  // for the next.
  chat->Remove_Player(8);
  chat->Add_Player(9, L"Late", 1);
  EXPECT_EQ(chat->Button_Count(), 8);
  // The ignored player has no record: his lines are dropped.
  chat->Receive(9, L"hello");
  chat->Receive(7, L"hello");
  EXPECT_EQ(chat->Message_List()->GetRowCount(), 1);
}

// The received list keeps its last lines: a peer talking without end
// would grow it for the whole game.
TEST_F(Chat_Test, TheReceivedListKeepsItsNewestLinesUpToItsBound) {
  chat->Add_Player(5, L"Ada", 1);
  for (int32_t line = 0; line < CInGameChatWnd::MAX_CHAT_LINES; ++line) {
    chat->Receive(5, L"line " + std::to_wstring(line));
  }
  CPwListBox &list = *chat->Message_List();
  ASSERT_EQ(list.GetRowCount(), CInGameChatWnd::MAX_CHAT_LINES);
  EXPECT_EQ(*list.GetItemText(0, 1), L"line 0");
  chat->Receive(5, L"one more");
  ASSERT_EQ(list.GetRowCount(), CInGameChatWnd::MAX_CHAT_LINES);
  EXPECT_EQ(*list.GetItemText(0, 1), L"line 1");
  EXPECT_EQ(*list.GetItemText(CInGameChatWnd::MAX_CHAT_LINES - 1, 1), L"one more");
}

TEST_F(Chat_Test, EnterSendsTheLineToTheTickedPlayersShowsItAsOnesOwnAndEmptiesTheLine) {
  chat->Add_Player(OWN_ID, L"Me", 0);
  chat->Add_Player(5, L"Ada", 1);
  chat->Add_Player(6, L"Bo", 2);
  chat->Add_Player(7, L"Cy", 3);
  // Slot 1 belongs to player 6, so only 5 and 7 remain as recipients.
  chat->Recipient_Button(1)->SetChecked(false);
  chat->Text_Line()->SetText(L"Hi");
  chat->Text_Line()->OnKeyDown(VK_RETURN, 1);

  Network_Packet expected(64);
  // The expected bytes come from the window's own writer, so the comparison proves the text,
  // sender and recipients. The checks on size and count below pin the layout itself.
  CInGameChatWnd::Write_Chat(expected, L"Hi", OWN_ID, {5, 7});
  const std::vector<uint8_t> bytes(expected.Stream().Aligned_Data(),
                                   expected.Stream().Aligned_Data() + expected.Stream().Byte_Length());
  EXPECT_EQ(Sent(), (std::vector<Message>{{0, bytes}}));
  // Type, "Hi" and its end, the sender, a count of 2 and the two ids.
  EXPECT_EQ(bytes.size(), 1u + 6 + 4 + 4 + 8);
  // The count follows the type (1 byte), the text with its end (6) and the sender (4), so its
  // lowest byte is at 1 + 6 + 4 = 11.
  EXPECT_EQ(bytes[11], 2);
  EXPECT_TRUE(chat->Text_Line()->GetText().empty());
  // No answer from the host was delivered, so the window itself put the line in the list.
  ASSERT_EQ(chat->Message_List()->GetRowCount(), 1);
  EXPECT_EQ(*chat->Message_List()->GetItemText(0, 0), L"Me");
  EXPECT_EQ(*chat->Message_List()->GetItemText(0, 1), L"Hi");
}

}  // namespace

}  // namespace in_game_windows_test
