#pragma once

#include "Test_services.h"

#include "core/Game_file_manager.h"
#include "platform/Registry.h"
#include "platform/Render_System.h"
#include "tests/core/Temp_Directory.h"
#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Manager.h"
#include "v/Particle_system/Particles.h"
#include "v/Particle_system/System_file_services.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace particle_fixture {

// A store that counts its draws and draws nothing.
class Counting_store : public Particle_system::Particles {
 public:
  using Particles::Particles;
  void Draw(Render_context &) override { ++draws; }
  int draws = 0;
};

// Stores of the test's own kind for every system, with no sprites or meshes.
class Test_file_services : public Particle_system::System_file_services {
 public:
  float Gravity() const override { return -9.81f; }
  Sprite *Load_Sprite(const std::string &fileName, std::string &error) override {
    error = "no sprite " + fileName;
    return nullptr;
  }
  void Free_Sprite(Sprite *&sprite) override { sprite = nullptr; }
  Mesh_handle *Load_Mesh(const std::string &fileName, std::string &error) override {
    error = "no mesh " + fileName;
    return nullptr;
  }
  void Release_Mesh(Mesh_handle *&mesh) override { mesh = nullptr; }
  Particle_system::Particles *Create_Store(Particle_system::Store_request &request,
                                           Particle_system::Manager &manager, std::string &) override {
    ++storesMade;
    return new Counting_store(request.minimumAge, request.maximumAge, std::move(request.colour), request.forces,
                              request.capacity, &manager);
  }
  int storesMade = 0;
};

// A system of points that live three seconds, emitted every interval
// seconds by decisions of the given detail level, rising at one unit a
// second from the generator.
inline std::string Points_System(const std::string &interval = "0.1", const int detailLevel = 3) {
  return "Particles\n{\nMax_Particles 100\nMax_Age_Range 1 3\nColour_Fn\n{\nStatic\n{\nColour 255 255 255 255\n}\n}\n"
         "Points\n}\nGeneration_Decision\n{\nDetail_Level " +
         std::to_string(detailLevel) + "\nInterval " + interval +
         "\n}\nState_Generation\n{\nPosition\n{\nPoint\n}\nVelocity\n{\nMagnitude_Range 1 1\nDirection\n{\n"
         "World_Relative\nVector 0 1 0\n}\n}\n}\n";
}

// A facade without a display whose particle manager reads the systems
// from a data area through the test's services.
class Particle_Test : public testing::Test {
 protected:
  Particle_Test() {
    root.Write("data.pmp/Readme.txt", "particle systems");
    EXPECT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Manager().Set_File_Services(&files);
  }
  ~Particle_Test() override {
    facade.Shutdown();
    Delete_Game_File_Manager();
  }

  Particle_system::Manager &Manager() { return facade.Particle_manager(); }
  // A system file in the option's particle folder.
  void Write_System(const std::string &name, const std::string &text) {
    root.Write("data.pmp/Particle_Systems/" + name + ".PSystem", text);
  }
  static std::string Path(const std::string &name) { return "Particle_Systems\\" + name + ".PSystem"; }

  Temp_Directory root;
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Test_file_services files;
  Game_interface facade{options, services, nullptr};
};

}  // namespace particle_fixture
