/*
 * Runs whole generators, built from system files, through render passes and checks emission,
 * drawing of children and the lifetime of definitions and stores. Make fetches a definition from
 * the manager and hangs a counting child on a new generator; Pass then renders one frame with a
 * chosen tag and time. Two kinds of reference are kept apart: the definitions counted by the
 * manager, which tests give back with Release_System, and the hold each generator has on its
 * store.
 */
#include "Particle_Fixture.h"

#include "v/Particle_system/Factory.h"
#include "v/Particle_system/Generation_decision.h"
#include "v/Particle_system/Generator.h"
#include "v/Particle_system/System_definition.h"
#include "v/Structures/Render_context.h"

#include <gtest/gtest.h>

namespace particle_generator_test {

using namespace particle_fixture;
using Particle_system::Generator;
using Particle_system::System_definition;

namespace {

// Counts the passes that reach it, to show whether a generator draws below.
class Counting_node : public Scene_node {
 public:
  void render(Render_context &) override { ++renders; }
  int renders = 0;
};

class Particle_generator : public Particle_Test {
 protected:
  // A generator of the named system with a counting child.
  std::unique_ptr<Generator> Make(const std::string &name) {
    // Kept in the fixture so that the destructor can give it back. Calling Make again overwrites
    // it, so a test that does so has to release the earlier definition first.
    definition = Manager().Get_System(Path(name));
    EXPECT_NE(definition, nullptr) << Manager().Last_Error();
    auto made = std::make_unique<Generator>(*definition);
    // Handed to the generator, so the test never deletes it; the pointer is only good while that
    // generator lives.
    child = new Counting_node;
    made->add_child(child);
    return made;
  }
  // Several tests release the definition themselves, so this also runs on one already given back.
  // It comes before the base destructor shuts the facade down.
  ~Particle_generator() override { Manager().Release_System(definition); }

  // One pass of the generator: the frame's tag and its time in ms.
  static void Pass(Generator &generator, const uint32_t tag, const uint32_t time, const uint32_t drawChildren = 1) {
    // A fresh context for each pass, so any continuity between frames comes from what the
    // generator remembers.
    Render_context context;
    context.passTag = tag;
    context.time = time;
    context.drawChildren = drawChildren;
    generator.render(context);
  }

