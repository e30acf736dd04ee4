/*
 * Checks the symbols drawn over the map: lines and arrows, group symbols, spheres, rings,
 * placement tiles and indicators, together with the manager that owns and shows them and the
 * cyclic map lookup. Counting_Models replaces the game set's model loading and keeps a balance of
 * models and sprites handed out, so a test can tell that everything was given back. Schematic_Test
 * installs these services and a scene before each test, and the symbols enter that scene when they
 * are shown. Whatever a test creates must be gone before TearDown withdraws both.
 */
#include "clientserver/Client_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Services.h"
#include "objects/Cyclic_Map_Lookup.h"
#include "objects/Indicator.h"
#include "objects/Schematic.h"
#include "objects/Schematic_Manager.h"
#include "platform/Registry.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Renderable_decal.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace schematic_test {

namespace {

// Models load for every name but those listed as missing, all as one
// model without a mesh; references and sprite names are counted.
class Counting_Models : public Game_Set_Services {
 public:
  void Begin_Pass(int32_t, const char *, uint32_t) override {}
  void Report_Progress(int32_t, uint32_t, uint32_t) override {}
  void End_Progress() override {}
  Animation_resource *Load_Animation(const std::string &path, const std::string &) override {
    // Compared with the whole path asked for. A failed load returns before the counters, so it
    // adds nothing to loads or live.
    if (missing.count(path) != 0) {
      return nullptr;
    }
    loads.push_back(path);
    ++live;
    // The same address for every name, so tests tell models apart by the paths in loads and not by
    // the pointer.
    return &model;
  }
  void Release_Animation(Animation_resource *) override { --live; }
  Animation_resource *Combine_Animations(Animation_resource *first, Animation_resource *) override { return first; }
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound(Sound_Handle *) override {}
  uint32_t Attachment_Tag_Id(const std::string &) override { return 0; }
  // Sprites are never drawn here: the decal only hands them on.
  Sprite *Load_Sprite(const std::string &path) override {
    sprites.push_back(path);
    ++liveSprites;
    // Only a non-null token for the sprite. It points at no real Sprite and must not be
    // dereferenced.
    return reinterpret_cast<Sprite *>(&model);
  }
  void Free_Sprite(Sprite *) override { --liveSprites; }

  Animation_resource model;
  std::set<std::string> missing;
  std::vector<std::string> loads;
  std::vector<std::string> sprites;
  // Loads minus releases: zero once every model has been given back.
  int live = 0;
  int liveSprites = 0;
};

class Schematic_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Game_Set::Set_Services(&models);
    Client_Landscape::Set_Scene(&scene);
  }
  void TearDown() override {
    Client_Landscape::Set_Scene(nullptr);
    Game_Set::Set_Services(nullptr);
  }
  // A renderable counts as shown when it hangs below some parent.
  bool In_Scene(const Renderable &renderable) const { return renderable.Parent() != nullptr; }

  platform::Registry registry;
  Engine_options options{registry};
  // Built from the options, which in turn need the registry, so these three members must keep
  // their order.
  Scene_manager scene{options, 0};
  Counting_Models models;
};

