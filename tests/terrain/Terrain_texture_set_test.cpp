/*
 * Checks which materials a terrain texture set loads: one per texture file, or one per packed page
 * when a usable table lies beside the textures. Table and Good_Table build the table's bytes, Make
 * writes them into the fixture's game files, mounts those and constructs the set. The fake
 * material source and progress callback record what the set asks of them, and the tests compare
 * those records. The last test skips files and hands bytes straight to
 * Packed_terrain_textures::Read.
 */
#include "core/Diagnostic_Trace.h"
#include "v/Rasteriser/DirectX_8/Engine_Load_Progress_Callback.h"
#include "terrain/Packed_terrain_textures.h"
#include "terrain/Terrain_material_source.h"
#include "terrain/Terrain_texture_set.h"
#include "tests/terrain/Map_Fixture.h"

#include <string>
#include <vector>

namespace terrain_texture_set_test {

namespace {

// Hands out numbered handles and records what was asked.
class Fake_Materials : public Terrain_material_source {
 public:
  // The request is recorded before the handle is made, so the first handle is 16, not null, and no
  // two are equal. Handles are plain numbers in pointer form and must not be dereferenced.
  Cached_material *Load(const std::string &fileName, const Form form, int32_t) override {
    loads.push_back(fileName + " " + std::to_string(form));
    return reinterpret_cast<Cached_material *>(static_cast<uintptr_t>(loads.size() * 16));
  }
  // Null and unrecorded, so loads holds only requests made by file name.
  Cached_material *Load_Lighting_Page(Driver_dynamic_texture &) override { return nullptr; }
  // Only counts: a handle released twice would show up as two releases.
  void Release(Cached_material *) override { releases++; }
  std::vector<std::string> loads;
  int32_t releases = 0;
};

// Ignores the landscape pass except for its end: End_Pass doesn't say which pass it closes, so
// ends counts both kinds.
class Counting_Progress : public Engine_Load_Progress_Callback {
 public:
  void Begin_Landscape_Pass(uint32_t) override {}
  void End_Pass() override { ends++; }
  void Step_Landscape_Pass() override {}
  void Begin_Texture_Pass(const uint32_t count) override { begun = count; }
  void Step_Texture_Pass() override { steps++; }
  uint32_t begun = 0;
  int32_t steps = 0;
  int32_t ends = 0;
};

// Sends one cell of a source texture to a cell on a page. The name and page fields index the lists
// given to Table, not PATHS. Cells run from 0 to 15 over a 4 x 4 square.
struct Entry {
  uint16_t name;
  uint8_t cell;
  uint16_t page;
  uint8_t pageCell;
};

// Lays out the magic, the version, the counted page names, the counted texture names and the
// counted entries. Nothing is checked here, so tests can also build tables that Read must refuse.
std::vector<uint8_t> Table(const uint32_t version, const std::vector<std::string> &pages,
                           const std::vector<std::string> &names, const std::vector<Entry> &entries) {
  std::vector<uint8_t> bytes = {'L', 'T', 'T', 'T'};
  // Low byte first: put(258, 2) appends 2, then 1. Bytes of the value above the given size are
  // dropped.
  const auto put = [&](const uint32_t value, const int size) {
    for (int i = 0; i < size; i++) {
      bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
  };
  const auto text = [&](const std::string &s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
  };
  put(version, 4);
  put(static_cast<uint32_t>(pages.size()), 2);
  for (const std::string &page : pages) {
    text(page);
  }
  put(static_cast<uint32_t>(names.size()), 2);
  for (const std::string &name : names) {
    text(name);
  }
  put(static_cast<uint32_t>(entries.size()), 4);
  // Written field by field, because an entry takes 6 bytes in the table while the struct may hold
  // padding.
  for (const Entry &e : entries) {
    put(e.name, 2);
    put(e.cell, 1);
    put(e.page, 2);
    put(e.pageCell, 1);
  }
  return bytes;
}

// The order sets the file index, grass 0 and dirt 1. Good_Table lists the names the other way
// round, so a match by position instead of by name would fail the tests.
const std::vector<std::string> PATHS = {"Maps\\Terrain\\grass.pcx", "Maps\\Terrain\\Dirt.pcx"};

// Has an entry for each cell that Make lists as used: grass cells 0 and 5, and dirt cell 0.
// Another grassName breaks the match with PATHS.
std::vector<uint8_t> Good_Table(const std::string &grassName = "GRASS.PCX") {
  return Table(1, {"Page0", "Page1", "Page2"}, {"DIRT.PCX", grassName},
               {{1, 0, 0, 5}, {1, 5, 2, 15}, {0, 0, 1, 0}});
}

class Terrain_Texture_Set : public Map_Fixture {
 protected:
  std::unique_ptr<Terrain_texture_set> Make(const std::vector<uint8_t> *table) {
    if (table != nullptr) {
      Write("Maps/Terrain/Meadow.lttt", *table);
    }
    Write("Maps/Terrain/readme.txt", std::string("x"));
    Mount();
    Terrain_texture_set::Setup setup;
    setup.source = &materials;
    setup.texturePaths = PATHS;
    setup.skyDirectory = "Maps\\Sky\\";
    setup.databaseDirectory = "Maps\\Terrain\\";
    setup.terrainTitle = "Meadow";
    // Pairs of file index and cell.
    setup.usedCells = {{0, 0}, {0, 5}, {1, 0}};
    setup.progress = &progress;
    return std::make_unique<Terrain_texture_set>(setup);
  }
  Fake_Materials materials;
  Counting_Progress progress;
};

TEST_F(Terrain_Texture_Set, Without_A_Table_Each_Texture_File_Is_A_Material) {
  std::unique_ptr<Terrain_texture_set> set = Make(nullptr);
  EXPECT_EQ(set->Packed(), nullptr);
  EXPECT_EQ(set->Material_Count(), 2u);
  EXPECT_EQ(set->First_Form().size(), 2u);
  EXPECT_EQ(progress.begun, 2u);
  EXPECT_EQ(progress.steps, 2);
  EXPECT_EQ(progress.ends, 1);
  // Each file is loaded in forms 0 and 1. The water surface comes last and counts neither as a
  // material nor as a progress step.
  EXPECT_EQ(materials.loads, (std::vector<std::string>{"Maps\\Terrain\\grass.pcx 0", "Maps\\Terrain\\grass.pcx 1",
                                                       "Maps\\Terrain\\Dirt.pcx 0", "Maps\\Terrain\\Dirt.pcx 1",
                                                       "Maps\\Sky\\Water_Surface.pcx 2"}));
  // Two files in two forms plus the water surface make the 5 releases.
  set.reset();
  EXPECT_EQ(materials.releases, 5);
}

TEST_F(Terrain_Texture_Set, A_Table_Makes_Its_Pages_The_Materials_And_Translates_Cells) {
  const std::vector<uint8_t> table = Good_Table();
  std::unique_ptr<Terrain_texture_set> set = Make(&table);
  ASSERT_NE(set->Packed(), nullptr);
  EXPECT_EQ(set->Material_Count(), 3u);
  EXPECT_EQ(progress.begun, 3u);
  EXPECT_EQ(materials.loads[0], "Maps\\Terrain\\Packed\\Page0.pcx 0");
  uint8_t page = 0, u = 0, v = 0;
  // grass.pcx (file 0) cell 5 = (1, 1) lies on page 2 at cell 15 = (3, 3).
  ASSERT_TRUE(set->Packed()->Translate(0, 1, 1, page, u, v));
  EXPECT_EQ(page, 2);
  EXPECT_EQ(u, 3);
  EXPECT_EQ(v, 3);
  ASSERT_TRUE(set->Packed()->Translate(1, 0, 0, page, u, v));
  EXPECT_EQ(page, 1);
  // Only cell (0, 0) of the dirt texture has an entry.
  EXPECT_FALSE(set->Packed()->Translate(1, 1, 0, page, u, v));
}

// The first table has version 2 and no entries, the second spells grass in lower case, and the
// third has no entry for dirt cell 0, which is in use.
TEST_F(Terrain_Texture_Set, Unusable_Tables_Leave_The_Per_File_Materials_With_A_Trace) {
  const std::vector<std::vector<uint8_t>> tables = {
      Table(2, {"Page0"}, {"GRASS.PCX", "DIRT.PCX"}, {}),
      Good_Table("grass.pcx"),
      Table(1, {"Page0"}, {"DIRT.PCX", "GRASS.PCX"}, {{1, 0, 0, 0}, {1, 5, 0, 1}}),
  };
  for (const std::vector<uint8_t> &table : tables) {
    std::string traced;
    const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });
    std::unique_ptr<Terrain_texture_set> set = Make(&table);
    // Put back before the pass ends, since the sink holds a reference to this pass's string.
    Set_Diagnostic_Sink(previous);
    EXPECT_EQ(set->Packed(), nullptr);
    EXPECT_EQ(set->Material_Count(), 2u);
    EXPECT_NE(traced.find("ignored"), std::string::npos);
    // Make mounts again on the next pass, so the manager goes now and the fixture's flag is
    // cleared to match.
    Delete_Game_File_Manager();
    mounted = false;
  }
}

TEST(Packed_Terrain_Textures, Refuses_Indices_And_Counts_Past_Their_Limits) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool good;
  };
  std::vector<std::string> pages256(256, "P");
  std::vector<std::string> pages257(257, "P");
  // Leaves the last entry one byte short.
  std::vector<uint8_t> cut = Good_Table();
  cut.pop_back();
  std::vector<uint8_t> badMagic = Good_Table();
  badMagic[0] = 'X';
  // With no entries the count is the last four bytes, so changing the final one claims 0x7F000000
  // entries with no bytes behind them.
  std::vector<uint8_t> hugeCount = Table(1, {"P"}, {"A"}, {});
  hugeCount[hugeCount.size() - 1] = 0x7F;
  // Good and bad cases sit on both sides of each limit: cell 15 against 16, 256 pages against 257,
  // and an index equal to its list's size. The last case ends inside a page name, before its
  // closing zero.
  const Case cases[] = {
      {Good_Table(), true},
      {Table(1, {"P"}, {"A"}, {{0, 15, 0, 15}}), true},
      {Table(1, {"P"}, {"A"}, {{0, 16, 0, 0}}), false},
      {Table(1, {"P"}, {"A"}, {{0, 0, 0, 16}}), false},
      {Table(1, {"P"}, {"A"}, {{0, 0, 1, 0}}), false},
      {Table(1, {"P"}, {"A"}, {{1, 0, 0, 0}}), false},
      {Table(1, pages256, {"A"}, {{0, 0, 255, 0}}), true},
      {Table(1, pages257, {"A"}, {}), false},
      {Table(1, {}, {"A"}, {}), false},
      {cut, false},
      {badMagic, false},
      {hugeCount, false},
      {{'L', 'T', 'T', 'T', 1, 0, 0, 0, 1, 0, 'P'}, false},
  };
  for (size_t i = 0; i < std::size(cases); i++) {
    Packed_terrain_textures table;
    std::string error;
    EXPECT_EQ(table.Read(cases[i].bytes, error), cases[i].good) << i << " " << error;
  }
}

}  // namespace

}  // namespace terrain_texture_set_test
