#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwProgressBar.h"
#include "PelmWindows/CPwRenderer.h"
#include "core/CStringTable.h"
#include "terrain/Landscape.h"
#include "terrain/Load_Progress_Network.h"
#include "terrain/pm_scenario.h"
#include "tests/Test_Paths.h"
#include "tests/terrain/Map_Fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scenario_loader_test {

namespace {

// Records what a network session would send while a map loads.
class Fake_Host : public Load_Progress_Network {
 public:
  void Send_Load_Progress(const int32_t stage, const int32_t percent) override {
    sends.push_back({stage, percent});
  }
  void Pump() override { pumps++; }

  // Stage and percent pairs in the order sent, so that tests can check the first and last as well
  // as the counts.
  std::vector<std::pair<int32_t, int32_t>> sends;
  int32_t pumps = 0;
};

// An engine that only notes, at each frame drawn, what the loading bar and
// caption show.
class Frame_Recorder : public CPwRenderer {
 public:
  struct Frame {
    bool shown;
    int32_t range;
    std::wstring caption;
  };

  int32_t Screen_Width() const override { return 800; }
  int32_t Screen_Height() const override { return 600; }
  // Samples the scenario only while one is set; frames drawn during Load, before the test has a
  // reference to hand over, leave no record. A frame counts as shown only when bar and caption are
  // both visible.
  void Render_Frame(uint32_t) override {
    if (scenario != nullptr) {
      frames.push_back({scenario->Progress_Bar().IsVisible() && scenario->Caption().IsVisible(),
                        scenario->Progress_Bar().GetRange(), scenario->Caption().text});
    }
  }
  bool Get_Cursor_Position(float &, float &) const override { return false; }
  Sprite *Get_Cursor_Sprite() const override { return nullptr; }
  void Set_Cursor_Sprite(Sprite *) override {}
  Sprite *Load_Sprite(const std::string &) override { return nullptr; }
  void Free_Sprite(Sprite *&sprite) override { sprite = nullptr; }
  Font_reference *Load_Font(const std::string &) override { return nullptr; }
  std::unique_ptr<View> Create_View(Draw_context::Callback, void *, bool) override {
    return std::make_unique<View>();
  }

