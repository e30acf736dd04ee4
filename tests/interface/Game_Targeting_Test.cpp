// Commands aimed by the player and the messages that carry them to the
// player's server object.

#include "gameset/Order_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Schematic.h"
#include "orders/Order_Parameters.h"
#include "tests/interface/Game_Selection_Fixture.h"
#include "core/CStringTable.h"
#include "terrain/Landscape.h"
#include "terrain/Visibility_grid.h"

#include <cmath>

namespace game_targeting_test {

namespace {

// Fields of an order command (message 3), each a word of Queued_Message.
enum Order_Command_Word {
  MODE = 0,
  ATTACK_SUBSTITUTION,
  APPEND_TO_ROUTE,
  REPEAT,
  RIGHT_CLICK,
  ORDER,
  OBJECT,
  ITEM_BEARER,
  DESTINATION_X,
  DESTINATION_Z,
  FACE_X,
  FACE_Z,
  COMMAND,
  UNIT_COUNT,
  FIRST_UNIT,
};

class Game_Targeting_Test : public Game_Selection_Test {
 protected:
  static const Command_Blueprint *Command(const char *name) { return Command_Blueprint::Registry.Find_By_Name(name); }
  void Select(const std::vector<Client_Physical_Object *> &members) {
    client->Select_Group(-1);
    for (Client_Physical_Object *const member : members) {
      client->Current_Selection().Add_Member(member);
    }
  }
  // The one message sent since the last look.
  Queued_Message Only_Sent() {
    std::vector<Queued_Message> sent = Sent();
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? Queued_Message{0, 0, {}} : sent.front();
  }
  // A right press at the ground point, dragged to another and released.
  void Right_Drag(const Vec3<float> &from, const Vec3<float> &to) {
    game->ground = from;
    Move_To(500, 400);
    Frame();
    game->OnRButtonDown(500, 400, 0);
    Frame();
    game->ground = to;
    Move_To(510, 400);
    game->OnRButtonUp(510, 400, 0);
    Frame();
  }
};

TEST_F(Game_Targeting_Test, The_Modifier_Keys_Give_The_Assignment_Mode_Shift_Winning_Over_Ctrl) {
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  Select({&peasant});
  game->Set_Drag_Anchor({40.0f, 0.0f, 40.0f});
  struct Case {
    std::set<uint32_t> keys;
    int32_t mode;
  };
  for (const Case &c : {Case{{}, 0}, Case{{VK_SHIFT}, 1}, Case{{VK_CONTROL}, 3}, Case{{VK_SHIFT, VK_CONTROL}, 1}}) {
    SCOPED_TRACE(c.mode);
    input.down = c.keys;
    game->Select_Command(Well_Known_Blueprints::Move_Command);
    const Queued_Message sent = Only_Sent();
    EXPECT_EQ(sent.target, 10);
    ASSERT_EQ(sent.type, 3);
    EXPECT_EQ(sent.words[MODE], c.mode);
    EXPECT_EQ(sent.words[COMMAND], Well_Known_Blueprints::Move_Command->Get_Id());
    EXPECT_EQ(sent.words[ORDER], Well_Known_Blueprints::Move_Command->Get_Order()->Get_Id());
    EXPECT_EQ(std::vector<int32_t>(sent.words.begin() + UNIT_COUNT, sent.words.end()),
              (std::vector<int32_t>{1, peasant.Network_Id()}));
  }
}

// While a script has the interface disabled the mouse neither selects nor
// orders; once it is enabled again the same click and right click do.
TEST_F(Game_Targeting_Test, A_Disabled_Interface_Takes_No_Click_And_Gives_No_Order) {
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  for (const bool disabled : {true, false}) {
    SCOPED_TRACE(disabled);
    client->Select_Group(-1);
    if (disabled) {
      client->Disable_Game_Interface(false);
    } else {
      client->Enable_Game_Interface(true);
    }
    Hover(peasant);
    Click(300, 300);
    EXPECT_EQ(peasant.Is_Selected(), !disabled);
    game->Add_Cursor_Command(Well_Known_Blueprints::Move_Command);
    underCursor.clear();
    Right_Drag({40.0f, 0.0f, 40.0f}, {40.0f, 0.0f, 40.0f});
    EXPECT_EQ(Sent().size(), disabled ? 0u : 1u);
  }
}

// The ground under the cursor at the press is where the units go; a drag of
// 2.5 units or more gives the point they face.
TEST_F(Game_Targeting_Test, A_Right_Drag_Under_2_5_Units_Faces_Nowhere_And_A_Longer_One_Faces_The_Cursor) {
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  Hover(peasant);
  Click(300, 300);
  game->Add_Cursor_Command(Well_Known_Blueprints::Move_Command);
  struct Case {
    float drag;
    float faceX;
    float faceZ;
  };
  for (const Case &c : {Case{2.4f, 0.0f, 0.0f}, Case{2.5f, 42.5f, 40.0f}}) {
    SCOPED_TRACE(c.drag);
    underCursor.clear();
    Right_Drag({40.0f, 0.0f, 40.0f}, {40.0f + c.drag, 0.0f, 40.0f});
    EXPECT_FALSE(game->Is_Direction_Drag());
    const Queued_Message sent = Only_Sent();
    ASSERT_EQ(sent.type, 3);
    EXPECT_EQ(sent.Float(DESTINATION_X), 40.0f);
    EXPECT_EQ(sent.Float(DESTINATION_Z), 40.0f);
    EXPECT_EQ(sent.Float(FACE_X), c.drag < 2.5f ? 0.0f : 40.0f + c.drag);
    EXPECT_EQ(sent.Float(FACE_Z), c.drag < 2.5f ? 0.0f : 40.0f);
    EXPECT_EQ(sent.words[OBJECT], -1);
  }
}

TEST_F(Game_Targeting_Test, With_R_Held_Each_Unit_Asks_To_Add_The_Point_To_Its_Route_And_No_Command_Is_Sent) {
  Client_Character &first = Make("Peasant", 20.0f, 20.0f);
  Client_Character &second = Make("Peasant", 25.0f, 20.0f);
  Select({&first, &second});
  input.down = {'R'};
  game->Set_Drag_Anchor({60.0f, 0.0f, 30.0f});
  game->Select_Command(Well_Known_Blueprints::Move_Command);
  const std::vector<Queued_Message> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].target, (i == 0 ? first : second).Network_Id());
    EXPECT_EQ(sent[i].type, 176);
    // The point, then where the unit stands as its route's end.
    ASSERT_EQ(sent[i].words[1], 2);
    EXPECT_EQ(sent[i].Float(2), 60.0f);
    EXPECT_EQ(sent[i].Float(3), 30.0f);
  }
  EXPECT_EQ(game->Last_Command(), nullptr);
}

