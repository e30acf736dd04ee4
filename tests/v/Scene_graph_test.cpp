/*
 * Checks the order in which an ordered node keeps its renderables, who owns the nodes of a scene
 * tree, and what a fresh scene root starts with. Renderables that share a mesh form a group, and a
 * new mesh is placed by how close its materials are to those of the groups already there. The
 * still models belong to the fixture, so they outlive the nodes and renderables each test makes.
 * Tests read the child list through Order and the number of groups through Group_Count.
 */
#include "Scene_Fixtures.h"

#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Ordered_scene_node.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_root.h"

#include <gtest/gtest.h>

#include <vector>

namespace scene_graph_test {

using namespace scene_fixtures;

namespace {

// Counts its own destruction.
class Counted_node : public Scene_node {
 public:
  // The counter belongs to the test and must outlive the node, which writes to it while being
  // destroyed.
  explicit Counted_node(int &deaths) : deaths(deaths) {}
  ~Counted_node() override { ++deaths; }

 private:
  int &deaths;
};

// Copies the child list, so that it can be compared with an expected list in one step.
std::vector<const Hierarchy *> Order(const Hierarchy &node) {
  return {node.Children().begin(), node.Children().end()};
}

class Scene_graph : public testing::Test {
 protected:
  // A and C draw alike; B differs from both.
  Still_model a{{"stone", "wood"}, 1};
  Still_model b{{"grass"}, 2};
  Still_model c{{"stone", "wood"}, 3};
};

}  // namespace

// The first renderable of a mesh stands for its group, and later ones go in front of it. That
// gives other, second, first, although other was added between the two that share a mesh.
TEST_F(Scene_graph, Renderables_Sharing_A_Mesh_Stand_Together_Before_Their_First) {
  Ordered_scene_node node;
  Renderable first, other, second, plain;
  first.Set_Model(a.Resource(), 0);
  other.Set_Model(b.Resource(), 0);
  second.Set_Model(a.Resource(), 0);
  node.add_child(&first);
  node.add_child(&other);
  node.add_child(&second);
  EXPECT_EQ(Order(node), (std::vector<const Hierarchy *>{&other, &second, &first}));
  node.add_child(&plain);
  EXPECT_EQ(Order(node).front(), &plain) << "without a mesh: in front, outside the groups";
  EXPECT_EQ(node.Group_Count(), 2u);
  EXPECT_EQ(second.Next_Sibling(), &first);
  EXPECT_EQ(first.Next_Sibling(), nullptr);
  // The renderables are locals declared after the node and so are destroyed before it; they are
  // taken out first.
  for (Renderable *r : {&first, &other, &second, &plain}) {
    node.remove_child(r);
  }
  EXPECT_TRUE(node.Children().empty());
  EXPECT_EQ(node.Group_Count(), 0u);
}

// The distance is 0 for the same material names and 3 for {stone, wood} against {grass}, where
// none of the three names has a match. C still gets a group of its own, since groups go by mesh
// and not by materials.
TEST_F(Scene_graph, A_New_Mesh_Joins_The_Group_Closest_In_Materials) {
  Ordered_scene_node node;
  Renderable ra, rb, rc;
  ra.Set_Model(a.Resource(), 0);
  rb.Set_Model(b.Resource(), 0);
  rc.Set_Model(c.Resource(), 0);
  node.add_child(&rb);
  node.add_child(&ra);
  node.add_child(&rc);
  EXPECT_EQ(a.Resource()->bundle->mesh->mesh->Material_Distance(*c.Resource()->bundle->mesh->mesh), 0u);
  EXPECT_EQ(a.Resource()->bundle->mesh->mesh->Material_Distance(*b.Resource()->bundle->mesh->mesh), 3u);
  EXPECT_EQ(Order(node), (std::vector<const Hierarchy *>{&rc, &ra, &rb})) << "C lands before A, its twin";
  EXPECT_EQ(node.Group_Count(), 3u);
  for (Renderable *r : {&ra, &rb, &rc}) {
    node.remove_child(r);
  }
}

// A group is known by its representative, the renderable added first, which stands last in it.
// When that one leaves and no neighbour of the same mesh follows it, the group ends even though
// other members stay in the child list.
TEST_F(Scene_graph, Removing_A_Representative_Followed_By_Another_Mesh_Ends_Its_Group) {
  Ordered_scene_node node;
  Renderable first, second, other;
  first.Set_Model(a.Resource(), 0);
  second.Set_Model(a.Resource(), 0);
  other.Set_Model(b.Resource(), 0);
  node.add_child(&first);
  node.add_child(&other);
  node.add_child(&second);  // other, second, first
  node.remove_child(&first);
  EXPECT_EQ(node.Group_Count(), 1u) << "nothing follows first: the group of A ends";
  node.remove_child(&second);
  EXPECT_EQ(node.Group_Count(), 1u) << "second never stood for a group";
  // The group of B is the only one left, so it is the closest and the new group of A goes before
  // it.
  node.add_child(&second);
  EXPECT_EQ(node.Group_Count(), 2u) << "A comes back as a new group";
  EXPECT_EQ(Order(node), (std::vector<const Hierarchy *>{&second, &other})) << "before the closest group";
  node.add_child(&first);
  EXPECT_EQ(Order(node), (std::vector<const Hierarchy *>{&first, &second, &other}));
  node.remove_child(&second);
  EXPECT_EQ(node.Group_Count(), 1u) << "other follows the representative: another mesh";
  node.remove_child(&other);
  node.remove_child(&first);
  EXPECT_EQ(node.Group_Count(), 0u);
}

TEST_F(Scene_graph, A_Changed_Model_Is_Filed_Again_Under_Its_New_Mesh) {
  Ordered_scene_node node;
  Renderable moving, stayer;
  moving.Set_Model(a.Resource(), 0);
  stayer.Set_Model(b.Resource(), 0);
  node.add_child(&moving);
  node.add_child(&stayer);
  // Changing the model of a renderable already in the tree takes it out of the group of A, which
  // ends, and puts it before stayer in the group of B. The parent stays the same.
  moving.Set_Model(b.Resource(), 0);
  EXPECT_EQ(moving.Parent(), &node);
  EXPECT_EQ(Order(node), (std::vector<const Hierarchy *>{&moving, &stayer}));
  EXPECT_EQ(node.Group_Count(), 1u);
  node.remove_child(&stayer);
  node.remove_child(&moving);
}

TEST_F(Scene_graph, Deleting_A_Node_Deletes_Its_Subtree_And_A_Destroyed_Root_Only_Detaches_Renderables) {
  platform::Registry registry;
  Engine_options options{registry};
  int deaths = 0;
  // These live on the stack and outside the root's scope, so the tree must not delete them, and
  // their parents can be checked after the root is gone. The nodes made with new are left to the
  // tree.
  Renderable kept, deep;
  kept.Set_Model(a.Resource(), 0);
  Fake_ground ground;
  {
    Scene_root root(options, Colour(0x00FFFFFFu));
    auto *landscape = new Ground_scene_node(ground);
    auto *marker = new Counted_node(deaths);
    root.add_child(landscape);
    landscape->add_child(&kept);
    landscape->add_child(marker);
    marker->add_child(&deep);
    // A child of marker, so the count of 2 shows that deletion reaches below the root's own
    // grandchildren.
    marker->add_child(new Counted_node(deaths));
    EXPECT_EQ(deep.Parent(), marker);
  }
  EXPECT_EQ(kept.Parent(), nullptr);
  EXPECT_EQ(deep.Parent(), nullptr);
  EXPECT_EQ(deaths, 2) << "the plain nodes went with the root";
}

// Times are in milliseconds: the first call only sets the starting point, and 5250 - 5000 gives
// 0.25 seconds. The root's light has the colour it was built with, and its fog ends where the
// options put it.
TEST(Scene_root, The_First_Pass_Counts_No_Time) {
  platform::Registry registry;
  Engine_options options{registry};
  Scene_root root(options, Colour(0x00FFFFFFu));
  EXPECT_EQ(root.Seconds_Since_Last_Pass(5000), 0.0f);
  EXPECT_FLOAT_EQ(root.Seconds_Since_Last_Pass(5250), 0.25f);
  Colour colour;
  uint8_t intensity = 0;
  EXPECT_EQ(root.lighting.colour_at(colour, 0, 0, intensity).argb, 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(root.atmosphere.fogEnd, 331.5f);
}

}  // namespace scene_graph_test
