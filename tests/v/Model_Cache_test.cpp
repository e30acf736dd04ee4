/*
 * Tests the sharing, counting and release of models and of the meshes beneath them. Files are
 * written to a temporary data area before the file manager starts, and the animation cache loads
 * through the mesh cache, so a model holds a mesh handle and, through attachment points, further
 * models. References flow back the same way: releasing a model gives up its mesh and what hangs on
 * it. The sizes of both caches are compared to show that nothing is left behind.
 */
#include "core/Game_file_manager.h"
#include "tests/core/Temp_Directory.h"
#include "tests/v/Model_Fixtures.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Mesh_cache.h"

#include <gtest/gtest.h>

namespace model_cache_test {

using namespace model_fixtures;

namespace {

std::string Text(const Bytes &bytes) { return std::string(bytes.data.begin(), bytes.data.end()); }

// The golden mesh and its animation as files of a data area, with a second
// mesh whose attachment point hangs the first on itself.
class Model_Cache : public testing::Test {
 protected:
  // Other.Anim3 names the same mesh in different case, and Self.Mesh3 names itself. Cut.Mesh3
  // loses its last 40 bytes, which lie behind the attachment block, so its carried model is
  // already loaded when reading fails.
  Model_Cache() {
    root.Write("data.pmp/Units/Golden.Mesh3", Text(Golden_Mesh()));
    root.Write("data.pmp/Units/Walk.Anim3", Text(Golden_Animation()));
    root.Write("data.pmp/Units/Other.Anim3", Text(Golden_Animation("golden.MESH3")));
    root.Write("data.pmp/Units/Carrier.Mesh3", Text(Golden_Mesh(nullptr, "Units\\Golden.Mesh3")));
    root.Write("data.pmp/Units/Self.Mesh3", Text(Golden_Mesh(nullptr, "Units\\Self.Mesh3")));
    Bytes cut = Golden_Mesh(nullptr, "Units\\Golden.Mesh3");
    cut.data.erase(cut.data.end() - 40, cut.data.end());
    root.Write("data.pmp/Units/Cut.Mesh3", Text(cut));
    Game_file_manager::Start(root.Wide());
  }
  ~Model_Cache() override { Delete_Game_File_Manager(); }