// Spawning always queues; Shift queues ten of the character at once.
TEST_F(Game_Targeting_Test, A_Spawn_Queues_Last_And_Shift_Makes_It_Ten) {
  Client_Building &barracks = Make<Client_Building>("Barracks", 50.0f, 50.0f);
  Select({&barracks});
  const Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
  struct Case {
    std::set<uint32_t> keys;
    int32_t repeat;
  };
  for (const Case &c : {Case{{}, 1}, Case{{VK_SHIFT}, 10}, Case{{VK_CONTROL}, 1}}) {
    SCOPED_TRACE(c.repeat);
    input.down = c.keys;
    // A building is not offered the command it was given last.
    client->Select_Group(-1);
    Select({&barracks});
    game->Reset_Selection(nullptr);
    game->Select_Command(Command("Spawn Peasant"));
    const Queued_Message sent = Only_Sent();
    ASSERT_EQ(sent.type, 3);
    EXPECT_EQ(sent.words[MODE], 1);
    EXPECT_EQ(sent.words[REPEAT], c.repeat);
    EXPECT_EQ(sent.words[ITEM_BEARER], peasant->Get_Id());
  }
}

// A right click in the world gives buildings the order their new units
// take; the same command from the panel goes to the buildings themselves.
TEST_F(Game_Targeting_Test, A_Right_Click_Gives_Buildings_The_Order_For_Spawned_Units_And_A_Button_Gives_It_To_Them) {
  Client_Building &barracks = Make<Client_Building>("Barracks", 50.0f, 50.0f);
  Client_Building &other = Make<Client_Building>("Barracks", 60.0f, 50.0f);
  Select({&barracks, &other});
  game->Add_Cursor_Command(Command("Rally"));
  game->ground = {30.0f, 0.0f, 35.0f};
  Move_To(500, 400);
  Frame();
  ASSERT_EQ(game->Hovered_Command(), Command("Rally"));
  game->OnRButtonDown(500, 400, 0);
  Frame();
  Queued_Message sent = Only_Sent();
  ASSERT_EQ(sent.type, 60);
  EXPECT_EQ(sent.target, 10);
  EXPECT_EQ(std::vector<int32_t>(sent.words.begin(), sent.words.begin() + 3),
            (std::vector<int32_t>{2, barracks.Network_Id(), other.Network_Id()}));
  EXPECT_EQ(sent.words[3], Command("Rally")->Get_Order()->Get_Id());

  game->Clear_Cursor_Commands();
  Frame();
  game->Select_Command(Command("Rally"));
  sent = Only_Sent();
  EXPECT_EQ(sent.type, 3);
}

