#include "tools/qvgen/Model_Builder.h"
#include "clientserver/Player_Colour_Table.h"
#include "tools/qvgen/Model_Recipe.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Animation_file_writer.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Mesh_file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace model_recipe_test {

namespace {

const char *const RECIPE =
    "# a unit\n"
    "MESH Units/Unit/Default.Mesh3\n"
    "PART box 0 0.5 0 1 1 1 3   # body\n"
    "PART sphere 0 1.25 0 0.5 0.5 0.5 7\n"
    "POINT AT_Hand 0.5 1 0\n"
    "ANIMATE Attack attack 1000\n";

TEST(Model_Recipe, Lines_It_Cannot_Take_Are_Refused_With_Their_Number) {
  const char *const bad[] = {
      "PART box 0 0 0 1 1 1 3\n",                             // before any MESH
      "MESH a\nPART prism 0 0 0 1 1 1 3\n",                   // unknown shape
      "MESH a\nPART box 0 0 0 1 1 1 16\n",                    // colour beyond the palette
      "MESH a\nPART box 0 0 0 1 1 1 players\n",               // no colour of that name
      "MESH a\nPART box 0 0 0 1 1 1 3\nPOINT ATHand 0 0 0\n",  // no underscore
      "MESH a\nPART box 0 0 0 1 1 1 3\nANIMATE Idle idle 0\n",
      "MESH a\n",                                             // no part
      "MESH a\nPART box 0 0 0 1 1 1 3\nPOINT AT_Hand 0 0 0 CARRY\n",          // nothing carried
      "MESH a\nPART box 0 0 0 1 1 1 3\nPOINT AT_Hand 0 0 0 HIDDEN 0.5\n",     // a stretch without end
      "MESH a\nPART box 0 0 0 1 1 1 3\nPOINT AT_Hand 0 0 0 HIDDEN 0.5 0.5\n", // an empty stretch
      "MESH a\nPART box 0 0 0 1 1 1 3\nPOINT AT_Hand 0 0 0 HIDDEN 0 1.01\n",  // beyond one run
      "MESH a\nPART box 0 0 0 1 1 1 3\nPOINT AT_Hand 0 0 0 HIDDEN -0.1 1\n",  // before the start
      "MESH a\nPART box 0 0 0 1 1 1 3\nPOINT AT_Hand 0 0 0 b\n",              // a stray word
  };
  for (const char *text : bad) {
    std::vector<Model_Recipe> recipes;
    std::string error;
    EXPECT_FALSE(Parse_Model_Recipes(text, recipes, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

// What the game reads back is what the recipe asked for, with a distant
// level of the first part alone and the attack point on only mid-swing.
TEST(Model_Recipe, A_Recipe_Builds_A_Mesh_And_Animations_The_Readers_Take_Back_Byte_For_Byte) {
  std::vector<Model_Recipe> recipes;
  std::string error;
  ASSERT_TRUE(Parse_Model_Recipes(RECIPE, recipes, error)) << error;
  ASSERT_EQ(recipes.size(), 1u);
  EXPECT_EQ(recipes[0].meshPath, "Units/Unit/Default.Mesh3");
  Mesh mesh;
  Model_Builder::Build_Mesh(recipes[0], mesh);
  Mesh_cache meshes;
  Animation_cache cache(meshes, true);
  const std::vector<uint8_t> bytes = Mesh_file_writer::Write(mesh);
  Mesh read;
  ASSERT_TRUE(read.Read(bytes, cache, "", 1)) << read.Get_Error();
  ASSERT_EQ(read.levels.size(), 2u);
  EXPECT_EQ(read.levels[1].pointCount, 8u);
  EXPECT_EQ(read.levels[1].groups[0].faces.size(), 12u);
  EXPECT_EQ(read.box.size.y, 1.5f);
  Mesh rebuilt;
  Model_Builder::Build_Mesh(recipes[0], rebuilt);
  EXPECT_EQ(Mesh_file_writer::Write(rebuilt), bytes) << "the same recipe gives the same bytes";

  Animation attack;
  Model_Builder::Build_Animation(recipes[0], recipes[0].animations[0], mesh, "Default.Mesh3", attack);
  Animation back;
  ASSERT_TRUE(back.Read(Animation_file_writer::Write(attack, mesh), "Attack.Anim3", read, false));
  EXPECT_EQ(back.length, 1000u);
  EXPECT_EQ(back.attachments.Key_At(0, 0, false).active, 0u);
  EXPECT_EQ(back.attachments.Key_At(0, 500, false).active, 1u);
  std::vector<Animation_switch> on;
  std::vector<Animation_switch> off;
  EXPECT_EQ(back.Collect_Switches(read, cache.Tag_Id("AT_"), on, off), 2u);
  EXPECT_EQ(on[0].time, 250u);
  EXPECT_EQ(off[0].time, 750u);
  read.Release_Resources(cache);
}

// A part in the player's colour: the mesh has a texture coordinate set for
// each player colour index, the same for the palette's colours, and the
// part's coordinate falls, in set k, in the palette cell of player colour k.
// A mesh without such a part keeps one set.
TEST(Model_Recipe, A_Part_In_The_Players_Colour_Takes_Each_Player_Colour_By_The_Coordinate_Set) {
  std::vector<Model_Recipe> recipes;
  std::string error;
  ASSERT_TRUE(Parse_Model_Recipes("MESH a\nPART box 0 0.5 0 1 1 1 3\nPART box 0 1 0 1.1 0.2 1.1 player\n"
                                  "MESH b\nPART box 0 0.5 0 1 1 1 3\n",
                                  recipes, error))
      << error;
  ASSERT_EQ(recipes.size(), 2u);
  EXPECT_EQ(recipes[0].parts[1].colour, Model_Recipe::PLAYER_COLOUR);
  Mesh banded;
  Model_Builder::Build_Mesh(recipes[0], banded);
  Mesh_cache meshes;
  Animation_cache cache(meshes, true);
  Mesh read;
  ASSERT_TRUE(read.Read(Mesh_file_writer::Write(banded), cache, "", 1)) << read.Get_Error();
  ASSERT_EQ(read.textureCoordinateSets.size(), static_cast<size_t>(PLAYER_COLOUR_COUNT));
  const uint16_t body = read.vertexLists[0].textureCoordinates.front();
  const uint16_t band = read.vertexLists[0].textureCoordinates.back();
  for (int32_t index = 0; index < PLAYER_COLOUR_COUNT; ++index) {
    SCOPED_TRACE(index);
    const std::vector<Vec2<float>> &set = read.textureCoordinateSets[static_cast<size_t>(index)];
    ASSERT_EQ(set.size(), 17u);
    EXPECT_TRUE(std::equal(set.begin(), set.begin() + 16, read.textureCoordinateSets[0].begin()));
    const auto pixel = [&set](const uint16_t coordinate) {
      return Model_Builder::Palette_Pixel(static_cast<uint32_t>(set[coordinate].x * Model_Builder::PALETTE_WIDTH),
                                          static_cast<uint32_t>(set[coordinate].y * Model_Builder::PALETTE_HEIGHT));
    };
    EXPECT_EQ(pixel(body), Model_Builder::PALETTE[3]);
    EXPECT_EQ(pixel(band), Player_Colour_Table[index]);
  }
  read.Release_Resources(cache);
  Mesh plain;
  Model_Builder::Build_Mesh(recipes[1], plain);
  EXPECT_EQ(plain.textureCoordinateSets.size(), 1u);
}

// From afar a model shows whose it is: its distant level runs from the first
// part through the last one in the player's colour (a roof), leaving off
// the details after it (a door); a model with nothing after that has no
// distant level, and one without the player's colour keeps its first part.
TEST(Model_Recipe, The_Distant_Level_Keeps_The_Parts_In_The_Players_Colour) {
  const struct {
    const char *recipe;
    size_t levels;
    uint16_t distantPoints;
  } cases[] = {
      {"MESH m\nPART box 0 2 0 8 4 6 7\nPART cone 0 5 0 9 2 7 player\nPART box 0 1 3 1 2 0.1 0\n", 2, 8 + 10},
      {"MESH m\nPART box 0 2 0 8 4 6 7\nPART cone 0 5 0 9 2 7 player\n", 1, 0},
      {"MESH m\nPART box 0 2 0 8 4 6 7\nPART cone 0 5 0 9 2 7 0\n", 2, 8},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.recipe);
    std::vector<Model_Recipe> recipes;
    std::string error;
    ASSERT_TRUE(Parse_Model_Recipes(each.recipe, recipes, error)) << error;
    Mesh mesh;
    Model_Builder::Build_Mesh(recipes[0], mesh);
    ASSERT_EQ(mesh.levels.size(), each.levels);
    if (each.levels == 2) {
      EXPECT_EQ(mesh.levels[1].pointCount, each.distantPoints);
    }
  }
}

// A point hidden for a stretch of every animation, carrying another model:
// the widest stretch is one whole run, the carried path keeps its blanks and
// reaches the file with backslashes, however the tag reads.
TEST(Model_Recipe, A_Point_Carries_A_Model_And_Hides_For_Its_Stretch) {
  const char *const text =
      "MESH Units/Unit/Default.Mesh3\n"
      "PART box 0 0.5 0 1 1 1 3\n"
      "POINT CA_CARRY 0 1 0 HIDDEN 0.25 0.75 CARRY Scene Demo/Marker/Default.Mesh3  # a marker\n"
      "POINT GN_Always 0 1 0 HIDDEN 0 1\n"
      "ANIMATE Sway move 1000\n";
  std::vector<Model_Recipe> recipes;
  std::string error;
  ASSERT_TRUE(Parse_Model_Recipes(text, recipes, error)) << error;
  ASSERT_EQ(recipes[0].points.size(), 2u);
  EXPECT_EQ(recipes[0].points[0].carried, "Scene Demo/Marker/Default.Mesh3");
  EXPECT_EQ(recipes[0].points[1].carried, "");
  Mesh mesh;
  Model_Builder::Build_Mesh(recipes[0], mesh);
  EXPECT_EQ(mesh.attachmentPoints[0]->modelPath, "Scene Demo\\Marker\\Default.Mesh3");
  EXPECT_EQ(mesh.attachmentPoints[1]->modelPath, "");

  Animation sway;
  Model_Builder::Build_Animation(recipes[0], recipes[0].animations[0], mesh, "Default.Mesh3", sway);
  const std::pair<uint32_t, uint32_t> cases[] = {{200, 1}, {300, 0}, {700, 0}, {800, 1}, {1000, 1}};
  for (const auto &[time, active] : cases) {
    EXPECT_EQ(sway.attachments.Key_At(0, time, false).active, active) << time;
    EXPECT_EQ(sway.attachments.Key_At(1, time, false).active, 0u) << time;
  }
}

TEST(Model_Recipe, A_Carried_Model_Must_Be_Made_By_One_Of_The_Recipes) {
  std::vector<Model_Recipe> recipes;
  std::string error;
  ASSERT_TRUE(Parse_Model_Recipes("MESH A/Default.Mesh3\nPART box 0 0 0 1 1 1 3\n"
                                  "POINT FT_Top 0 1 0 CARRY B/Default.Mesh3\n",
                                  recipes, error));
  EXPECT_FALSE(Check_Carried_Models(recipes, error));
  EXPECT_EQ(error, "A/Default.Mesh3 carries B/Default.Mesh3, which no recipe makes");
  ASSERT_TRUE(Parse_Model_Recipes("MESH B/Default.Mesh3\nPART box 0 0 0 1 1 1 3\n", recipes, error));
  EXPECT_TRUE(Check_Carried_Models(recipes, error));
}

}  // namespace

}  // namespace model_recipe_test