  System_definition *definition = nullptr;
  Counting_node *child = nullptr;
};

TEST_F(Particle_generator, Emits_Only_From_The_Second_Of_Consecutive_Frames) {
  Write_System("Fume", Points_System());
  auto generator = Make("Fume");
  Pass(*generator, 1, 1000);
  EXPECT_EQ(generator->Store().Count(), 0u) << "a generator drawn once emits nothing";
  Pass(*generator, 3, 1320);
  EXPECT_EQ(generator->Store().Count(), 0u) << "a frame was missed in between";
  // Measured from tag 3, which began a new run: 1640 - 1320 = 320 ms, or 3.2 intervals, rounded to
  // 3.
  Pass(*generator, 4, 1640);
  EXPECT_EQ(generator->Store().Count(), 3u) << "0.32 s at 0.1 s an emission";
  EXPECT_EQ(child->renders, 3);
}

TEST_F(Particle_generator, Outside_The_View_Breaks_The_Run_And_Draws_Nothing_Below) {
  Write_System("Fume", Points_System());
  auto generator = Make("Fume");
  Pass(*generator, 1, 0);
  Pass(*generator, 2, 320);
  ASSERT_TRUE(generator->Decision().Is_Continuous());
  ASSERT_EQ(child->renders, 2);
  // With drawChildren at 0 the pass counts as outside the view. Its tag does follow the last one,
  // so the run is broken by the flag and not by a gap.
  Pass(*generator, 3, 640, 0);
  EXPECT_FALSE(generator->Decision().Is_Continuous());
  EXPECT_EQ(child->renders, 2);
  EXPECT_EQ(generator->Store().Count(), 3u) << "nothing more was emitted";
}

TEST_F(Particle_generator, A_Detail_Level_Above_The_Option_Emits_Nothing_But_Draws_Below) {
  options.particle_system_detail_level.Set(2);
  struct Case {
    int level;
    uint32_t emitted;
  } cases[] = {{3, 0}, {2, 3}};
  for (const Case &c : cases) {
    // A name for each level gives each its own file and store, so the counts do not add up across
    // the cases.
    const std::string name = "Level" + std::to_string(c.level);
    Write_System(name, Points_System("0.1", c.level));
    auto generator = Make(name);
    Pass(*generator, 1, 0);
    Pass(*generator, 2, 320);
    EXPECT_EQ(generator->Store().Count(), c.emitted) << "detail level " << c.level;
    EXPECT_EQ(child->renders, 2) << "detail level " << c.level;
    // Needed before the next Make replaces the pointer. The generator is still alive here and goes
    // at the end of the iteration.
    Manager().Release_System(definition);
  }
}

TEST_F(Particle_generator, A_Failed_Path_Is_Read_Again_On_The_Next_Request) {
  EXPECT_EQ(Manager().Get_System(Path("Late")), nullptr);
  EXPECT_NE(Manager().Last_Error().find("Late.PSystem"), std::string::npos) << Manager().Last_Error();
  EXPECT_EQ(Manager().Get_System(Path("Late")), nullptr);
  // Failed attempts count as reads too, and a failure is not remembered, which lets the file
  // written next be found.
  EXPECT_EQ(Manager().Files_Read(), 2u);
  Write_System("Late", Points_System());
  definition = Manager().Get_System(Path("Late"));
  EXPECT_NE(definition, nullptr);
  EXPECT_EQ(Manager().Files_Read(), 3u);
  EXPECT_EQ(Manager().System_Count(), 1u);
}

TEST_F(Particle_generator, Generators_Of_One_File_Share_Its_Store_Which_Outlives_The_Definition) {
  Write_System("Fume", Points_System());
  auto first = Make("Fume");
  // Same address, but a second reference: it takes both releases below to bring System_Count to 0.
  System_definition *again = Manager().Get_System(Path("Fume"));
  EXPECT_EQ(again, definition);
  EXPECT_EQ(Manager().Files_Read(), 1u);
  EXPECT_EQ(files.storesMade, 1);
  Generator second(*again);
  EXPECT_EQ(&second.Store(), &first->Store());
  Manager().Release_System(again);
  Manager().Release_System(definition);
  EXPECT_EQ(Manager().System_Count(), 0u) << "the last reference went";
  // The definition is gone by now, yet both passes still emit into the shared store.
  Pass(*first, 1, 0);
  Pass(*first, 2, 320);
  EXPECT_EQ(first->Store().Count(), 3u) << "the generators hold the store";
}

TEST_F(Particle_generator, Release_All_Empties_The_Stores_And_After_Free_Systems_References_Only_Clear) {
  Write_System("Fume", Points_System());
  auto generator = Make("Fume");
  Pass(*generator, 1, 0);
  Pass(*generator, 2, 320);
  ASSERT_EQ(Manager().Running_Count(), 1u);
  EXPECT_EQ(Manager().Particle_Count(), 3u);
  Manager().Release_All();
  EXPECT_EQ(generator->Store().Count(), 0u);
  EXPECT_EQ(Manager().Running_Count(), 0u);

  // Meshes may outlive the facade's shutdown: their references then only
  // clear, and no file is read any more.
  Manager().Free_Systems();
  EXPECT_EQ(Manager().System_Count(), 0u);
  Manager().Release_System(definition);
  EXPECT_EQ(definition, nullptr);
  EXPECT_EQ(Manager().Get_System(Path("Fume")), nullptr);
  // Release_All emptied the store but did not break the run: tag 3 follows tag 2 after 320 ms, so
  // three new particles appear.
  Pass(*generator, 3, 640);
  EXPECT_EQ(generator->Store().Count(), 3u) << "the generator keeps its store";
}

}  // namespace

}  // namespace particle_generator_test