TEST_F(Game_Targeting_Test, Repair_Of_A_Finished_Building_With_A_Wood_Cost_Needs_Wood) {
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  Client_Building &hut = Make<Client_Building>("Hut", 30.0f, 20.0f);
  Select({&peasant});
  game->Set_Focus_Object(&hut);
  const int16_t wood = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_WOOD);
  ASSERT_GE(wood, 0);
  EXPECT_FALSE(game->Can_Apply_Command(Command("Repair")));
  players[0]->Set_Item_And_Send(wood, 1.0f);
  EXPECT_TRUE(game->Can_Apply_Command(Command("Repair")));
}

// Units whose blueprint lacks the attack given still join it with their
// default attack command; units with neither stay out. The message names
// the command given.
TEST_F(Game_Targeting_Test, An_Attack_Takes_Units_That_Offer_It_Or_Name_It_As_Their_Default_Attack) {
  Client_Character &spearman = Make("Spearman", 20.0f, 20.0f);
  Client_Character &archer = Make("Archer", 22.0f, 20.0f);
  Client_Character &peasant = Make("Peasant", 24.0f, 20.0f);
  Client_Character &enemy = Make("Peasant", 40.0f, 20.0f, 12);
  Select({&spearman, &peasant, &archer});
  game->Set_Focus_Object(&enemy);
  game->Select_Command(Command("Attack"));
  const Queued_Message sent = Only_Sent();
  ASSERT_EQ(sent.type, 3);
  EXPECT_EQ(sent.words[ATTACK_SUBSTITUTION], 1);
  EXPECT_EQ(sent.words[OBJECT], enemy.Network_Id());
  EXPECT_EQ(std::vector<int32_t>(sent.words.begin() + UNIT_COUNT, sent.words.end()),
            (std::vector<int32_t>{2, spearman.Network_Id(), archer.Network_Id()}));
  EXPECT_EQ(game->Last_Command(), Command("Attack"));
}

