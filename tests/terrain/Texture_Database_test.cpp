/*
 * Checks how a texture database text becomes groups, textures and file indices. Load writes the
 * text into the fixture's game files, mounts them and parses it. Groups and textures land in the
 * database, file names in the shared file list, and error messages in the box log. The tests then
 * look up groups and textures, or read the boxes after bad input.
 */
#include "terrain/Map_Box_Log.h"
#include "terrain/Texture_File_List.h"
#include "terrain/editor_texture_group_manager.h"
#include "tests/terrain/Map_Fixture.h"

namespace texture_database_test {

namespace {

// Grass starts its free ids at 5, and its textures with id -1 draw from them. Its fourth texture
// brings its own id, 2, and two matching entries. The second group differs from the first only in
// the case of its name.
const char *const DATABASE =
    "VERSION 3.0\n"
    "TEXTURE_GROUP Grass 5 -1\n"
    "  TEXTURE grass.pcx 0 0 64 64 -1\n"
    "  END_TEXTURE\n"
    "  TEXTURE GRASS.PCX 64 0 64 64 -1\n"
    "    NORTH\n"
    "      EDGE NORTH Dirt 0 0 0 0\n"
    "    END_EDGE\n"
    "  END_TEXTURE\n"
    "  TEXTURE dirt.pcx 0 0 64 64 -1\n"
    "  END_TEXTURE\n"
    "  TEXTURE dirt.pcx 0 0 64 64 2\n"
    "    MATCHING shore.pcx 0 0 64 64 300017\n"
    "    MATCHING shore.pcx 64 0 64 64 300018\n"
    "  END_TEXTURE\n"
    "END_GROUP\n"
    "TEXTURE_GROUP grass 0 -1\n"
    "  TEXTURE dirt.pcx 0 0 64 64 2\n"
    "  END_TEXTURE\n"
    "END_GROUP\n";

class Texture_Database : public Map_Fixture {
 protected:
  editor_texture_group_manager::Load_Result Load(const std::string &text) {
    Write("Maps/Terrain/Terrain.tdb", text);
    Mount();
    return database.Load("Maps\\Terrain\\Terrain.tdb", files, boxes);
  }
  editor_texture_group_manager database;
  Texture_File_List files;
  Map_Box_Log boxes{false};
};

// The three textures with -1 take 5, 6 and 7. The explicit 2 uses up no number, so the next free
// id is 8.
TEST_F(Texture_Database, Textures_Without_An_Id_Count_Up_From_The_Groups_First_Free_Id) {
  ASSERT_EQ(Load(DATABASE), editor_texture_group_manager::LOADED);
  const Texture_Group *grass = database.Find_Group_By_Name("Grass");
  ASSERT_NE(grass, nullptr);
  ASSERT_EQ(grass->textures.size(), 4u);
  EXPECT_EQ(grass->textures[0].id, 5);
  EXPECT_EQ(grass->textures[1].id, 6);
  EXPECT_EQ(grass->textures[2].id, 7);
  EXPECT_EQ(grass->nextId, 8);
  // The NORTH edge is kept in slot 0. It names Dirt, which is no group in this text, and yet no
  // box is shown.
  EXPECT_EQ(grass->textures[1].edges[0].size(), 1u);
  EXPECT_EQ(database.Directory(), "Maps\\Terrain\\");
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Files are numbered at first sight regardless of case: grass 0, dirt 1, and shore 2 through a
// matching entry. The first spelling is the one kept.
TEST_F(Texture_Database, Two_Spellings_Of_One_File_Share_Its_Index_And_Groups_Differ_By_Case) {
  ASSERT_EQ(Load(DATABASE), editor_texture_group_manager::LOADED);
  ASSERT_EQ(files.Size(), 3u);
  const Texture_Group *grass = database.Find_Group_By_Name("Grass");
  const Texture_Group *lower = database.Find_Group_By_Name("grass");
  ASSERT_NE(lower, nullptr);
  EXPECT_NE(grass, lower);
  EXPECT_EQ(grass->textures[0].fileIndex, 0);
  EXPECT_EQ(grass->textures[1].fileIndex, 0);
  EXPECT_EQ(grass->textures[2].fileIndex, 1);
  EXPECT_EQ(grass->textures[3].matching[0].fileIndex, 2);
  EXPECT_EQ(files.Paths()[0], "Maps\\Terrain\\grass.pcx");
}

// The ids fit (texture id + 1) x 100000 plus a number: 300017 is 17 under texture 2. By the same
// sum 800017 falls under texture 7, which exists but has no matching entries.
TEST_F(Texture_Database, An_Id_From_100000_Finds_The_Matching_Entry_Of_Its_Texture) {
  ASSERT_EQ(Load(DATABASE), editor_texture_group_manager::LOADED);
  const int32_t grass = database.Group_Index("Grass");
  struct Case {
    int32_t group;
    int32_t id;
    int32_t expectedX;  // -1: none
    bool matching;
  };
  // 300019 has no entry and 4 lies below the first free id. The last case passes on whatever
  // Group_Index returns for an unknown name, and the lookup must still give null.
  const Case cases[] = {
      {grass, 300017, 0, true}, {grass, 300018, 64, true}, {grass, 300019, -1, false},
      {grass, 6, 64, false},    {grass, 4, -1, false},     {grass, 800017, -1, false},
      {database.Group_Index("grass"), 2, 0, false},        {database.Group_Index("Sand"), 5, -1, false},
  };
  for (const Case &c : cases) {
    const Texture_Entry *found = database.Find_Texture(c.group, c.id);
    if (c.expectedX < 0) {
      EXPECT_EQ(found, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.id;
    EXPECT_EQ(found->x, c.expectedX);
    // Only matching entries point back to a texture; ordinary ones have a null parent.
    EXPECT_EQ(found->parent != nullptr, c.matching);
    if (c.matching) {
      EXPECT_EQ(found->parent->id, 2);
    }
  }
}

TEST_F(Texture_Database, A_Group_Defined_Twice_Is_Fatal_And_A_Missing_File_Is_Not) {
  EXPECT_EQ(Load(std::string(DATABASE) + "TEXTURE_GROUP Grass 0 -1\nEND_GROUP\n"),
            editor_texture_group_manager::DUPLICATE_GROUP);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "TEXTURE DATABASE LOAD ERROR");
  EXPECT_NE(boxes.Boxes()[0].text.find("\"Grass\""), std::string::npos);

  // A fresh log, because the first already holds the duplicate's box.
  Map_Box_Log more{false};
  EXPECT_EQ(database.Load("Maps\\Terrain\\None.tdb", files, more), editor_texture_group_manager::FILE_MISSING);
  // Nothing may remain of what the load before had read.
  EXPECT_TRUE(database.Groups().empty());
  ASSERT_EQ(more.Boxes().size(), 1u);
  EXPECT_EQ(more.Boxes()[0].text, "could not find texture database file \"Maps\\Terrain\\None.tdb\"");
}

// A parent directory, a leading backslash and a drive prefix each drop their texture with a box,
// while the load goes on. Two dots inside a name, as in ok..pcx, are allowed. Refused names take
// no place in the file list.
TEST_F(Texture_Database, File_Names_Reaching_Outside_The_Data_Are_Refused) {
  ASSERT_EQ(Load("TEXTURE_GROUP Grass 0 -1\n"
                 "TEXTURE ..\\..\\secret.pcx 0 0 64 64 1\nEND_TEXTURE\n"
                 "TEXTURE \\etc\\x.pcx 0 0 64 64 2\nEND_TEXTURE\n"
                 "TEXTURE C:x.pcx 0 0 64 64 3\nEND_TEXTURE\n"
                 "TEXTURE ok..pcx 0 0 64 64 4\nEND_TEXTURE\n"
                 "END_GROUP\n"),
            editor_texture_group_manager::LOADED);
  const int32_t grass = database.Group_Index("Grass");
  EXPECT_EQ(database.Find_Texture(grass, 1), nullptr);
  EXPECT_EQ(database.Find_Texture(grass, 2), nullptr);
  EXPECT_EQ(database.Find_Texture(grass, 3), nullptr);
  EXPECT_NE(database.Find_Texture(grass, 4), nullptr);
  EXPECT_EQ(files.Size(), 1u);
  EXPECT_EQ(boxes.Boxes().size(), 3u);
}

}  // namespace

}  // namespace texture_database_test
