/*
 * Checks the services that the game set borrows from the engine: models, attachment tags, sounds
 * and load progress. Installing puts them in place of the global services and extents reader, and
 * destroying them puts the former ones back, so some tests keep them in an inner scope and then
 * look at what remains. Model tests read small files from a temporary root. Progress tests swap
 * the clock, the widgets' parent or the network, and follow passes through their reports.
 */
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwProgressBar.h"
#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Animation_Extents.h"
#include "gameset/Game_Set.h"
#include "tests/core/Temp_Directory.h"
#include "tests/frontend/Fake_Sound_Manager.h"
#include "tests/v/Model_Fixtures.h"
#include "terrain/Load_Progress_Network.h"
#include "v/Structures/Mesh.h"

#include "platform/Tick_Count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace engine_game_set_services_test {

using namespace model_fixtures;

namespace {

std::string Text(const Bytes &bytes) { return std::string(bytes.data.begin(), bytes.data.end()); }

class Engine_Game_Set_Services_Test : public testing::Test {
 protected:
  // Walk and Run hold the same bytes under two names, which gives two separate models to load and
  // combine.
  Engine_Game_Set_Services_Test() {
    root.Write("data.pmp/Units/Golden.Mesh3", Text(Golden_Mesh()));
    root.Write("data.pmp/Units/Walk.Anim3", Text(Golden_Animation()));
    root.Write("data.pmp/Units/Run.Anim3", Text(Golden_Animation()));
    Game_file_manager::Start(root.Wide());
  }
  ~Engine_Game_Set_Services_Test() override { Delete_Game_File_Manager(); }

  Temp_Directory root;
};

}  // namespace

// The services installed before (the world's) are installed again after.
TEST_F(Engine_Game_Set_Services_Test, Installing_Lends_The_Caches_And_The_Extents_Reader_Until_Destroyed) {
  // Both globals are noted first, because the destructor at the end of the inner scope must bring
  // back these very values.
  Game_Set_Services *const before = Game_Set::Get_Services();
  const Animation_Extents::Reader readerBefore = Animation_Extents::Read;
  {
    Engine_Game_Set_Services services(true, 1);
    services.Install();
    EXPECT_EQ(Game_Set::Get_Services(), &services);
    Animation_resource *walk = services.Load_Animation("Units\\Walk.Anim3", "Units");
    ASSERT_NE(walk, nullptr);
    float x = 0.0f;
    float z = 0.0f;
    ASSERT_TRUE(Animation_Extents::Get(walk, x, z));
    const Box &box = walk->bundle->mesh->mesh->box;
    // The extents are the far corner of the mesh's box, corner plus size on each axis. The test
    // repeats the same sum, so the floats are compared exactly.
    EXPECT_EQ(x, box.corner.x + box.size.x);
    EXPECT_EQ(z, box.corner.z + box.size.z);
    services.Release_Animation(walk);
    EXPECT_EQ(services.Animations().Size(), 0u);
  }
  EXPECT_EQ(Game_Set::Get_Services(), before);
  EXPECT_EQ(Animation_Extents::Read, readerBefore);
}

TEST_F(Engine_Game_Set_Services_Test, Models_That_Do_Not_Load_Are_Named_With_Their_Reason) {
  Engine_Game_Set_Services services(true, 1);
  EXPECT_EQ(services.Load_Animation("Units\\Missing.Anim3", "Units"), nullptr);
  EXPECT_EQ(services.Load_Animation("Units\\Golden.Wav", "Units"), nullptr);
  ASSERT_EQ(services.Failed_Loads().size(), 2u);
  EXPECT_EQ(services.Failed_Loads()[0].path, "Units\\Missing.Anim3");
  EXPECT_FALSE(services.Failed_Loads()[0].reason.empty());
  EXPECT_NE(services.Failed_Loads()[0].reason.back(), '\n');
}

TEST_F(Engine_Game_Set_Services_Test, Combining_Gives_Back_The_Two_Handles_And_Tolerates_A_Missing_One) {
  Engine_Game_Set_Services services(true, 1);
  Animation_resource *walk = services.Load_Animation("Units\\Walk.Anim3", "Units");
  Animation_resource *run = services.Load_Animation("Units\\Run.Anim3", "Units");
  ASSERT_NE(walk, nullptr);
  ASSERT_NE(run, nullptr);
  // Takes over both handles: neither walk nor run is to be released after this, only the result.
  Animation_resource *both = services.Combine_Animations(walk, run);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->bundle->animations.size(), 2u);
  EXPECT_EQ(services.Animations().Size(), 0u) << "the named models went with their handles";
  // With nothing to add, the first handle itself comes back, so there is still just one to
  // release.
  EXPECT_EQ(services.Combine_Animations(both, nullptr), both);
  services.Release_Animation(both);
  // Case does not count: mi_ finds the number of MI_, which is 0. Taken as a new tag it would have
  // come after the ten known at start-up, whose last is PP_ with 9.
  EXPECT_EQ(services.Attachment_Tag_Id("mi_"), 0u);
  EXPECT_EQ(services.Attachment_Tag_Id("PP_"), 9u);
}

