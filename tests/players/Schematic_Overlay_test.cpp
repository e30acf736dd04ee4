/*
 * Checks the symbols and arrows drawn above armies, formations, towns and players, by where they
 * stand and how many objects the scene holds. The tests fill a registry of schematics, directly or
 * through Show_Schematic and Refresh_Schematics, and read it back by object id, by its top group
 * or by its counts. A group puts one symbol of its own into the enclosing group and registers an
 * arrow to each member under that member's id. The fixture supplies the scene, a small game set
 * and three players.
 */
#include "objects/Client_Character.h"
#include "objects/Schematic.h"
#include "objects/Schematic_Registry.h"
#include "platform/Registry.h"
#include "players/Client_Army.h"
#include "players/Client_Formation.h"
#include "players/Client_Town.h"
#include "players/Schematic_Overlay.h"
#include "tests/players/Client_Body_Fixture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"

#include <cmath>

namespace schematic_overlay_test {

namespace {

// A raw literal, so the backslash that ends a folder name stays as written and does not escape the
// quote after it.
constexpr const char *GROUPS = R"(VERSION 3.1
NAME "Groups"
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "War"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "War"
PLAYER "Human"
END_PLAYER
CHARACTER "Spearman" "Spearman\"
END_CHARACTER
BUILDING "Farm" "Farm\"
	BUILDING_TYPE RURAL_CENTER
END_BUILDING
ARMY "Warband"
END_ARMY
FORMATION "Line"
END_FORMATION
TOWN "New Town"
END_TOWN
)";

// A renderable that counts how many of its kind are alive.
class Counted : public Renderable {
 public:
  explicit Counted(int &alive, const Vec3<float> &at = {0.0f, 0.0f, 0.0f}) : alive(alive) {
    ++alive;
    position = at;
  }
  ~Counted() override { --alive; }

 private:
  int &alive;
};

class Schematic_Overlay_Test : public Client_Body_Test {
 protected:
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Groups.gsf", GROUPS);
    for (const char *file : {"Spearman/Default.Anim3", "Farm/Default.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Groups.gsf")) << Game_Set::Get_Load_Error();
    Install_Client_Object_Kinds();
    client = std::make_unique<Recording_Client>(world);
    Player_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human");
    // The ids run on from 10 without a gap, because Member takes 10 away from a controller id to
    // index players: 12 is players[2].
    for (const int32_t id : {10, 11, 12}) {
      players.push_back(std::make_unique<Client_Player>(id, human));
    }
    Client_Landscape::Set_Scene(&scene);
  }
  // Registered schematics can sit in the scene, so the test's registry and the players' own are
  // emptied while the scene is still set. The landscape lets go of the scene last.
  void TearDown() override {
    registry.reset();
    for (const std::unique_ptr<Client_Player> &player : players) {
      player->Schematics().Delete_All_Schematics();
    }
    Client_Body_Test::TearDown();
    Client_Landscape::Set_Scene(nullptr);
  }

  // A replica of the kind that the test does not own: its group will.
  template <typename Kind_Class>
  Kind_Class &Member(const std::string &kind, const int32_t id, const Vec3<float> &at, const int32_t controller = 10) {
    // The replica comes back as its general type. The cast to a reference throws when the named
    // kind is no Kind_Class, and the controller must be 10, 11 or 12 to stay inside players.
    Client_Side_Object *const made =
        Game_Set::Get_Current()->Create_Client_Manifestation(Kind(kind)->Get_Id(), static_cast<uint32_t>(id));
    made->Set_Controller(players[static_cast<size_t>(controller - 10)].get());
    auto &typed = dynamic_cast<Kind_Class &>(*made);
    typed.set_position(at, 0);
    return typed;
  }
  size_t In_Scene() { return scene.Root().Children().size(); }

  platform::Registry settings;
  Engine_options options{settings};
  Scene_manager scene{options, 0};
  std::unique_ptr<Schematic_Registry> registry = std::make_unique<Schematic_Registry>();
};