// A command armed by its button takes the next left click in the world as
// its aim, as a right click would, and that click selects nothing; where
// the selection cannot take it, the click only disarms it.
TEST_F(Game_Targeting_Test, An_Armed_Command_Takes_A_Left_Click_As_Its_Aim_And_Keeps_The_Selection) {
  Client_Character &lancer = Make("Lancer", 20.0f, 20.0f);
  Client_Character &peasant = Make("Peasant", 22.0f, 20.0f);
  Client_Character &enemy = Make("Peasant", 40.0f, 20.0f, 12);
  for (Client_Character *const chosen : {&lancer, &peasant}) {
    const bool takes = chosen == &lancer;
    SCOPED_TRACE(takes);
    Select({chosen});
    game->Set_Pending_Command(Command("Lunge"));
    Hover(enemy);
    Click(300, 300);
    EXPECT_EQ(game->Pending_Command(), nullptr);
    EXPECT_EQ(Selection(), std::vector<Client_Side_Object *>{chosen});
    const std::vector<Queued_Message> sent = Sent();
    ASSERT_EQ(sent.size(), takes ? 1u : 0u);
    if (takes) {
      EXPECT_EQ(sent.front().type, 3);
      EXPECT_EQ(sent.front().words[OBJECT], enemy.Network_Id());
      EXPECT_EQ(sent.front().words[COMMAND], Command("Lunge")->Get_Id());
    }
  }
}

// A reset ends what a half-given command left: the object pointed at and
// the command last given go with it.
TEST_F(Game_Targeting_Test, A_Targeting_Reset_Forgets_The_Focus_And_The_Last_Command) {
  Client_Character &spearman = Make("Spearman", 20.0f, 20.0f);
  Client_Character &enemy = Make("Peasant", 40.0f, 20.0f, 12);
  Select({&spearman});
  game->Set_Focus_Object(&enemy);
  game->Select_Command(Command("Attack"));
  ASSERT_EQ(game->Last_Command(), Command("Attack"));
  ASSERT_EQ(game->Focus_Object(), &enemy);
  game->Reset_Targeting();
  EXPECT_EQ(game->Last_Command(), nullptr);
  EXPECT_EQ(game->Focus_Object(), nullptr);
}

// Bodies the fog may hide take the command a right click gives only where
// the player sees their ground; over unseen ground the units walk there
// instead. Seeing another tile, even the units' own, changes nothing.
TEST_F(Game_Targeting_Test, Over_A_Body_The_Fog_May_Hide_The_Command_Follows_Whether_Its_Tile_Is_Seen_Now) {
  Landscape ground;
  Landscape::Build_Input flat;
  flat.gridWidth = 41;
  flat.gridHeight = 41;
  flat.heights.assign(41u * 41u, 0.0f);
  ASSERT_TRUE(ground.Build(flat));
  ASSERT_TRUE(ground.Fog_Of_War_Enabled());
  Landscape::Set_Current(&ground);
  struct Restore {
    ~Restore() { Landscape::Set_Current(nullptr); }
  } restore;

  Client_Character &spearman = Make("Spearman", 20.0f, 20.0f);
  Client_Character &enemy = Make("Peasant", 42.0f, 20.0f, 12);
  ASSERT_NE(enemy.Flags() & Renderable::FOG_HIDDEN, 0u);
  Select({&spearman});
  game->Add_Cursor_Command(Command("Thrust"));
  game->Add_Cursor_Command(Well_Known_Blueprints::Move_Command);
  // Tiles are 5 units: the spearman stands on tile (4, 4), the enemy on
  // (8, 4). The sight grid's cell of tile (x, z) is (x + 1, z + 1).
  ground.Visibility()->Add_Viewer(5, 5, 1);
  ASSERT_TRUE(ground.Explored(4, 4));
  ASSERT_FALSE(ground.Explored(8, 4));
  Hover(enemy);
  EXPECT_EQ(game->Hovered_Command(), Well_Known_Blueprints::Move_Command);

  ground.Visibility()->Add_Viewer(9, 5, 0);
  ASSERT_TRUE(ground.Explored(8, 4));
  Hover(enemy, 310, 300);
  EXPECT_EQ(game->Hovered_Command(), Command("Thrust"));
}

