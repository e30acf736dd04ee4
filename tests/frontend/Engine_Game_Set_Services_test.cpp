#include "core/Game_file_manager.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Animation_Extents.h"
#include "gameset/Game_Set.h"
#include "tests/core/Temp_Directory.h"
#include "tests/v/Model_Fixtures.h"
#include "v/Structures/Mesh.h"

#include "platform/Tick_Count.h"

#include <gtest/gtest.h>

#include <set>

using namespace model_fixtures;

namespace {

std::string Text(const Bytes &bytes) { return std::string(bytes.data.begin(), bytes.data.end()); }

class Engine_Game_Set_Services_Test : public testing::Test {
 protected:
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

TEST_F(Engine_Game_Set_Services_Test, Installing_Lends_The_Caches_And_The_Extents_Reader_Until_Destroyed) {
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
    EXPECT_EQ(x, box.corner.x + box.size.x);
    EXPECT_EQ(z, box.corner.z + box.size.z);
    services.Release_Animation(walk);
    EXPECT_EQ(services.Animations().Size(), 0u);
  }
  EXPECT_EQ(Game_Set::Get_Services(), nullptr);
  float x = 0.0f;
  float z = 0.0f;
  EXPECT_FALSE(Animation_Extents::Get(nullptr, x, z));
  EXPECT_EQ(Animation_Extents::Read, nullptr);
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
  Animation_resource *both = services.Combine_Animations(walk, run);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->bundle->animations.size(), 2u);
  EXPECT_EQ(services.Animations().Size(), 0u) << "the named models went with their handles";
  EXPECT_EQ(services.Combine_Animations(both, nullptr), both);
  services.Release_Animation(both);
  EXPECT_EQ(services.Attachment_Tag_Id("PP_"), 0u);
  EXPECT_EQ(services.Attachment_Tag_Id("mi_"), 9u);
}

namespace {

uint32_t fakeNow = 0;
uint32_t Fake_Tick() { return fakeNow; }

TEST(Engine_Game_Set_Services, Progress_Redraws_At_Each_Pass_And_Then_After_More_Than_800_Ms) {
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
  for (const auto &step : steps) {
    fakeNow = step.now;
    services.Report_Progress(1, 5, 10);
    EXPECT_EQ(step.frames, frames) << step.now;
  }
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
  EXPECT_EQ(10u, services.Attachment_Tag_Id("XX_"));
}

}  // namespace
