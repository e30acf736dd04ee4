// The game window's mouse: clicks, boxes and double-clicks select through
// the frame's pick, and Shift-clicks ask the server.

#include "tests/interface/Game_Selection_Fixture.h"

namespace game_mouse_test {

namespace {

using Objects = std::vector<Client_Side_Object *>;

class Game_Mouse_Test : public Game_Selection_Test {
 protected:
  // As the system reports one: a click, then the double-click and its
  // release.
  void Double_Click(const int32_t x, const int32_t y) {
    Click(x, y);
    game->OnLButtonDblClk(x, y, 0);
    Frame();
    game->OnLButtonUp(x, y, 0);
    Frame();
  }
  // Presses over the focus at (300, 300), drags to (300 + dx, 300 + dy)
  // over the picks and releases there.
  void Drag(Client_Physical_Object &focus, const std::vector<Renderable *> &inBox, const int32_t dx, const int32_t dy,
            const uint32_t flags = 0) {
    Hover(focus);
    game->OnLButtonDown(300, 300, flags);
    Frame();
    Move_To(300 + dx, 300 + dy);
    this->inBox = inBox;
    Frame();
    game->OnLButtonUp(300 + dx, 300 + dy, flags);
    Frame();
    Frame();
    this->inBox.clear();
  }
};

// A release within 25 pixels of the press in either direction is a click on
// what lay under the cursor; beyond that both ways the box decides.
TEST_F(Game_Mouse_Test, A_Drag_Beyond_25_Pixels_Both_Ways_Selects_The_Box_Any_Other_Selects_The_Focus) {
  struct Case {
    int32_t dx;
    int32_t dy;
    bool box;
  };
  for (const Case &c : {Case{26, 10, false}, Case{10, 26, false}, Case{25, 25, false}, Case{26, 26, true}}) {
    SCOPED_TRACE(std::to_string(c.dx) + " x " + std::to_string(c.dy));
    client->Select_Group(-1);
    Client_Character &first = Make("Peasant", 20.0f, 20.0f);
    Client_Character &second = Make("Peasant", 25.0f, 20.0f);
    Drag(first, {&first, &second}, c.dx, c.dy);
    EXPECT_EQ(Selection(), c.box ? (Objects{&first, &second}) : (Objects{&first}));
    EXPECT_TRUE(first.Is_Selected());
    EXPECT_EQ(second.Is_Selected(), c.box);
  }
}

TEST_F(Game_Mouse_Test, A_Box_Takes_Units_Before_Buildings_And_Buildings_Only_Without_Units) {
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  Client_Building &barracks = Make<Client_Building>("Barracks", 30.0f, 20.0f);
  Client_Building &hut = Make<Client_Building>("Hut", 40.0f, 20.0f);
  Client_Character &enemy = Make("Peasant", 22.0f, 20.0f, 12);
  Drag(peasant, {&barracks, &enemy, &peasant, &hut}, 40, 40);
  EXPECT_EQ(Selection(), Objects{&peasant});

  Drag(barracks, {&barracks, &hut, &enemy}, 40, 40);
  EXPECT_EQ(Selection(), (Objects{&barracks, &hut}));
  EXPECT_FALSE(peasant.Is_Selected());
  EXPECT_FALSE(enemy.Is_Selected());
}

TEST_F(Game_Mouse_Test, Ctrl_Adds_A_Box_And_Toggles_A_Click) {
  Client_Character &first = Make("Peasant", 20.0f, 20.0f);
  Client_Character &second = Make("Peasant", 30.0f, 20.0f);
  Client_Character &third = Make("Peasant", 40.0f, 20.0f);
  Hover(first);
  Click(300, 300);
  ASSERT_EQ(Selection(), Objects{&first});

  input.down.insert(VK_CONTROL);
  Drag(second, {&second}, 40, 40, 8);
  EXPECT_EQ(Selection(), (Objects{&first, &second}));

  Hover(third);
  Click(300, 300, 8);
  EXPECT_EQ(Selection(), (Objects{&first, &second, &third}));
  Hover(first);
  Click(300, 300, 8);
  EXPECT_EQ(Selection(), (Objects{&second, &third}));
  EXPECT_FALSE(first.Is_Selected());
}

// A double-click selects the player's objects of the focus's blueprint
// that show on screen: characters within 30 units of it (ignoring height),
// buildings within 100, any distance with Q held.
TEST_F(Game_Mouse_Test, A_Double_Click_Selects_The_Same_Kind_Nearby_Or_Anywhere_With_Q) {
  struct Case {
    const char *kind;
    float inside;
    float outside;
  };
  for (const Case &c : {Case{"Peasant", 30.0f, 30.5f}, Case{"Hut", 100.0f, 100.5f}}) {
    for (const bool q : {false, true}) {
      SCOPED_TRACE(std::string(c.kind) + (q ? " with Q" : ""));
      objects.clear();
      client->Select_Group(-1);
      input.down.clear();
      if (q) {
        input.down.insert('Q');
      }
      Client_Physical_Object &focus = Make<Client_Physical_Object>(c.kind, 10.0f, 10.0f);
      Client_Physical_Object &near = Make<Client_Physical_Object>(c.kind, 10.0f, 10.0f + c.inside);
      Client_Physical_Object &far = Make<Client_Physical_Object>(c.kind, 10.0f + c.outside, 10.0f);
      Client_Physical_Object &other = Make<Client_Physical_Object>("Archer", 12.0f, 10.0f);
      Client_Physical_Object &enemy = Make<Client_Physical_Object>(c.kind, 11.0f, 10.0f, 12);
      inBox = {&focus, &near, &far, &other, &enemy};
      Hover(focus);
      Double_Click(300, 300);
      EXPECT_EQ(Selection(), q ? (Objects{&focus, &near, &far}) : (Objects{&focus, &near}));
    }
  }
}

TEST_F(Game_Mouse_Test, An_Enemy_Click_Focuses_Without_Selecting_And_Its_Double_Click_Does_Nothing) {
  Client_Character &own = Make("Peasant", 20.0f, 20.0f);
  Client_Character &enemy = Make("Peasant", 30.0f, 20.0f, 12);
  Hover(own);
  Click(300, 300);
  Hover(enemy);
  Click(300, 300);
  EXPECT_TRUE(Selection().empty());
  EXPECT_EQ(game->Focus_Object(), &enemy);
  EXPECT_FALSE(enemy.Is_Selected());

  Hover(own);
  Click(300, 300);
  Hover(enemy);
  Double_Click(300, 300);
  Frame();
  EXPECT_TRUE(Selection().empty());
  EXPECT_FALSE(enemy.Is_Selected());
}

// Shift with a click or double-click on one's own unit asks the server
// for the units doing the same; an enemy's is not asked about.
TEST_F(Game_Mouse_Test, Shift_Click_On_An_Own_Unit_Sends_The_Focus_Request) {
  Client_Character &own = Make("Peasant", 20.0f, 20.0f);
  Client_Character &enemy = Make("Peasant", 30.0f, 20.0f, 12);
  input.down.insert(VK_SHIFT);
  Hover(enemy);
  Click(300, 300);
  Hover(own);
  Double_Click(300, 300);
  const std::vector<Queued_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  for (const Queued_Message &message : sent) {
    EXPECT_EQ(message.target, 10);
    EXPECT_EQ(message.type, 203);
    EXPECT_EQ(message.words, std::vector<int32_t>{own.Network_Id()});
  }
}

// The server's answer names the units; those the client knows become the
// selection, and an answer naming none it knows changes nothing.
TEST_F(Game_Mouse_Test, The_Answer_To_The_Focus_Request_Becomes_The_Selection) {
  Client_Character &asked = Make("Peasant", 20.0f, 20.0f);
  Client_Character &alike = Make("Peasant", 30.0f, 20.0f);
  Client_Character &other = Make("Archer", 40.0f, 20.0f);
  client->Select_Only(&other);
  const auto answer = [&](const std::vector<int32_t> &ids) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Int32(static_cast<int32_t>(ids.size()));
    for (const int32_t id : ids) {
      packet.Write_Int32(id);
    }
    Network_Packet received(packet.Stream().Aligned_Data(), (packet.Stream().Write_Position() + 7) / 8);
    EXPECT_TRUE(players[0]->Handle_Message(Client_Player::MESSAGE_SAME_ORDER_ANSWER, received));
  };
  answer({999});
  EXPECT_EQ(Selection(), Objects{&other});
  answer({asked.Network_Id(), 999, alike.Network_Id()});
  EXPECT_EQ(Selection(), (Objects{&asked, &alike}));
  EXPECT_FALSE(other.Is_Selected());
}

TEST_F(Game_Mouse_Test, A_Focus_That_Goes_Leaves_No_Focus_And_A_Box_In_The_Minimap_Picks_Nothing) {
  Client_Character &own = Make("Peasant", 20.0f, 20.0f);
  Hover(own);
  ASSERT_EQ(game->Focus_Object(), &own);
  objects.clear();
  EXPECT_EQ(game->Focus_Object(), nullptr);

  Client_Character &other = Make("Peasant", 20.0f, 20.0f);
  Hover(other, 900, 650);
  EXPECT_EQ(game->Focus_Object(), nullptr);
}

}  // namespace

}  // namespace game_mouse_test