  // Not owned. Tests set it back to null before they release the scenario, so that a later frame
  // cannot read one that has been freed.
  const pm_scenario *scenario = nullptr;
  std::vector<Frame> frames;
};

// The generated Tiny map, copied into a data area of the test's own.
class Scenario_Loader : public Map_Fixture {
 protected:
  void SetUp() override {
    // The copy lets a test overwrite or delete map files without touching the generated data that
    // the other tests start from. Tests that alter files do so before Mount.
    std::filesystem::copy(std::filesystem::path(QV_TINY_DATA) / "data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
  }
  // Scenarios stay registered for the life of the process: each test frees
  // those it loaded, so that the next one loads its own.
  void TearDown() override {
    // A scenario with uses left is not freed here, which is why tests call Release first. A name
    // can be listed twice, or already have been freed by the test itself.
    for (const std::string &name : loaded) {
      pm_scenario::Free_If_No_Uses(name);
    }
    Map_Fixture::TearDown();
  }
  // Each call sets the boxes and the network anew, so a network passed to one Load does not carry
  // over to the next. The string table is left alone: a test that wants one puts it in the context
  // beforehand.
  pm_scenario &Load(const std::string &name, Load_Progress_Network *network = nullptr) {
    context.boxes = &boxes;
    context.network = network;
    loaded.push_back(name);
    return pm_scenario::Load_Or_Share(name, context);
  }

  std::vector<std::string> loaded;

  Map_Box_Log boxes{false};
  Scenario_Load_Context context;
};

TEST_F(Scenario_Loader, Tiny_Builds_Its_Landscape_With_Its_Lake) {
  Mount();
  pm_scenario &scenario = Load("Maps\\Tiny\\Tiny.scn");
  ASSERT_TRUE(scenario.Is_Loaded());
  Landscape landscape;
  // The counter belongs to the shared application and may already have run up, so only its growth
  // across the build is checked.
  const uint64_t redraws = CPwApplication::Instance().Redraw_Count();
  ASSERT_TRUE(scenario.Build_Landscape(landscape, 1, false));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_GT(CPwApplication::Instance().Redraw_Count(), redraws);
  EXPECT_FALSE(scenario.Progress_Bar().IsVisible());
  EXPECT_EQ(landscape.Width(), 24u);
  EXPECT_EQ(landscape.Height(), 24u);
  EXPECT_EQ(landscape.Edge(), 2u);
  // The spike: its corners are the mean of 255 and three tiles of 40, rounded to 94.
  EXPECT_EQ(landscape.Highest(), 23.5f);
  // Ground 40 x 0.25; the basin floor 8 x 0.25 under water at 6.
  EXPECT_EQ(landscape.Height_At(false, 2.5f, 40.0f), 10.0f);
  // The ridge lies on grid row 4, the image's row 24 - 4: its crest is the
  // mean of 120 and 40, 20 units; read the other way up it would be flat.
  EXPECT_EQ(landscape.Height_At(false, 30.0f, 12.5f), 20.0f);
  // 87.5 mirrors 12.5 about 50. Plain ground here, 40 x 0.25 = 10, together with the crest of 20
  // above, pins down which way the image rows run.
  EXPECT_EQ(landscape.Height_At(false, 30.0f, 87.5f), 10.0f);
  EXPECT_EQ(landscape.Height_At(false, 52.5f, 52.5f), 2.0f);
  // The first argument picks the surface: at this same point false gives the basin floor and true
  // the water above it.
  EXPECT_EQ(landscape.Height_At(true, 52.5f, 52.5f), 6.0f);
  EXPECT_EQ(landscape.Lakes().Classify_Tile(12, 12), Lake_Map::DEEP);
  EXPECT_EQ(landscape.Lakes().Classify_Tile(9, 12), Lake_Map::SHALLOW);
  EXPECT_EQ(landscape.Lakes().Classify_Tile(3, 3), Lake_Map::DRY);
  // Tile (11, 11) shows the Shore texture's MATCHING cell at x 64: u cell 1.
  EXPECT_EQ(landscape.Tile_Attributes(11, 11) & 3, 1);
  EXPECT_EQ(landscape.Tile_Material(11, 11), landscape.Tile_Material(12, 12));
  EXPECT_NE(landscape.Tile_Material(0, 0), landscape.Tile_Material(12, 12));
  scenario.Release();
}

// The registry compares names as text, not as paths. The lower-case spelling loads from the same
// map yet gives a separate scenario with its own uses, which is also why the tests here can spell
// one path in several ways.
TEST_F(Scenario_Loader, Scenarios_Are_Shared_By_Their_Exact_Name) {
  Mount();
  pm_scenario &first = Load("Maps\\Tiny\\Tiny.scn");
  pm_scenario &again = Load("Maps\\Tiny\\Tiny.scn");
  pm_scenario &other = Load("maps\\tiny\\tiny.scn");
  EXPECT_EQ(&first, &again);
  EXPECT_NE(&first, &other);
  EXPECT_TRUE(other.Is_Loaded());
  EXPECT_EQ(pm_scenario::Use_Count("Maps\\Tiny\\Tiny.scn"), 2);
  first.Release();
  // One of the two uses is still held, so this call must leave the scenario in place: the count
  // goes from 2 to 1 on Release and stays there. Only after the second Release can it be freed.
  pm_scenario::Free_If_No_Uses("Maps\\Tiny\\Tiny.scn");
  EXPECT_EQ(pm_scenario::Use_Count("Maps\\Tiny\\Tiny.scn"), 1);
  again.Release();
  pm_scenario::Free_If_No_Uses("Maps\\Tiny\\Tiny.scn");
  EXPECT_EQ(pm_scenario::Use_Count("Maps\\Tiny\\Tiny.scn"), 0);
  other.Release();
  pm_scenario::Free_If_No_Uses("maps\\tiny\\tiny.scn");
}

TEST_F(Scenario_Loader, A_Network_Host_Sends_Stage_7_Once_Per_Tile) {
  Mount();
  Fake_Host host;
  pm_scenario &scenario = Load("Maps\\TINY\\Tiny.scn", &host);
  EXPECT_FALSE(host.sends.empty());
  EXPECT_EQ(host.sends.front().first, 4);
  // Loading has already sent its own stages, starting with 4. Clearing both records makes the
  // counts below those of the build alone.
  host.sends.clear();
  host.pumps = 0;
  Landscape landscape;
  ASSERT_TRUE(scenario.Build_Landscape(landscape, 1, false));
  // The sixth pass steps once per texture file, the seventh once per tile.
  std::vector<std::pair<int32_t, int32_t>> tiles;
  int32_t textures = 0;
  for (const auto &send : host.sends) {
    if (send.first == 7) {
      tiles.push_back(send);
    }
    textures += send.first == 6 ? 1 : 0;
  }
  EXPECT_EQ(textures, 3);
  ASSERT_EQ(tiles.size(), 24u * 24u);
  // One pump goes with each step of the two passes: 576 tiles and 3 texture files make 579.
  EXPECT_EQ(host.pumps, 24 * 24 + 3);
  EXPECT_EQ(tiles.front(), std::make_pair(7, 0));
  // The last of all sends is taken, not the last tile send, so this also shows that no other stage
  // follows the seventh.
  EXPECT_EQ(host.sends.back(), std::make_pair(7, 100));
  EXPECT_FALSE(scenario.Progress_Bar().IsVisible());
  scenario.Release();
}

// The replaced texture list keeps only the Grass group, while tiles of the map still name Dirt.
// Loading succeeds all the same; the gap comes to light only when the build looks up a tile's
// texture.
TEST_F(Scenario_Loader, A_Tile_Naming_A_Missing_Texture_Fails_The_Build) {
  root.Write("data.pmp/Maps/Tiny/Tiny.tdb", "TEXTURE_GROUP Grass 1 -1\nTEXTURE Grass.pcx 0 0 256 256 1\n"
                                            "END_TEXTURE\nEND_GROUP\n");
  Mount();
  pm_scenario &scenario = Load("Maps\\Tiny\\.\\Tiny.scn");
  ASSERT_TRUE(scenario.Is_Loaded());
  Landscape landscape;
  EXPECT_FALSE(scenario.Build_Landscape(landscape, 1, false));
  // Fatal on a mismatch, because the lines below index the first box.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "SCENARIO LOAD ERROR");
  EXPECT_NE(boxes.Boxes()[0].text.find("in group \"Dirt\" referenced at X - "), std::string::npos);
  EXPECT_NE(boxes.Boxes()[0].text.find("in \"Tiny\""), std::string::npos);
  scenario.Release();
}

TEST_F(Scenario_Loader, A_Missing_Heightmap_Builds_A_Flat_Map) {
  std::filesystem::remove(root.path / "data.pmp/Maps/Tiny/Tiny.pcx");
  Mount();
  // It is this spelling, with its parent step, that fails to load: the next Load succeeds with the
  // same files, heightmap missing. Load returns a scenario even on failure, and its use is given
  // back like any other.
  pm_scenario &scenario = Load("Maps\\Tiny\\..\\Tiny\\Tiny.scn");
  EXPECT_FALSE(scenario.Is_Loaded());
  pm_scenario &flat = Load("Maps/Tiny/Tiny.scn");
  ASSERT_TRUE(flat.Is_Loaded());
  Landscape landscape;
  ASSERT_TRUE(flat.Build_Landscape(landscape, 1, false));
  EXPECT_EQ(landscape.Highest(), 0.0f);
  EXPECT_EQ(boxes.Boxes().back().title, "SCENARIO HEIGHTMAP LOAD ERROR");
  scenario.Release();
  flat.Release();
}

TEST_F(Scenario_Loader, The_Loading_Bar_And_Caption_Are_Shown_On_The_Application_Window_During_Each_Pass) {
  // An application of the test's own, drawing on the recorder.
  if (CPwApplication::Exists()) {
    // The application is a single instance that an earlier test may have left running on another
    // renderer; it has to go before Init can attach the recorder.
    CPwApplication::Instance().Destroy();
  }
  Frame_Recorder engine;
  CPwApplication &application = CPwApplication::Instance();
  application.Init(&engine);
  Mount();
  pm_scenario &scenario = Load("Maps/Tiny/./Tiny.scn");
  ASSERT_TRUE(scenario.Is_Loaded());
  EXPECT_EQ(scenario.Progress_Bar().GetParent(), application.GetClientWindow());
  EXPECT_EQ(scenario.Caption().GetParent(), application.GetClientWindow());
  engine.scenario = &scenario;
  Landscape landscape;
  ASSERT_TRUE(scenario.Build_Landscape(landscape, 1, false));
  ASSERT_FALSE(engine.frames.empty());
  bool tilePassShown = false;
  for (const Frame_Recorder::Frame &frame : engine.frames) {
    // One matching frame is enough, since frames of other passes are recorded too. The range is
    // the tile count, 24 x 24 = 576, and the caption is the bare key because the context was given
    // no string table.
    tilePassShown = tilePassShown ||
                    (frame.shown && frame.range == 24 * 24 && frame.caption == L"LOADING_PROGRESS_SEVENTH_PASS");
  }
  EXPECT_TRUE(tilePassShown);
  // The last frame, drawn when the passes are over, shows neither.
  EXPECT_FALSE(engine.frames.back().shown);
  engine.scenario = nullptr;
  scenario.Release();
  // Destroyed while the recorder, a local of this test, still exists, so the application never
  // outlives the renderer it draws with.
  application.Destroy();
}

}  // namespace

namespace {

// The caption of a pass is the language's text for its key.
TEST_F(Scenario_Loader, The_Caption_Of_A_Pass_Is_The_String_Tables_Text) {
  if (CPwApplication::Exists()) {
    CPwApplication::Instance().Destroy();
  }
  Frame_Recorder engine;
  CPwApplication &application = CPwApplication::Instance();
  application.Init(&engine);
  Write("Languages/Language.txt", "LOADING_PROGRESS_SEVENTH_PASS \"Laying the tiles...\"\n");
  Mount();
  CStringTable strings;
  ASSERT_EQ(strings.Load("Languages\\Language"), CStringTable::LOAD_DONE);
  // Has to precede Load, which passes the context on. The table is a local and stays alive until
  // the build and the release are done.
  context.strings = &strings;
  pm_scenario &scenario = Load("Maps\\Tiny\\Tiny.scn");
  ASSERT_TRUE(scenario.Is_Loaded());
  engine.scenario = &scenario;
  Landscape landscape;
  ASSERT_TRUE(scenario.Build_Landscape(landscape, 1, false));
  bool translated = false;
  for (const Frame_Recorder::Frame &frame : engine.frames) {
    // The range need not be checked here: the language file defines a single key, so this text can
    // only come from the seventh pass.
    translated = translated || (frame.shown && frame.caption == L"Laying the tiles...");
  }
  EXPECT_TRUE(translated);
  engine.scenario = nullptr;
  scenario.Release();
  application.Destroy();
}

}  // namespace

}  // namespace scenario_loader_test