namespace {

// Time stands still unless a test sets it, which lets the 800 ms limit be hit to the millisecond.
uint32_t fakeNow = 0;
uint32_t Fake_Tick() { return fakeNow; }

TEST(Engine_Game_Set_Services, Progress_Redraws_At_Each_Pass_And_Then_After_More_Than_800_Ms) {
  // The tick source is shared by the whole process, so the former one is put back at the end for
  // later tests.
  const platform::Tick_Source previous = platform::Set_Tick_Source(Fake_Tick);
  Engine_Game_Set_Services services(false, 1);
  uint32_t frames = 0;
  services.Set_Redraw([&frames] { ++frames; });
  fakeNow = 1000;
  services.Begin_Pass(1, "LOADING_PROGRESS_FIRST_PASS", 10);
  EXPECT_EQ(1u, frames);
  const struct {
    uint32_t now;
    uint32_t frames;
  } steps[] = {{1400, 1}, {1800, 1}, {1801, 2}, {2601, 2}, {2602, 3}};
  // Gaps are counted from the last redraw, not the last report. From 1000, 1800 is exactly 800 and
  // draws nothing, while 1801 does; from 1801, 2601 is again 800 and 2602 draws.
  for (const auto &step : steps) {
    fakeNow = step.now;
    services.Report_Progress(1, 5, 10);
    EXPECT_EQ(step.frames, frames) << step.now;
  }
  // Just 98 ms after the last redraw, yet a new pass draws at once.
  fakeNow = 2700;
  services.Begin_Pass(2, "LOADING_PROGRESS_SECOND_PASS", 10);
  EXPECT_EQ(4u, frames);
  platform::Set_Tick_Source(previous);
}

TEST(Engine_Game_Set_Services, Start_Up_Tags_Have_Distinct_Numbers_And_New_Tags_Follow) {
  Engine_Game_Set_Services services(false, 1);
  std::set<uint32_t> numbers;
  for (const char *tag : {"MI_", "MF_", "TS_", "SP_", "AC_", "CR_", "AT_", "DE_", "EE_", "PP_", "XX_", "YY_"}) {
    const uint32_t number = services.Attachment_Tag_Id(tag);
    EXPECT_NE(UINT32_MAX, number) << tag;
    numbers.insert(number);
  }
  EXPECT_EQ(12u, numbers.size());
  // Asking again adds nothing: the ten start-up tags hold 0 to 9, so XX_ was given 10 and keeps
  // it.
  EXPECT_EQ(10u, services.Attachment_Tag_Id("XX_"));
}

}  // namespace

TEST(Engine_Game_Set_Services, Sounds_Come_From_The_Installed_Manager_And_Are_Given_Back_To_It) {
  Engine_Game_Set_Services services(true, 1);
  EXPECT_EQ(services.Get_Sound_Handle("Sounds\\Click.wav"), nullptr) << "no manager: silent";
  services.Release_Sound(nullptr);
  // The manager comes after the services and is still found, so they look it up when asked rather
  // than once when built.
  Fake_Sound_Manager sound;
  Sound_Handle *const click = services.Get_Sound_Handle("Sounds\\Click.wav");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(services.Get_Sound_Handle("Sounds\\Missing.wav"), nullptr);
  EXPECT_EQ(sound.handlesOut, 1);
  services.Release_Sound(click);
  services.Release_Sound(nullptr);
  EXPECT_EQ(sound.handlesOut, 0);
}

TEST(Engine_Game_Set_Services, Percentages_Are_Whole_And_Rounded_Down) {
  // A range of 0 gives 0 instead of dividing by it. The last row has 4294967294 of 4294967295:
  // multiplied by 100 in 32 bits it would overflow, so the right answer, 99, needs wider
  // arithmetic.
  const struct {
    uint32_t position;
    uint32_t range;
    int32_t percent;
  } cases[] = {{0, 10, 0}, {5, 10, 50}, {1, 3, 33}, {2, 3, 66}, {10, 10, 100}, {7, 0, 0},
               {UINT32_MAX - 1, UINT32_MAX, 99}};
  for (const auto &c : cases) {
    EXPECT_EQ(Engine_Game_Set_Services::Progress_Percentage(c.position, c.range), c.percent)
        << c.position << " / " << c.range;
  }
}

namespace {

// What a network session would carry: each report, and each pump after it.
class Recording_Network : public Load_Progress_Network {
 public:
  void Send_Load_Progress(const int32_t stage, const int32_t percent) override {
    sent.push_back({stage, percent});
  }
  void Pump() override { pumps++; }

