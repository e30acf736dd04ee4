/*
 * Renders frames through a facade with two scenes to show which of them moves a particle store
 * forward. The generator in the panel scene emits into the store of its system definition, and
 * that store is aged and drawn by the passes of the world scene, although the world holds no
 * generator. The system file must be written before the file manager mounts the directory, and the
 * definition is released before the facade shuts down.
 */
#include "Engine_Fixture.h"
#include "Particle_Fixture.h"

#include "v/Particle_system/Generator.h"
#include "v/Particle_system/System_definition.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"

#include <gtest/gtest.h>

namespace particle_scene_pass_test {

using namespace particle_fixture;

namespace {

// A facade with a display, a panel scene that draws no particles holding a
// generator, and a world scene that does.
class Particle_scene_pass : public Engine_Fixture {
 protected:
  Particle_scene_pass() {
    root.Write("data.pmp/Particle_Systems/Fume.PSystem", Points_System());
    EXPECT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    options.fullscreen.Set(0);
    facade = std::make_unique<Game_interface>(options, services, Take_System());
    facade->Particle_manager().Set_File_Services(&files);
    EXPECT_TRUE(facade->Set_Display_Mode(640, 480));
    definition = facade->Particle_manager().Get_System("Particle_Systems\\Fume.PSystem");
  }
  ~Particle_scene_pass() override {
    facade->Particle_manager().Release_System(definition);
    facade->Shutdown();
    Delete_Game_File_Manager();
  }

  Counting_store &Store() { return dynamic_cast<Counting_store &>(definition->Store()); }

  Temp_Directory root;
  Test_file_services files;
  std::unique_ptr<Game_interface> facade;
  Particle_system::System_definition *definition = nullptr;
  Camera camera{options};
};

TEST_F(Particle_scene_pass, A_Scene_Without_Particles_Still_Emits_And_The_Next_Particle_Pass_Ages_And_Draws) {
  ASSERT_NE(definition, nullptr) << facade->Particle_manager().Last_Error();
  Scene_manager panel(options, 0);
  Scene_manager world(options, 1);
  // Handed to the scene's root, so the test does not delete it.
  panel.Root().add_child(new Particle_system::Generator(*definition));
  {
    // Render_Frame takes only a time: a view takes part in a frame by being alive on the facade.
    // The inner block ends both views before their scenes.
    Game_view panelView(*facade, panel, Screen_rect::Full_Screen(), camera, false);
    facade->Render_Frame(1000);
    facade->Render_Frame(1320);
    ASSERT_EQ(Store().Count(), 3u);
    EXPECT_EQ(Store().draws, 0) << "no pass of this scene draws particles";
    EXPECT_EQ(Store().age[0], 0.0f) << "nor ages them";

    Game_view worldView(*facade, world, Screen_rect::Full_Screen(), camera, false);
    facade->Render_Frame(1640);
    facade->Render_Frame(1740);
  }
  // One draw for each of the two frames rendered since the world view was made.
  EXPECT_EQ(Store().draws, 2);
  // Born 0.32 s before the world's first pass, aged 0.1 s by its second,
  // each emission aging the particles of its own frame further.
  EXPECT_EQ(Store().Count(), 7u);
  EXPECT_GT(Store().age[0], 0.09f);
}

}  // namespace

}  // namespace particle_scene_pass_test
