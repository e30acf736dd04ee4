/*
 * Checks that a mesh takes its materials from the display's cache when it is loaded and gives them
 * back when its last holder releases it. The fixture writes the mesh and its texture and makes the
 * driver, but does not connect the mesh cache to the material cache. A test that wants materials
 * has to call Set_Material_Cache before Load; the other one shows loading without it.
 */
#include "Driver_Fixture.h"
#include "Model_Fixtures.h"
#include "Texture_Files.h"

#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Mesh_cache.h"

#include <gtest/gtest.h>

namespace mesh_materials_test {

using namespace model_fixtures;

namespace {

// The golden mesh, a textured and an untextured record, with its texture
// in the mesh's folder.
class Mesh_materials : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    const Bytes mesh = Golden_Mesh();
    files.Write("Units/Golden.Mesh3", std::string(mesh.data.begin(), mesh.data.end()));
    files.Write_Tga("Units/Skin.tga", 8, 8, 0x336699);
    Make_Driver();
  }

  Texture_Files files;
  Mesh_cache meshes;
  Animation_cache animations{meshes, true};
};

}  // namespace

TEST_F(Mesh_materials, A_Mesh_Loaded_With_A_Display_Holds_A_Material_Per_Record_Until_It_Goes) {
  Material_cache &materials = display->Materials();
  meshes.Set_Material_Cache(&materials);
  // The cache may already hold entries, so the end of the test compares against this count and not
  // against zero.
  const size_t before = materials.Entry_Count();
  Mesh_handle *handle = meshes.Load("Units\\Golden.Mesh3", "Units", 1);
  ASSERT_NE(handle, nullptr) << meshes.Get_Error();
  const Mesh &mesh = *handle->mesh;
  ASSERT_EQ(mesh.materials.size(), 2u);
  Cached_material *textured = mesh.materials[0].material;
  ASSERT_NE(textured, nullptr);
  EXPECT_EQ(textured->Reference_Count(), 1);
  // Fetching the untextured material for the comparison takes a reference of its own, which is
  // released below so that it does not keep the entry alive.
  Cached_material *untextured = materials.Get_Untextured(false, true);
  EXPECT_EQ(mesh.materials[1].material, untextured) << "kind 3 ignores its name";
  EXPECT_NE(textured, untextured);
  materials.Release(untextured);

  Mesh_handle *again = meshes.Load("UNITS/golden.mesh3", "Units", 1);
  EXPECT_EQ(textured->Reference_Count(), 1) << "a shared mesh takes nothing more";
  meshes.Release(again);
  // This is the last reference to the mesh, so its materials go back now; releasing the second
  // handle only lowered the mesh's count.
  meshes.Release(handle);
  EXPECT_EQ(materials.Entry_Count(), before);
}

TEST_F(Mesh_materials, A_Mesh_Loaded_Without_A_Display_Holds_No_Materials) {
  Mesh_handle *handle = meshes.Load("Units\\Golden.Mesh3", "Units", 1);
  ASSERT_NE(handle, nullptr) << meshes.Get_Error();
  EXPECT_EQ(handle->mesh->materials[0].material, nullptr);
  // The folder is still joined to the texture's name, so the record says what to fetch even though
  // nothing was fetched.
  EXPECT_EQ(handle->mesh->materials[0].baseName, "Units\\Skin.tga");
  meshes.Release(handle);
}

}  // namespace mesh_materials_test