// The game window names the stock under the cursor on the top panel, and
// over an object the command a right click would give.
TEST_F(Game_Targeting_Test, The_Window_Tooltip_Names_The_Stock_Or_The_Command_Under_The_Cursor) {
  const auto tooltip_at = [this](const int32_t x, const int32_t y) {
    Move_To(x, y);
    Test_Renderer().cursorX = static_cast<float>(x);
    Test_Renderer().cursorY = static_cast<float>(y);
    CPwApplication::Instance().OnIdle();
    const std::wstring *const text = game->GetTooltipText();
    return text == nullptr ? std::wstring(L"none") : *text;
  };
  // Food's stretch starts right of 743 pixels of 1024.
  EXPECT_EQ(tooltip_at(744, 24), Global_String_Table().Lookup(L"RESOURCE_FOOD"));
  EXPECT_EQ(tooltip_at(743, 24), L"none");
  EXPECT_EQ(tooltip_at(930, 24), Global_String_Table().Lookup(L"RESOURCE_GOLD"));

  Client_Character &spearman = Make("Spearman", 20.0f, 20.0f);
  Client_Character &enemy = Make("Peasant", 40.0f, 20.0f, 12);
  Select({&spearman});
  game->Set_Pending_Command(Command("Thrust"));
  game->Set_Focus_Object(&enemy);
  EXPECT_EQ(tooltip_at(400, 400), Global_String_Table().Lookup(L"TOOLTIP_THRUST"));
}

}  // namespace