// Where an arrow from a symbol at `from` to `to` starts: 8 units along.
Vec3<float> Arrow_Start(const Vec3<float> &from, const Vec3<float> &to) {
  // The two points must differ, since the step is divided by their distance. From {20, 66, 10} to
  // {20, 36, 10} the length is 30, so the arrow starts at {20, 58, 10}.
  const Vec3<float> d = {to.x - from.x, to.y - from.y, to.z - from.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return {from.x + 8.0f * d.x / length, from.y + 8.0f * d.y / length, from.z + 8.0f * d.z / length};
}

void Expect_Near(const Vec3<float> &actual, const Vec3<float> &expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The registry owns what it is given: the second registration deletes the first schematic, and
// resetting the registry deletes the one that is left.
TEST_F(Schematic_Overlay_Test, ASecondSchematicForAnObjectReplacesAndDeletesTheFirst) {
  int alive = 0;
  Client_Side_Object &spot = Make<Client_Side_Object>("Spearman", 40);
  registry->Set_Object_Schematic(spot, new Counted(alive));
  auto *const second = new Counted(alive);
  registry->Set_Object_Schematic(spot, second);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(registry->Find_Schematic(40), second);
  EXPECT_EQ(registry->Find_Schematic(41), nullptr) << "no client object has the id";
  EXPECT_EQ(registry->Object_Schematic_Count(), 1u);
  registry.reset();
  EXPECT_EQ(alive, 0);
}

// The first symbol is registered while no group is pushed, so it is kept but there is nothing to
// centre. The next one for the same object replaces it, which leaves two alive of the three made.
TEST_F(Schematic_Overlay_Test, GroupsGatherTheirSymbolsAndCentreThemAtLeastAtGroundLevel) {
  int alive = 0;
  Client_Side_Object &a = Make<Client_Side_Object>("Spearman", 40);
  Client_Side_Object &b = Make<Client_Side_Object>("Spearman", 41);
  registry->Set_Group_Schematic(a, new Counted(alive, {0.0f, -5.0f, 0.0f}));
  EXPECT_TRUE(registry->Top_Group().empty()) << "no group is being drawn";
  Vec3<float> centre;
  // Starts at 1, so the 0 expected later must have been written by Group_Centre.
  float height = 1.0f;
  EXPECT_FALSE(registry->Group_Centre(centre, height));

  registry->Push_Group();
  registry->Set_Group_Schematic(a, new Counted(alive, {2.0f, -5.0f, 4.0f}));
  registry->Set_Group_Schematic(b, new Counted(alive, {6.0f, -3.0f, 8.0f}));
  ASSERT_EQ(registry->Top_Group().size(), 2u);
  ASSERT_TRUE(registry->Group_Centre(centre, height));
  // Midway between {2, -5, 4} and {6, -3, 8}. The centre itself may lie below ground; only the
  // separate height is raised, from the highest symbol's -3 to 0.
  EXPECT_EQ(centre, (Vec3<float>{4.0f, -4.0f, 6.0f}));
  EXPECT_FLOAT_EQ(height, 0.0f);
  registry->Drop_Group();
  EXPECT_EQ(registry->Group_Schematic_Count(), 2u) << "dropping a group keeps its symbols";
  EXPECT_EQ(alive, 2);
}

// An object can have an object schematic and a group schematic at once. Hiding takes them out of
// the scene but keeps them registered, so showing again brings in both the ring and the sphere
// that was added while hidden.
TEST_F(Schematic_Overlay_Test, RegisteredSchematicsFollowTheShownFlag) {
  Client_Side_Object &spot = Make<Client_Side_Object>("Spearman", 40);
  const size_t before = In_Scene();
  registry->Set_Object_Schematic(spot, new Schematic_Ring({0.0f, 0.0f, 0.0f}, 2.0f));
  EXPECT_EQ(In_Scene(), before + 1);
  registry->Set_Shown(false);
  EXPECT_EQ(In_Scene(), before);
  registry->Set_Group_Schematic(spot, new Schematic_Sphere({0.0f, 0.0f, 0.0f}, 2.0f));
  EXPECT_EQ(In_Scene(), before) << "registered while hidden";
  registry->Set_Shown(true);
  EXPECT_EQ(In_Scene(), before + 2);
  registry->Delete_All_Schematics();
  EXPECT_EQ(In_Scene(), before);
  EXPECT_EQ(registry->Group_Schematic_Count() + registry->Object_Schematic_Count(), 0u);
}

// A formation of two spearmen and a third spearman under an army. A body
// is aimed at one unit above where it stands, its model's middle.
TEST_F(Schematic_Overlay_Test, AnArmyStandsAboveItsFormationWithArrowsToWhatItGathers) {
  auto army = std::unique_ptr<Client_Army>(&Member<Client_Army>("Warband", 50, {0.0f, 0.0f, 0.0f}));
  Client_Formation &line = Member<Client_Formation>("Line", 51, {0.0f, 0.0f, 0.0f});
  Client_Character &left = Member<Client_Character>("Spearman", 60, {10.0f, 1.0f, 0.0f});
  Client_Character &right = Member<Client_Character>("Spearman", 61, {30.0f, 5.0f, 20.0f});
  Client_Character &scout = Member<Client_Character>("Spearman", 62, {-40.0f, 0.0f, 0.0f});
  ASSERT_TRUE(line.Add_Member(&left));
  ASSERT_TRUE(line.Add_Member(&right));
  ASSERT_TRUE(army->Add_Member(&line));
  ASSERT_TRUE(army->Add_Member(&scout));

  registry->Push_Group();
  army->Show_Schematic(*registry);
  ASSERT_EQ(registry->Top_Group().size(), 1u) << "only the army joins the enclosing group";
  // Midway between the spearmen, (10 + 30) / 2 = 20 in x and (0 + 20) / 2 = 10 in z, and 30 above
  // the higher aim point, 5 + 1 = 6. The army's symbol is 30 higher again, and the scout at x =
  // -40 does not pull it sideways.
  const Vec3<float> lineSymbol = {20.0f, 36.0f, 10.0f};
  const Vec3<float> armySymbol = {20.0f, 66.0f, 10.0f};
  Expect_Near(registry->Top_Group()[0].renderable->position, armySymbol);
  EXPECT_EQ(registry->Top_Group()[0].object, army.get());
  registry->Drop_Group();

  struct Arrow_Case {
    int32_t id;
    Vec3<float> from;
    Vec3<float> to;
  };
  // An arrow is found under the id of what it points to, so 51 gives the army's arrow to the
  // formation, not one of the formation's own arrows.
  for (const Arrow_Case &c :
       {Arrow_Case{60, lineSymbol, {10.0f, 2.0f, 0.0f}}, Arrow_Case{61, lineSymbol, {30.0f, 6.0f, 20.0f}},
        Arrow_Case{51, armySymbol, lineSymbol}, Arrow_Case{62, armySymbol, {-40.0f, 1.0f, 0.0f}}}) {
    SCOPED_TRACE(c.id);
    auto *const arrow = dynamic_cast<Schematic_Line *>(registry->Find_Schematic(c.id));
    ASSERT_NE(arrow, nullptr);
    Expect_Near(arrow->From(), c.from);
    Expect_Near(arrow->To(), c.to);
    Expect_Near(arrow->position, Arrow_Start(c.from, c.to));
  }
  auto *const toScout = dynamic_cast<Schematic_Line *>(registry->Find_Schematic(62));
  EXPECT_EQ(toScout->tint.argb, Controller_Colour(scout));
}

TEST_F(Schematic_Overlay_Test, ATownStandsAboveItsHighestMemberOrItself) {
  auto town = std::unique_ptr<Client_Town>(&Member<Client_Town>("New Town", 50, {5.0f, 4.0f, 5.0f}));
  town->Show_Schematic(*registry);
  ASSERT_EQ(registry->Group_Schematic_Count(), 1u);
  EXPECT_EQ(registry->Object_Schematic_Count(), 0u);

  Client_Character &settler = Member<Client_Character>("Spearman", 60, {20.0f, 8.0f, 5.0f});
  ASSERT_TRUE(town->Add_Member(&settler));
  registry->Push_Group();
  town->Show_Schematic(*registry);
  ASSERT_EQ(registry->Top_Group().size(), 1u);
  // The town keeps its own x and z although the settler stands at x = 20. Only the height follows
  // the member: 8 + 1 for its aim point, plus 30, is 39.
  Expect_Near(registry->Top_Group()[0].renderable->position, {5.0f, 39.0f, 5.0f});
  EXPECT_EQ(registry->Group_Schematic_Count(), 1u) << "the town's new symbol replaced its old one";
  EXPECT_NE(registry->Find_Schematic(60), nullptr);
  registry->Drop_Group();
}

TEST_F(Schematic_Overlay_Test, APlayersOverlayIsRebuiltEachFrameOnlyWhileTheDeveloperViewShowsIt) {
  Client_Player &player = *players[0];
  Client_Character &walker = Make<Client_Character>("Spearman", 60);
  walker.set_position({40.0f, 0.0f, 60.0f}, 0);
  ASSERT_TRUE(player.Add_Member(&walker));
  // Counted after the walker is made, so the later difference of 2 is the overlay alone: the
  // player's symbol and the arrow to the walker.
  const size_t before = In_Scene();
  player.Set_Show_Schematic(true);
  player.Refresh_Schematics();
  EXPECT_EQ(In_Scene(), before) << "the developer view is closed";

  Client_Player::Set_Developer_View(true);
  player.Refresh_Schematics();
  ASSERT_EQ(player.Schematics().Group_Schematic_Count(), 1u);
  EXPECT_NE(player.Schematics().Find_Schematic(60), nullptr);
  EXPECT_EQ(In_Scene(), before + 2);
  // A refresh that added without clearing would give before + 4 here.
  player.Refresh_Schematics();
  EXPECT_EQ(In_Scene(), before + 2) << "the last frame's overlay went";

  player.Set_Show_Schematic(false);
  player.Refresh_Schematics();
  EXPECT_EQ(In_Scene(), before);
  // The developer view is a static switch shared by all players, so it is turned off again for the
  // tests that follow.
  Client_Player::Set_Developer_View(false);
  player.Release_Member(&walker);
}

}  // namespace

}  // namespace schematic_overlay_test