  std::vector<std::pair<int32_t, int32_t>> sent;
  size_t pumps = 0;
};

// The parent that the application is in the game, showing one child already.
CPwWidget *Make_Parent() {
  CPwWidget *const parent = new CPwWidget;
  // A child from before, so a test can tell that the progress widgets go in front of it and that
  // it outlasts them.
  parent->AddChild(new CPwLabel);
  return parent;
}

// Children outlive their parent unless destroyed themselves.
void Destroy_Parent(CPwWidget *const parent) {
  // A copy of the list, so that destroying a child cannot upset the loop over it.
  const std::vector<CPwWidget *> children = parent->GetChildren();
  for (CPwWidget *const child : children) {
    child->Destroy();
  }
  parent->Destroy();
}

}  // namespace

TEST(Engine_Game_Set_Services, A_Load_Alone_Shows_Each_Pass_At_The_Foot_Of_The_Screen_In_Front) {
  CPwWidget *const parent = Make_Parent();
  {
    Engine_Game_Set_Services services(false, 1);
    services.Set_Progress_Parent(parent);
    const CPwProgressBar *const bar = services.Progress_Bar();
    const CPwLabel *const label = services.Progress_Label();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(label->IsVisible());

    // A report before any pass has begun; the bar must still start from 0 of 4 afterwards.
    services.Report_Progress(2, 1, 4);
    services.Begin_Pass(2, "LOADING_PROGRESS_SECOND_PASS", 4);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(bar->GetRange(), 4);
    EXPECT_EQ(bar->GetPos(), 0);
    EXPECT_EQ(label->text, std::wstring(Global_String_Table().Lookup(L"LOADING_PROGRESS_SECOND_PASS")));
    // In front of what the application showed before, the caption on top.
    const std::vector<CPwWidget *> &children = parent->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1], bar);
    EXPECT_EQ(children[2], label);
    // Along the foot of the screen, the caption just above the bar.
    EXPECT_EQ(bar->GetEdgeValues().top, 0.98f);
    EXPECT_EQ(bar->GetEdgeValues().bottom, 1.0f);
    EXPECT_EQ(label->GetEdgeValues().top, 0.92f);

    services.Report_Progress(2, 3, 4);
    EXPECT_EQ(bar->GetPos(), 3);
    services.End_Progress();
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(label->IsVisible());
  }
  // The services took their widgets with them.
  EXPECT_EQ(parent->GetChildren().size(), 1u);
  Destroy_Parent(parent);
}

TEST_F(Engine_Game_Set_Services_Test, A_Network_Load_Sends_Each_Pass_And_Its_Percentage_And_Shows_Nothing) {
  // Two files with one blueprint each, so stages 2 and 3 have two items apiece to count.
  root.Write("data.pmp/Quellvane Game Set/Progress.gsf",
             "VERSION 3.1\nNAME \"Progress\"\nLINK_GAME_SET \"Progress\\\\Linked.gsf\"\n"
             "CHARACTER \"Root unit\"\nEND_CHARACTER\n");
  root.Write("data.pmp/Quellvane Game Set/Progress/Linked.gsf",
             "VERSION 3.1\nCHARACTER \"Linked unit\"\nEND_CHARACTER\n");
  CPwWidget *const parent = Make_Parent();
  Recording_Network network;
  {
    Engine_Game_Set_Services services(false, 1);
    // The load finds its services through Game_Set, so they must be installed first.
    services.Install();
    services.Set_Progress_Parent(parent);
    services.Set_Load_Network(&network);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Progress.gsf"));
    EXPECT_FALSE(services.Progress_Bar()->IsVisible());
    EXPECT_FALSE(services.Progress_Label()->IsVisible());
    // Unloaded while the services are still installed, before the scope ends and takes them away.
    Game_Set::Unload();
  }
  Destroy_Parent(parent);

  EXPECT_EQ(network.pumps, network.sent.size());
  std::map<int32_t, std::vector<int32_t>> byStage;
  // Starts at 1, so a stage below the first pass fails as well as a step backwards.
  int32_t lastStage = 1;
  for (const auto &[stage, percent] : network.sent) {
    EXPECT_GE(stage, lastStage) << "stages come in pass order";
    lastStage = stage;
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    byStage[stage].push_back(percent);
  }
  // Through the root file's lines; each file read; each late blueprint.
  ASSERT_GE(byStage[1].size(), 3u);
  EXPECT_TRUE(std::is_sorted(byStage[1].begin(), byStage[1].end()));
  EXPECT_GT(byStage[1].back(), 50);
  // Two items are reported as 0 of 2 and 1 of 2, hence 0 and 50; no 100 is sent when the stage is
  // done.
  EXPECT_EQ(byStage[2], (std::vector<int32_t>{0, 50}));
  ASSERT_EQ(byStage[3].size(), 2u);
  EXPECT_EQ(byStage[3][0], 0);
  EXPECT_EQ(byStage[3][1], 50);
}

}  // namespace engine_game_set_services_test
