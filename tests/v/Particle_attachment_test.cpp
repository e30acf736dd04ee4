/*
 * Follows an attachment point from its tag in a mesh file to the particle node hung on a
 * renderable. A tag "PS_" plus a name leads to that name's system file, while the trail tag needs
 * no file. The fixture writes meshes and systems into a temporary data area, loads them through
 * the animation cache, and reads the manager's counters to see what was parsed and shared. Models
 * are taken off their renderables before the cache releases them.
 */
#include "Model_Fixtures.h"
#include "Particle_Fixture.h"

#include "v/Particle_system/Factory.h"
#include "v/Particle_system/Generator.h"
#include "v/Particle_system/Particle_trail.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Full_transform_attachment_point.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Renderable.h"

#include <gtest/gtest.h>

namespace particle_attachment_test {

using namespace particle_fixture;
using model_fixtures::Bytes;

namespace {

// The golden mesh with its one attachment point renamed.
std::string Mesh_With_Point(const std::string &tag) {
  const Bytes golden = model_fixtures::Golden_Mesh();
  std::string text(golden.data.begin(), golden.data.end());
  // The terminating zero is part of both the search and the replacement, so a longer tag such as
  // "PS_tRaIl" merely shifts the blocks behind it. It is added as a char because a zero inside a C
  // string literal would end the string there.
  const std::string old = std::string("AT_Hand") + '\0';
  text.replace(text.find(old), old.size(), tag + '\0');
  return text;
}

class Particle_attachment : public Particle_Test {
 protected:
  // Loading a mesh with a particle tag asks the manager for the system, so it is set before any
  // test loads one.
  Particle_attachment() { meshes.Set_Particle_Manager(&Manager()); }
  // Runs before the base destructor shuts the facade down, so the meshes return their definitions
  // while the manager still exists.
  ~Particle_attachment() override { cache.Release_All(); }

  void Write_Mesh(const std::string &name, const std::string &tag) {
    root.Write("data.pmp/Units/" + name + ".Mesh3", Mesh_With_Point(tag));
  }

  // Declared before the cache, which is built on it and must be destroyed first.
  Mesh_cache meshes;
  Animation_cache cache{meshes, true};
};

TEST_F(Particle_attachment, Two_Models_Naming_One_File_Share_Its_Definition_And_Store_And_Read_It_Once) {
  Write_System("Fume", Points_System());
  Write_Mesh("Chimney", "PS_Fume");
  Write_Mesh("Forge", "PS_Fume");
  Animation_resource *chimney = cache.Load("Units\\Chimney.Mesh3", "Units", 1);
  Animation_resource *forge = cache.Load("Units\\Forge.Mesh3", "Units", 1);
  ASSERT_NE(chimney, nullptr) << cache.Get_Error();
  ASSERT_NE(forge, nullptr) << cache.Get_Error();
  EXPECT_EQ(Manager().Files_Read(), 1u);
  EXPECT_EQ(files.storesMade, 1);
  Renderable first;
  Renderable second;
  first.Set_Model(chimney, 0);
  second.Set_Model(forge, 0);
  // Walks renderable, attachment point, generator. A lambda returning a value cannot use
  // ASSERT_NE, so it yields null and the callers assert on that.
  const auto generator_of = [](const Renderable &renderable) {
    const auto *point = dynamic_cast<Full_transform_attachment_point *>(renderable.Children().front());
    EXPECT_NE(point, nullptr);
    return point != nullptr ? dynamic_cast<Particle_system::Generator *>(point->Children().front()) : nullptr;
  };
  const Particle_system::Generator *a = generator_of(first);
  const Particle_system::Generator *b = generator_of(second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(&a->Store(), &b->Store());
  first.Set_Model(nullptr, 0);
  second.Set_Model(nullptr, 0);
  cache.Release(chimney);
  cache.Release(forge);
  EXPECT_EQ(Manager().System_Count(), 0u) << "the meshes gave the definition back";
}

TEST_F(Particle_attachment, A_Trail_Point_In_Any_Case_Hangs_A_Trail) {
  Write_Mesh("Sword", "PS_tRaIl");
  Animation_resource *sword = cache.Load("Units\\Sword.Mesh3", "Units", 1);
  ASSERT_NE(sword, nullptr) << cache.Get_Error();
  Renderable holder;
  holder.Set_Model(sword, 0);
  const auto *point = dynamic_cast<Full_transform_attachment_point *>(holder.Children().front());
  ASSERT_NE(point, nullptr);
  EXPECT_NE(dynamic_cast<Particle_system::Particle_trail *>(point->Children().front()), nullptr);
  // No Trail.PSystem was written, and none was looked for: the trail tag is recognised before any
  // file is read.
  EXPECT_EQ(Manager().Files_Read(), 0u);
  holder.Set_Model(nullptr, 0);
  cache.Release(sword);
}

TEST_F(Particle_attachment, A_Point_Whose_File_Is_Missing_Fails_With_The_Parse_Error_And_Its_Mesh_Does_Not_Load) {
  const std::string text = Mesh_With_Point("PS_Gone");
  // Skips the three 32-bit words at the head of the mesh, so the reader starts at the attachment
  // block.
  const std::vector<uint8_t> bytes(text.begin() + 12, text.end());
  Model_file_reader reader(bytes);
  // Consumes the number of points, leaving the reader at the tag, where Read_Manufacturer begins.
  ASSERT_EQ(reader.U16(), 1u);
  std::string error;
  EXPECT_EQ(Attachment_point_factory::Read_Manufacturer(reader, cache, "Units", error), nullptr);
  EXPECT_NE(error.find("Gone.PSystem"), std::string::npos) << error;
  EXPECT_NE(error.find("Parse error on attachment point identifier, tag:'PS_Gone'\n"), std::string::npos) << error;

  // The same failure through the whole load path: the mesh is refused and leaves no entry in the
  // mesh cache.
  Write_Mesh("Hut", "PS_Gone");
  EXPECT_EQ(cache.Load("Units\\Hut.Mesh3", "Units", 1), nullptr);
  EXPECT_EQ(meshes.Size(), 0u);
}

}  // namespace

}  // namespace particle_attachment_test