// The flag stands where the units go; the line toward where they will face
// shows from 2.5 units of drag on and reaches 5 units at most.
TEST_F(Game_Targeting_Test, A_Direction_Drag_Shows_The_Waypoint_Flag_And_A_Line_Of_At_Most_5_Units_Until_Released) {
  Client_Landscape::Set_Scene(game->Scene());
  game->Load_Cursors();
  const Schematic *const flag = game->Waypoint_Flag();
  const Schematic_Line *const line = game->Direction_Line();
  ASSERT_NE(flag, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(flag->Parent(), nullptr) << "made hidden";
  EXPECT_EQ(line->Parent(), nullptr) << "made hidden";
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  Hover(peasant);
  Click(300, 300);
  game->Add_Cursor_Command(Well_Known_Blueprints::Move_Command);
  underCursor.clear();
  game->ground = {40.0f, 0.0f, 40.0f};
  Move_To(500, 400);
  Frame();
  game->OnRButtonDown(500, 400, 0);
  Frame();
  ASSERT_TRUE(game->Is_Direction_Drag());
  EXPECT_NE(flag->Parent(), nullptr);
  EXPECT_EQ(flag->position, (Vec3<float>{40.0f, 0.0f, 40.0f}));
  EXPECT_EQ(flag->meshVariant, static_cast<uint32_t>(players[0]->Colour_Index()));
  struct Case {
    float x;
    bool shown;
    Vec3<float> end;
  };
  const float along = 5.0f / std::sqrt(10.0f * 10.0f + 0.5f * 0.5f);
  const Case cases[] = {
      {42.4f, false, {}},
      {42.5f, true, {42.5f, 0.5f, 40.0f}},
      {50.0f, true, {40.0f + 10.0f * along, 0.5f * along, 40.0f}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x);
    game->ground = {c.x, 0.0f, 40.0f};
    game->Update_Direction_Line();
    ASSERT_EQ(line->Parent() != nullptr, c.shown);
    if (c.shown) {
      EXPECT_EQ(line->From(), (Vec3<float>{40.0f, 0.0f, 40.0f}));
      EXPECT_NEAR(line->To().x, c.end.x, 1e-4f);
      EXPECT_NEAR(line->To().y, c.end.y, 1e-4f);
      EXPECT_EQ(line->To().z, c.end.z);
    }
  }
  game->OnRButtonUp(510, 400, 0);
  Frame();
  EXPECT_FALSE(game->Is_Direction_Drag());
  EXPECT_EQ(flag->Parent(), nullptr);
  EXPECT_EQ(line->Parent(), nullptr);
  Client_Landscape::Set_Scene(nullptr);
}

TEST_F(Game_Targeting_Test, Moving_Shows_The_Patrol_Cursor_With_R_And_No_Waypoint_Cursor_Without_A_Route_To_Add_To) {
  game->Load_Cursors();
  Client_Character &peasant = Make("Peasant", 20.0f, 20.0f);
  Hover(peasant);
  Click(300, 300);
  game->Add_Cursor_Command(Well_Known_Blueprints::Move_Command);
  underCursor.clear();
  Move_To(500, 400);
  struct Case {
    std::set<uint32_t> keys;
    bool own;
  };
  for (const Case &c : {Case{{}, false}, Case{{'R'}, true}, Case{{VK_SHIFT}, false}}) {
    SCOPED_TRACE(c.own);
    input.down = c.keys;
    Test_Renderer().cursorSet = nullptr;
    Frame();
    // Every cursor the window loads is the fake renderer's one sprite.
    EXPECT_EQ(Test_Renderer().cursorSet == &Test_Renderer().sprite, c.own);
  }
}

TEST_F(Game_Targeting_Test, A_Rally_Point_Shows_Its_Flag_Or_Buoy_And_A_Line_Of_At_Most_5_Units_Toward_Where_Units_Face) {
  Client_Landscape::Set_Scene(game->Scene());
  game->Load_Cursors();
  const Schematic *const flag = game->Rally_Flag();
  const Schematic *const buoy = game->Buoy();
  const Schematic_Line *const line = game->Rally_Line();
  ASSERT_NE(flag, nullptr);
  ASSERT_NE(buoy, nullptr);
  ASSERT_NE(line, nullptr);
  Order_Parameters record;
  game->Show_Rally_Markers(record);
  EXPECT_EQ(flag->Parent(), nullptr) << "no rally point";
  EXPECT_EQ(line->Parent(), nullptr);

  record.destination = {30.0f, 30.0f};
  record.positionToFace = {30.0f, 30.0f};
  game->Show_Rally_Markers(record);
  ASSERT_NE(flag->Parent(), nullptr);
  EXPECT_EQ(flag->position.x, 30.0f);
  EXPECT_EQ(flag->position.z, 30.0f);
  EXPECT_EQ(flag->meshVariant, static_cast<uint32_t>(players[0]->Colour_Index()));
  EXPECT_EQ(buoy->Parent(), nullptr);
  EXPECT_EQ(line->Parent(), nullptr) << "facing the rally point itself";

  const struct {
    float faceX;
    float endX;
  } cases[] = {{33.0f, 33.0f}, {40.0f, 35.0f}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.faceX);
    record.positionToFace = {c.faceX, 30.0f};
    game->Show_Rally_Markers(record);
    ASSERT_NE(line->Parent(), nullptr);
    EXPECT_EQ(line->From(), flag->position);
    EXPECT_NEAR(line->To().x, c.endX, 1e-4f);
    EXPECT_EQ(line->To().z, 30.0f);
  }

  game->Hide_Rally_Markers(true);
  EXPECT_NE(flag->Parent(), nullptr) << "kept";
  game->Hide_Rally_Markers();
  EXPECT_EQ(flag->Parent(), nullptr);
  EXPECT_EQ(line->Parent(), nullptr);

  game->Set_Rally_Mode(true);
  game->Show_Rally_Markers(record);
  EXPECT_NE(buoy->Parent(), nullptr) << "units that appear on water";
  EXPECT_EQ(flag->Parent(), nullptr);
  game->Hide_Rally_Markers();
  EXPECT_EQ(buoy->Parent(), nullptr);
  Client_Landscape::Set_Scene(nullptr);
}

}  // namespace game_targeting_test