// Applies the object's world matrix to a point of its model: the first three columns turn and
// scale, the fourth moves. For a line scaled to 26 in z, the model point (0, 0, -1) lands 26 units
// from its start.
Vec3<float> Transformed(const Renderable &renderable, const Vec3<float> &p) {
  const Matrix3x4_template<float> m = renderable.World_Transform(nullptr, Matrix3x4_template<float>::Identity, {});
  return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
          m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
          m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

void Expect_Near(const Vec3<float> &actual, const Vec3<float> &expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Both startAlong and length are distances in world units, as they are passed to along(): a
// startAlong of 8 means 8 units from the first end.
struct Line_Case {
  const char *name;
  Vec3<float> to;
  float startOffset;
  float endExtension;
  // Where the line starts, as a fraction of the way, and its length.
  float startAlong;
  float length;
};

// Lines run from (10, 5, 20) along the diagonal (3, 4, 12) / 13.
TEST_F(Schematic_Test, LinesStartAtTheirOffsetAndReachTheirShortenedEnd) {
  const Vec3<float> from = {10.0f, 5.0f, 20.0f};
  // The point at a given distance from the start. (3, 4, 12) has length 13, so dividing by 13
  // gives a direction of length one.
  const auto along = [&](const float distance) {
    return Vec3<float>{from.x + 3.0f / 13.0f * distance, from.y + 4.0f / 13.0f * distance,
                       from.z + 12.0f / 13.0f * distance};
  };
  // The drawn length is the distance less the start offset plus the end extension: 39 - 8 - 8 =
  // 23, starting at 8. If the result is 1 or less, as with 13 - 8 - 8 = -3, the line becomes a
  // stub of length 2 that starts at the first end and ignores the offset.
  const Line_Case cases[] = {
      {"plain", along(26.0f), 0.0f, 0.0f, 0.0f, 26.0f},
      {"arrow of 40 with 8 and -8", along(39.0f), 8.0f, -8.0f, 8.0f, 23.0f},
      {"arrow of 13 shortened to -3 is a stub", along(13.0f), 8.0f, -8.0f, 0.0f, 2.0f},
      {"a length of 1 is a stub", along(1.0f), 0.0f, 0.0f, 0.0f, 2.0f},
      {"just over 1 is drawn", along(1.5f), 0.0f, 0.0f, 0.0f, 1.5f},
  };
  for (const Line_Case &c : cases) {
    SCOPED_TRACE(c.name);
    Schematic_Line line("Line", from, c.to, c.startOffset, c.endExtension);
    Expect_Near(line.position, along(c.startAlong));
    EXPECT_NEAR(line.Scale().z, c.length, 1e-3f);
    // The width stays the same whatever the length, stubs included.
    EXPECT_FLOAT_EQ(line.Scale().x, Schematic_Line::WIDTH_SCALE);
    // The model's far end, z = -1, lies where the line ends.
    Expect_Near(Transformed(line, {0.0f, 0.0f, -1.0f}), along(c.startAlong + c.length));
  }
}

// Two equal ends give no direction to turn to, so Set_Ends must keep the old ends and length and
// not move the line to the new point.
TEST_F(Schematic_Test, EqualEndsLeaveALineAsItWas) {
  Schematic_Line line("Line", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 30.0f});
  line.Set_Ends({5.0f, 5.0f, 5.0f}, {5.0f, 5.0f, 5.0f});
  EXPECT_EQ(line.To(), (Vec3<float>{0.0f, 0.0f, 30.0f}));
  EXPECT_FLOAT_EQ(line.Scale().z, 30.0f);
}

TEST_F(Schematic_Test, ArrowsAreColouredUnpickableAndNeedTheirModel) {
  std::unique_ptr<Schematic_Line> arrow(
      Schematic_Line::Create_Arrow({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 40.0f}, 0xFF3030AEu, 8.0f, -8.0f));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(models.loads.back(), "Quellvane Game Set\\Schematics\\White_Arrow.MESH3");
  EXPECT_EQ(arrow->tint.argb, 0xFF3030AEu);
  EXPECT_NE(arrow->Flags() & Renderable::OWN_TINT, 0u);
  EXPECT_EQ(arrow->Flags() & Renderable::PICK_TARGET, 0u);
  EXPECT_TRUE(In_Scene(*arrow));
  arrow.reset();
  EXPECT_EQ(models.live, 0) << "the arrow gives its model back";

  // The first arrow has already loaded this same model, so the failure below also shows that a
  // name is looked up again for each arrow.
  models.missing.insert("Quellvane Game Set\\Schematics\\White_Arrow.MESH3");
  EXPECT_EQ(Schematic_Line::Create_Arrow({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 40.0f}, 0, 8.0f, -8.0f), nullptr);
  // A creation that fails must not leave a model reference behind.
  EXPECT_EQ(models.live, 0);
}

TEST_F(Schematic_Test, GroupSymbolsArePickableLargeAndStandForTheirObject) {
  // Declared before the symbols that point at it, so it outlives them.
  Client_Side_Object village(7);
  std::unique_ptr<Schematic> symbol(Create_Village_Schematic({1.0f, 2.0f, 3.0f}, village));
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(models.loads.back(), "Quellvane Game Set\\Schematics\\Village.MESH3");
  EXPECT_EQ(symbol->Represented_Object(), &village);
  EXPECT_EQ(symbol->Scale(), (Vec3<float>{15.0f, 15.0f, 15.0f}));
  EXPECT_NE(symbol->Flags() & Renderable::PICK_TARGET, 0u);
  EXPECT_EQ(symbol->position, (Vec3<float>{1.0f, 2.0f, 3.0f}));

  // The model is missing for one attempt only. The second attempt must succeed, so a failure may
  // not be remembered.
  models.missing.insert("Quellvane Game Set\\Schematics\\Army.MESH3");
  EXPECT_EQ(Create_Army_Schematic({0.0f, 0.0f, 0.0f}, village), nullptr);
  models.missing.clear();
  std::unique_ptr<Schematic> army(Create_Army_Schematic({0.0f, 0.0f, 0.0f}, village));
  EXPECT_NE(army, nullptr) << "a model that failed is tried again";
}

TEST_F(Schematic_Test, SpheresAndRingsAreScaledToTheirSize) {
  const Schematic_Sphere sphere({1.0f, 1.0f, 1.0f}, 4.0f);
  const Schematic_Ring ring({1.0f, 1.0f, 1.0f}, 6.0f);
  EXPECT_EQ(sphere.Scale(), (Vec3<float>{4.0f, 4.0f, 4.0f}));
  EXPECT_EQ(ring.Scale(), (Vec3<float>{6.0f, 6.0f, 6.0f}));
  // The exact list also shows that each constructor loads its model once.
  EXPECT_EQ(models.loads, (std::vector<std::string>{"Quellvane Game Set\\Schematics\\Sphere.MESH3",
                                                    "Quellvane Game Set\\Schematics\\Ring.MESH3"}));
}

TEST_F(Schematic_Test, ANameWithoutAModelKeepsTheModelShown) {
  Schematic shown("Flag", {0.0f, 0.0f, 0.0f});
  models.missing.insert("Nothing");
  shown.Set_Model_By_Name("Nothing");
  EXPECT_EQ(shown.Model(), &models.model);
  // Still one reference: the failed change neither released the old model nor took a second one.
  EXPECT_EQ(models.live, 1);
}

// A landscape of 30 by 20 tiles with an edge of 4: the play area is 22 by
// 12 tiles.
TEST_F(Schematic_Test, TileSquaresAreMadeOnlyInsideThePlayAreaInTheirColour) {
  // 31 by 21 grid points make 30 by 20 tiles. An edge of 4 on both sides leaves 30 - 8 = 22 by 20
  // - 8 = 12, so valid tiles run from 0 to 21 in x and from 0 to 11 in z, counted from the corner
  // of the play area.
  Landscape::Build_Input input;
  input.gridWidth = 31;
  input.gridHeight = 21;
  input.edge = 4;
  input.heights.assign(31 * 21, 0.0f);
  Landscape ground;
  ASSERT_TRUE(ground.Build(input));
  ASSERT_EQ(ground.Width(), 30u);
  Landscape::Set_Current(&ground);
  struct Tile_Case {
    int32_t x;
    int32_t z;
    uint32_t colour;
    const char *texture;
  };
  // The first two cases are opposite corners of the play area, and the next four change only the
  // colour on one tile. The last four lie one step beyond each side and must give no decal.
  const Tile_Case cases[] = {
      {0, 0, 0x00FF0000u, "Red_Tile.tga"},   {21, 11, 0xFF00FF00u, "Green_Tile.tga"},
      {3, 4, 0x000000FFu, "Blue_Tile.tga"},  {3, 4, 0x00FFFF00u, "Yellow_Tile.tga"},
      {3, 4, 0x00FFFFFFu, "White_Tile.tga"}, {3, 4, 0x00969696u, "Black_Tile.tga"},
      {-1, 0, 0x00FF0000u, nullptr},         {22, 0, 0x00FF0000u, nullptr},
      {0, -1, 0x00FF0000u, nullptr},         {0, 12, 0x00FF0000u, nullptr},
  };
  for (const Tile_Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
    // Cleared for each case, so the comparison below shows that a tile loads exactly one texture.
    models.sprites.clear();
    std::unique_ptr<Renderable_decal> tile(Create_Placement_Tile_Decal(c.x, c.z, c.colour));
    if (c.texture == nullptr) {
      EXPECT_EQ(tile, nullptr);
      continue;
    }
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(models.sprites, (std::vector<std::string>{std::string("Quellvane Game Set\\Schematics\\") + c.texture}));
    // A decal is placed by its centre, half a tile in from the corner: tile 21 lies at 21 * 5 +
    // 2.5 = 107.5.
    EXPECT_FLOAT_EQ(tile->x, static_cast<float>(c.x) * 5.0f + 2.5f);
    EXPECT_FLOAT_EQ(tile->z, static_cast<float>(c.z) * 5.0f + 2.5f);
    EXPECT_FLOAT_EQ(tile->width, 5.0f);
  }
  EXPECT_EQ(models.liveSprites, 0) << "each square gives its texture back";
  // The landscape is local to this test, so the global pointer must be cleared before it goes out
  // of scope.
  Landscape::Set_Current(nullptr);
}

TEST_F(Schematic_Test, TheManagerShowsOrHidesWhatItTakesAndDeletesItOnClear) {
  Schematic_Manager manager;
  Client_Side_Object army(9);
  // Allocated with new because the manager takes ownership; Clear deletes it, and it must not be
  // used after that.
  auto *const symbol = new Schematic("Symbol", {0.0f, 0.0f, 0.0f});
  symbol->Set_Represented_Object(&army);
  manager.Set_Shown(false);
  manager.Add(symbol);
  EXPECT_FALSE(In_Scene(*symbol)) << "a hidden manager takes it out of the scene";
  // Adding the same symbol again must not list it twice, or Clear would delete it twice.
  manager.Add(symbol);
  EXPECT_EQ(manager.Size(), 1u);
  EXPECT_EQ(manager.Find(&army), symbol);
  Client_Side_Object other(10);
  EXPECT_EQ(manager.Find(&other), nullptr);
  manager.Set_Shown(true);
  auto *const ring = new Schematic_Ring({0.0f, 0.0f, 0.0f}, 2.0f);
  // Hidden beforehand to show that the manager's own setting wins: a shown manager puts the ring
  // into the scene whatever its state was.
  ring->Hide();
  manager.Add(ring);
  EXPECT_TRUE(In_Scene(*ring));
  // Remove passes ownership back to the caller. Of the two live models, Clear then releases the
  // symbol's, and the ring's stays until the delete below.
  manager.Remove(ring);
  manager.Clear();
  EXPECT_EQ(manager.Size(), 0u);
  EXPECT_EQ(models.live, 1) << "what was removed is the caller's";
  delete ring;
  EXPECT_EQ(models.live, 0);
}

TEST_F(Schematic_Test, AMarkersIndicatorStandsUnselectedWhereTheMarkerIs) {
  Animation_resource model;
  // The second number is the heading, as the last check shows.
  const float orientation[2] = {0.0f, 1.5f};
  Indicator shown(nullptr, &model, {4.0f, 1.0f, 6.0f}, orientation);
  EXPECT_EQ(shown.Indicator_Id(), -1);
  EXPECT_EQ(shown.Stack_Slot(), 0);
  EXPECT_EQ(shown.Model(), &model);
  EXPECT_NE(shown.Flags() & Renderable::LIT, 0u);
  EXPECT_TRUE(In_Scene(shown));
  EXPECT_EQ(shown.position, (Vec3<float>{4.0f, 1.0f, 6.0f}));
  EXPECT_FLOAT_EQ(shown.heading, 1.5f);
}

// The step starts from a value, not from a key, and wraps at both ends: before 10 comes 30, and
// after 30 comes 10. A value that is not in the map, such as 99, gives the first value as its
// previous and the last as its next. An empty map gives 0 both ways.
TEST(Cyclic_Map_Lookup, StepsRoundTheValuesInKeyOrder) {
  const std::map<int, int> values = {{1, 10}, {2, 20}, {3, 30}};
  const std::map<int, int> none;
  struct Step {
    int from;
    int previous;
    int next;
  };
  for (const Step &step : {Step{10, 30, 20}, Step{20, 10, 30}, Step{30, 20, 10}, Step{99, 10, 30}}) {
    SCOPED_TRACE(step.from);
    EXPECT_EQ(Previous_Value_Cyclic(values, step.from), step.previous);
    EXPECT_EQ(Next_Value_Cyclic(values, step.from), step.next);
  }
  EXPECT_EQ(Previous_Value_Cyclic(none, 10), 0);
  EXPECT_EQ(Next_Value_Cyclic(none, 10), 0);
}

}  // namespace

}  // namespace schematic_test