  Temp_Directory root;
  Mesh_cache meshes;
  // Declared after the mesh cache it refers to, so it is destroyed before it.
  Animation_cache cache{meshes, true};
};

TEST_F(Model_Cache, Names_In_Other_Case_And_Slashes_Share_One_Model_And_One_Mesh_Handle) {
  Animation_resource *walk = cache.Load("Units\\Walk.Anim3", "Units", 1);
  ASSERT_NE(walk, nullptr) << cache.Get_Error();
  Animation_resource *again = cache.Load("units/WALK.anim3", "Units", 1);
  EXPECT_EQ(again, walk);
  EXPECT_EQ(walk->referenceCount, 2u);
  Animation_resource *still = cache.Load("UNITS/golden.mesh3", "Units", 1);
  ASSERT_NE(still, nullptr);
  Mesh_handle *direct = meshes.Load("units\\Golden.Mesh3", "Units", 1);
  EXPECT_EQ(direct, walk->bundle->mesh);
  EXPECT_EQ(direct, still->bundle->mesh);
  // One reference each from the animated model, the still model and the direct load; loading the
  // walk twice added to the model's count but not to the mesh's.
  EXPECT_EQ(direct->referenceCount, 3u);
  EXPECT_EQ(meshes.Size(), 1u);
  meshes.Release(direct);
  // Release takes the pointer by reference and clears it. The mesh itself stays, as two models
  // still hold it.
  EXPECT_EQ(direct, nullptr);
  // The same model is released through both pointers, once for each Load.
  cache.Release(again);
  cache.Release(walk);
  cache.Release(still);
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(meshes.Size(), 0u);
}

TEST_F(Model_Cache, Failed_Loads_Keep_Nothing_And_Give_Back_What_They_Took) {
  EXPECT_EQ(cache.Load("Units\\Missing.Anim3", "Units", 1), nullptr);
  EXPECT_EQ(cache.Load("Units\\Golden.txt", "Units", 1), nullptr);
  // The cut file loads its attachment model before failing; both go.
  EXPECT_EQ(cache.Load("Units\\Cut.Mesh3", "Units", 1), nullptr);
  // Both caches have to be empty, because a failed load gives back the carried model and that
  // model's mesh as well.
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(meshes.Size(), 0u);
  // A model hung on itself would load forever: the point carries none.
  Animation_resource *self = cache.Load("Units\\Self.Mesh3", "Units", 1);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->bundle->mesh->mesh->attachmentPoints[0]->model, nullptr);
  Animation_resource *carrier = cache.Load("Units\\Carrier.Mesh3", "Units", 1);
  ASSERT_NE(carrier, nullptr);
  EXPECT_NE(carrier->bundle->mesh->mesh->attachmentPoints[0]->model, nullptr);
  cache.Release(carrier);
  cache.Release(self);
  EXPECT_EQ(cache.Size(), 0u) << "the carried model went with its carrier";
}

// Links 0 .. count - 1, each hanging the next on its point; the last carries none.
void Write_Chain(const Temp_Directory &root, const size_t count) {
  // Later calls overwrite the earlier links, so a link that used to end a shorter chain now
  // carries the next one.
  for (size_t link = 0; link < count; ++link) {
    const std::string next = link + 1 < count ? "Chain\\Link" + std::to_string(link + 1) + ".Mesh3" : "";
    root.Write("data.pmp/Chain/Link" + std::to_string(link) + ".Mesh3", Text(Golden_Mesh(nullptr, next)));
  }
}

// The limit is 64, so links 0 to 63 load and link 64 is the first refused. Chains of 65 and of
// 2000 therefore fail at the same file with the same message, and everything loaded up to there is
// released again.
TEST_F(Model_Cache, A_Chain_Of_Models_Past_The_Nesting_Limit_Is_Refused_Naming_The_File) {
  const size_t limit = Animation_cache::MAX_NESTED_LOADS;
  // 2000 links ran the loader out of stack before the limit.
  for (const size_t links : {limit, limit + 1, size_t{2000}}) {
    Write_Chain(root, links);
    Animation_resource *head = cache.Load("Chain\\Link0.Mesh3", "Chain", 1);
    if (links == limit) {
      ASSERT_NE(head, nullptr) << cache.Get_Error();
      // Each link is a model of its own in the cache, held by the link before it, so releasing the
      // head lets the whole chain go.
      EXPECT_EQ(cache.Size(), limit);
      cache.Release(head);
    } else {
      EXPECT_EQ(head, nullptr) << links;
      EXPECT_EQ(cache.Get_Error(), "Models hang on each other more than 64 deep at 'CHAIN\\LINK64.MESH3'\n")
          << links;
    }
    EXPECT_EQ(cache.Size(), 0u) << links;
    EXPECT_EQ(meshes.Size(), 0u) << links;
  }
  // The refusal is the chain's alone: the next load starts afresh.
  Animation_resource *golden = cache.Load("Units\\Carrier.Mesh3", "Units", 1);
  ASSERT_NE(golden, nullptr) << cache.Get_Error();
  cache.Release(golden);
}

// Combine returns a counted reference whichever way it decides: a new model when both animate the
// same mesh, otherwise one of the two it was given. Each result must be released like a loaded
// one.
TEST_F(Model_Cache, Combining_Follows_The_Meshes_And_Keeps_Sources_Alive) {
  Animation_resource *walk = cache.Load("Units\\Walk.Anim3", "Units", 1);
  Animation_resource *other = cache.Load("Units\\Other.Anim3", "Units", 1);
  Animation_resource *still = cache.Load("Units\\Golden.Mesh3", "Units", 1);
  Animation_resource *carrier = cache.Load("Units\\Carrier.Mesh3", "Units", 1);
  ASSERT_NE(walk, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->bundle->mesh, walk->bundle->mesh) << "the mesh named in other case";
  Animation_resource *both = cache.Combine(walk, other);
  ASSERT_NE(both, walk);
  EXPECT_EQ(both->bundle->animations.size(), 2u);
  // The combined model shares the animation with its source and does not copy it, so the count is
  // 2.
  EXPECT_EQ(walk->bundle->animations[0]->referenceCount, 2u);
  Animation_resource *animatedFirst = cache.Combine(still, walk);
  EXPECT_EQ(animatedFirst, walk) << "a still model gives way to an animated one";
  Animation_resource *first = cache.Combine(walk, carrier);
  EXPECT_EQ(first, walk) << "different meshes: the first";
  // One from Load and one from each of the two Combine calls that returned this model.
  EXPECT_EQ(walk->referenceCount, 3u);
  cache.Release(animatedFirst);
  cache.Release(first);
  cache.Release(walk);
  cache.Release(other);
  // The still model and the carrier remain. The combined model is alive too but is not counted
  // here.
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(both->bundle->animations[1]->length, 1000u) << "a combined model keeps its animations";
  cache.Release(both);
  cache.Release(still);
  cache.Release(carrier);
}

// Pointers handed out earlier are stale after Release_All, so a later Release must not touch what
// they pointed to. The cache goes before the meshes because its models hold mesh handles.
TEST_F(Model_Cache, After_Release_All_Releasing_Only_Clears_The_Pointer) {
  Animation_resource *walk = cache.Load("Units\\Walk.Anim3", "Units", 1);
  Animation_resource *wrapped = cache.Wrap_Mesh(walk->bundle->mesh);
  EXPECT_EQ(cache.Wrap_Mesh(walk->bundle->mesh), wrapped);
  Mesh_handle *mesh = meshes.Load("Units\\Golden.Mesh3", "", 1);
  cache.Release_All();
  EXPECT_EQ(cache.Size(), 0u);
  cache.Release(walk);
  EXPECT_EQ(walk, nullptr);
  meshes.Release_All();
  meshes.Release(mesh);
  EXPECT_EQ(mesh, nullptr);
  EXPECT_EQ(meshes.Size(), 0u);
}

TEST_F(Model_Cache, Tag_Ids_Come_From_The_First_Two_Letters_In_Either_Case) {
  cache.Register_Start_Up_Tags();
  // The position is the expected id, so this list has to follow the order of registration.
  const char *const startUpOrder[] = {"MI_", "MF_", "TS_", "SP_", "AC_", "CR_", "AT_", "DE_", "EE_", "PP_"};
  for (uint32_t id = 0; id < 10; ++id) {
    EXPECT_EQ(cache.Tag_Id(startUpOrder[id]), id) << startUpOrder[id];
  }
  // Only the first two letters count: neither the underscore nor the rest of the name changes the
  // id.
  EXPECT_EQ(cache.Tag_Id("at_Left_Hand"), 6u);
  EXPECT_EQ(cache.Tag_Id("ATtack"), 6u);
  // An unknown pair gets the next free id, here 10 after the ten start-up tags, and keeps it for
  // later names.
  EXPECT_EQ(cache.Tag_Id("FT_Flag"), 10u);
  EXPECT_EQ(cache.Tag_Id("ft_Banner"), 10u);
  EXPECT_EQ(cache.Tag_Id("Zz_"), 11u);
}

}  // namespace

}  // namespace model_cache_test
