#include "Particle_Fixture.h"

#include "core/Diagnostic_Trace.h"
#include "v/Particle_system/System_definition.h"

#include <string>
#include <vector>

namespace particle_mesh_nesting_test {

namespace {

using particle_fixture::Particle_Test;
using particle_fixture::Points_System;
using particle_fixture::Test_file_services;

// Meshes as the mesh cache gives them to particles: mesh "<name>.Mesh3"
// carries a point that hangs system <name>, read through the manager while
// the outer system is still being read. The answer of each such read is
// kept; the mesh itself is never made.
class Nesting_services : public Test_file_services {
 public:
  Mesh_handle *Load_Mesh(const std::string &fileName, std::string &error) override {
    const std::string system = fileName.substr(0, fileName.size() - std::string(".Mesh3").size());
    Particle_system::System_definition *definition =
        manager->Get_System("Particle_Systems\\" + system + ".PSystem");
    answers.push_back(definition != nullptr);
    error = definition != nullptr ? "no mesh " + fileName : manager->Last_Error();
    manager->Release_System(definition);
    return nullptr;
  }
  Particle_system::Manager *manager = nullptr;
  std::vector<bool> answers;
};

class Particle_Mesh_Nesting_Test : public Particle_Test {
 protected:
  Particle_Mesh_Nesting_Test() {
    nesting.manager = &Manager();
    Manager().Set_File_Services(&nesting);
  }
  // A system whose particles are the given mesh.
  void Write_Mesh_System(const std::string &name, const std::string &mesh) {
    std::string text = Points_System();
    text.replace(text.find("Points\n"), 7, "Mesh \"" + mesh + ".Mesh3\"\n");
    Write_System(name, text);
  }

  Nesting_services nesting;
};

// A system whose mesh hangs the system itself would be read for ever.
// The refusal is told as it happens, whatever the asker makes of it.
TEST_F(Particle_Mesh_Nesting_Test, ASystemHangingItselfInItsMeshIsRefusedNamingTheFile) {
  Write_Mesh_System("Loop", "Loop");
  std::string warnings;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&warnings](const std::string &text) { warnings += text; });
  EXPECT_EQ(Manager().Get_System(Path("Loop")), nullptr);
  Set_Diagnostic_Sink(previous);
  EXPECT_EQ(nesting.answers, std::vector<bool>{false});
  EXPECT_NE(Manager().Last_Error().find("Particle_Systems\\Loop.PSystem' holds itself through a mesh"),
            std::string::npos)
      << Manager().Last_Error();
  EXPECT_EQ(warnings.find("Warning: Particle system '"), 0u) << warnings;
  EXPECT_NE(warnings.find("Particle_Systems\\Loop.PSystem' holds itself through a mesh\n"), std::string::npos)
      << warnings;
}

// Systems in meshes of systems nest at most MAX_NESTING deep: the
// innermost of a chain that deep is read, one deeper is refused.
TEST_F(Particle_Mesh_Nesting_Test, AChainOfSystemsInMeshesIsReadUpToTheNestingLimit) {
  constexpr size_t LIMIT = Particle_system::Manager::MAX_NESTING;
  for (const size_t depth : {LIMIT, LIMIT + 1}) {
    SCOPED_TRACE(depth);
    nesting.answers.clear();
    const std::string prefix = "Depth" + std::to_string(depth) + "_";
    for (size_t level = 1; level < depth; ++level) {
      Write_Mesh_System(prefix + std::to_string(level), prefix + std::to_string(level + 1));
    }
    Write_System(prefix + std::to_string(depth), Points_System());
    std::string warnings;
    const Diagnostic_Sink previous = Set_Diagnostic_Sink([&warnings](const std::string &text) { warnings += text; });
    EXPECT_EQ(Manager().Get_System(Path(prefix + "1")), nullptr);
    Set_Diagnostic_Sink(previous);
    ASSERT_EQ(nesting.answers.size(), depth - 1);
    EXPECT_EQ(nesting.answers.front(), depth == LIMIT);
    if (depth > LIMIT) {
      EXPECT_NE(Manager().Last_Error().find(prefix + std::to_string(depth) + ".PSystem' hangs in meshes of systems more than 8 deep"),
                std::string::npos)
          << Manager().Last_Error();
      EXPECT_EQ(warnings.find("Warning: Particle system '"), 0u) << warnings;
    }
  }
}

}  // namespace

}  // namespace particle_mesh_nesting_test
