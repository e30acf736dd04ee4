/*
 * Checks how attachment points turn a parent's matrix into the one their children are drawn under,
 * how a Renderable builds such points from a model, and how the file loader fills them in. The
 * first tests call Modify on a matrix made by Turned and look at single columns of the result. The
 * next ones go through Set_Model and render, where a Witness hung under a point records what
 * reached it. The last test writes mesh files to a temporary folder, so there the file manager has
 * to be started after the files are written and deleted before the next case.
 */
#include "Recording_Rasteriser_driver.h"
#include "Scene_Fixtures.h"
#include "Scene_Test.h"
#include "Test_services.h"

#include "core/Game_file_manager.h"
#include "core/Quaternion.h"
#include "tests/core/Temp_Directory.h"
#include "tests/v/Model_Fixtures.h"
#include "platform/Registry.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Full_transform_attachment_point.h"
#include "v/Structures/Generic_attachment_point.h"
#include "v/Structures/Lighting.h"
#include "v/Structures/Maintain_position_and_rotation_attachment_point.h"
#include "v/Structures/Maintain_position_attachment_point.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Y_lock_attachment_point.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace attachment_point_test {

using namespace scene_fixtures;
using Matrix = Matrix3x4_template<float>;

namespace {

// The matrix has three rows and four columns, so c from 0 to 2 picks an axis and c of 3 picks the
// translation.
Vec3<float> Column(const Matrix &m, const int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }
float Length(const Vec3<float> &v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// A turn of angle about the axis, scaled, placed at (5, 6, 7).
Matrix Turned(const float angle, const Vec3<float> &axis, const float scale) {
  // A quaternion holds half the turn. Dividing by the axis length makes it a unit one, so callers
  // may pass an axis such as (1, 2, 3) as it is. A zero axis would divide by zero.
  const float half = angle / 2;
  const float s = std::sin(half) / Length(axis);
  Matrix m;
  Matrix3x4_From_Quaternion(m, Quaternion{std::cos(half), axis.x * s, axis.y * s, axis.z * s});
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // The translation column is left out here and set afterwards, so it is (5, 6, 7) whatever
      // the scale.
      m.m[r][c] *= scale;
    }
  }
  m.m[0][3] = 5.0f;
  m.m[1][3] = 6.0f;
  m.m[2][3] = 7.0f;
  return m;
}

// The tolerance is absolute and per component, which suits the unit axes and small positions
// compared here.
void Expect_Near(const Vec3<float> &actual, const Vec3<float> &expected, const char *what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Counts its draws and remembers the world matrix it was drawn under.
class Witness : public Scene_node {
 public:
  void render(Render_context &context) override {
    ++draws;
    // The matrix is copied during the draw, because the point pops it from the stack once its
    // children are done.
    world = context.camera->Stacks().World().Top();
  }
  int draws = 0;
  Matrix world{};
};

class Attachment_point_Test : public Scene_Test {
 protected:
  // Takes a tag of a two-letter kind, a separator and a name: "FT_HAND" gives the name "HAND". A
  // tag shorter than three characters makes substr throw.
  static std::unique_ptr<Attachment_point_factory::Manufacturer> Point(const std::string &tag,
                                                                       Animation_resource *model = nullptr) {
    auto point = std::make_unique<Attachment_point_factory::Manufacturer>();
    point->tag = tag;
    point->name = tag.substr(3);
    point->restKey.position = {1.0f, 2.0f, 3.0f};
    point->model = model;
    return point;
  }

};

}  // namespace

TEST_F(Attachment_point_Test, Y_Lock_Stays_Upright_Under_A_Tilted_Parent_And_Keeps_Its_Heading) {
  const Y_lock_attachment_point point(0, {});
  // Turned 0.5 about y, then tilted 0.3 about x as a slope would.
  Matrix tilted;
  // The product also combines the two translations, so the fourth column is written again below to
  // have a known (5, 6, 7) to compare with.
  Matrix3x4_Multiply(tilted, Turned(0.3f, {1, 0, 0}, 1.0f), Turned(0.5f, {0, 1, 0}, 1.0f));
  tilted.m[0][3] = 5.0f;
  tilted.m[1][3] = 6.0f;
  tilted.m[2][3] = 7.0f;
  Matrix out;
  point.Modify(out, tilted);
  Expect_Near(Column(out, 1), {0, 1, 0}, "up stays up");
  EXPECT_NEAR(out.m[1][0], 0.0f, 1e-6f);
  EXPECT_NEAR(out.m[1][2], 0.0f, 1e-6f);
  EXPECT_NEAR(Length(Column(out, 0)), 1.0f, 1e-5f);
  // A turn about y puts its cosine in m[0][0] and its sine, negated, in m[2][0], so atan2 gives
  // the heading back. It is compared with the tilted matrix's own heading and not with 0.5, since
  // a tilt can shift it.
  EXPECT_NEAR(std::atan2(-out.m[2][0], out.m[0][0]), std::atan2(-tilted.m[2][0], tilted.m[0][0]), 1e-5f)
      << "the heading of the first axis is kept";
  Expect_Near(Column(out, 3), {5, 6, 7}, "translation kept");

  // A first axis pointing straight up: the heading comes from the third.
  Matrix upright = Turned(1.5707964f, {0, 0, 1}, 1.0f);
  // In floats the cosine of a quarter turn is a tiny number and not 0. Clearing both entries
  // leaves the first axis no horizontal part at all, so no heading can be taken from it.
  upright.m[0][0] = upright.m[2][0] = 0.0f;
  point.Modify(out, upright);
  Expect_Near(Column(out, 1), {0, 1, 0}, "up from the third axis");
  // Scaling a horizontal part of length 0 to unit length would give NaN, and the check of column 1
  // above would not notice it in column 0.
  EXPECT_FALSE(std::isnan(out.m[0][0]));
}

TEST_F(Attachment_point_Test, Position_And_Rotation_Makes_Unit_Columns_And_Never_NaN) {
  const Maintain_position_and_rotation_attachment_point point(0, {});
  const Matrix unscaled = Turned(0.7f, {1, 2, 3}, 1.0f);
  Matrix out;
  point.Modify(out, unscaled);
  for (int col = 0; col < 4; ++col) {
    Expect_Near(Column(out, col), Column(unscaled, col), "a pure turn is kept as it is");
  }
  // Shrunk, the first two columns are brought back to unit length and the
  // third is their cross product; grown, the root's argument would be
  // negative and is taken as 0.
  for (const float scale : {0.5f, 3.0f}) {
    // Unit length is asked for at scale 0.5 alone. At 3 the clamped root cannot give it, so there
    // the test asks just for numbers that are not NaN and for the translation.
    point.Modify(out, Turned(0.7f, {1, 2, 3}, scale));
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 4; ++col) {
        ASSERT_FALSE(std::isnan(out.m[r][col])) << "scale " << scale;
      }
    }
    if (scale < 1.0f) {
      EXPECT_NEAR(Length(Column(out, 0)), 1.0f, 1e-5f);
      EXPECT_NEAR(Length(Column(out, 1)), 1.0f, 1e-5f);
      // For this turn the parent's m[0][0] is about 0.78 * 0.5 = 0.39, so a root taken with the
      // wrong sign would show up here.
      EXPECT_GT(out.m[0][0], 0.0f) << "signs of the diagonal kept";
    }
    Expect_Near(Column(out, 3), {5, 6, 7}, "translation kept");
  }
}

TEST_F(Attachment_point_Test, Maintain_Position_Keeps_Only_The_Translation) {
  const Maintain_position_attachment_point point(0, {});
  Matrix out;
  // Both the turn and the factor 2 have to vanish from the first three columns.
  point.Modify(out, Turned(0.7f, {1, 2, 3}, 2.0f));
  for (int col = 0; col < 3; ++col) {
    Expect_Near(Column(out, col), Column(Matrix::Identity, col), "identity rotation");
  }
  Expect_Near(Column(out, 3), {5, 6, 7}, "translation kept");
}

TEST_F(Attachment_point_Test, Set_Model_Makes_One_Node_Per_Point_By_The_Kind_As_Stored) {
  Still_model carried{{"flag"}, 2};
  Still_model model{{"stone"}, 1};
  // The first two letters choose the kind and their case counts: "ft_LOWER" becomes a generic
  // point, just like the unknown "XX_OTHER".
  const char *tags[] = {"FT_HAND", "MP_HALO", "PR_TIP", "YL_POLE", "ft_LOWER", "XX_OTHER", "PS_SMOKE"};
  for (const char *tag : tags) {
    model.Get().attachmentPoints.push_back(Point(tag, carried.Resource()));
  }
  // Declared after both models and so destroyed before them, while the resources its nodes refer
  // to still exist.
  Renderable r;
  r.Set_Model(model.Resource(), 0);
  std::vector<const std::type_info *> kinds;
  for (Hierarchy *child : r.Children()) {
    auto *node = dynamic_cast<Hierarchical_attachment_point *>(child);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->attachmentMarker, 1u);
    // typeid of the dereferenced pointer gives the class the node was made as, not the base class.
    // A type_info cannot be copied, so its address is kept; it stays valid until the program ends.
    kinds.push_back(&typeid(*node));
    ASSERT_EQ(node->Children().size(), 1u);
    const auto *hung = dynamic_cast<Renderable *>(node->Children().front());
    ASSERT_NE(hung, nullptr);
    EXPECT_EQ(hung->Model(), carried.Resource());
    // The mask holds three flags and the expected value two, so this also demands that PICK_TARGET
    // is clear. Other flags are not looked at.
    EXPECT_EQ(hung->Flags() & (Renderable::PICK_TARGET | Renderable::LIT | Renderable::INHERIT_MESH_VARIANT),
              Renderable::LIT | Renderable::INHERIT_MESH_VARIANT);
  }
  // Children are added in front, so the list runs last point first; the
  // particle point, with no particle manager here, is a bare full-transform
  // one.
  const std::vector<const std::type_info *> expected = {
      &typeid(Full_transform_attachment_point), &typeid(Generic_attachment_point),
      &typeid(Generic_attachment_point),
      &typeid(Y_lock_attachment_point),    &typeid(Maintain_position_and_rotation_attachment_point),
      &typeid(Maintain_position_attachment_point), &typeid(Full_transform_attachment_point)};
  ASSERT_EQ(kinds.size(), expected.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    // The objects are compared, not their addresses, as one type may have more than one type_info.
    EXPECT_EQ(*kinds[i], *expected[i]) << i;
  }

  r.Set_Model(carried.Resource(), 0);
  EXPECT_TRUE(r.Children().empty()) << "the old model's nodes go with it";
  // Seven nodes again and not fourteen: setting a model replaces the earlier nodes and does not
  // add to them.
  r.Set_Model(model.Resource(), 0);
  EXPECT_EQ(r.Children().size(), expected.size()) << "and come back with it";
}

TEST_F(Attachment_point_Test, An_Inactive_Key_Hides_The_Children_Until_It_Is_Active_Again) {
  Full_transform_attachment_point point(0, {});
  auto *witness = new Witness;
  point.add_child(witness);

  Animation animation;
  Attachment_track track;
  track.keys.times = {0, 100, 200};
  Attachment_key on;
  on.position = {1.0f, 0.0f, 0.0f};
  Attachment_key off = on;
  off.active = 0;
  // The key at or before the time decides until the next one. Time 50 falls under the first key
  // and draws, 150 falls under the inactive one and leaves the count at 1, and 200 reaches the
  // third key and makes it 2.
  track.values = {on, off, on};
  animation.attachments.tracks.push_back(track);

  Render_context context = Context();
  // Read before the first render and compared after three, one of them hidden, so a push left
  // behind on either path would show.
  const uint32_t depth = camera.Stacks().World().Depth();
  context.animation = &animation;
  context.playOnce = 1;
  struct Case {
    uint32_t time;
    int draws;
  } cases[] = {{50, 1}, {150, 1}, {200, 2}};
  for (const Case &c : cases) {
    context.animationTime = c.time;
    point.render(context);
    EXPECT_EQ(witness->draws, c.draws) << "at " << c.time;
  }
  // The witness still holds the matrix of its last draw, at time 200. The keys share one position,
  // so blending between them could not change the 1.
  EXPECT_NEAR(witness->world.m[0][3], 1.0f, 1e-5f) << "placed at the key's position";
  EXPECT_EQ(camera.Stacks().World().Depth(), depth) << "the point pops what it pushed";

  // Without tracks the rest key decides.
  Attachment_key restOff;
  restOff.active = 0;
  Generic_attachment_point hidden(0, restOff);
  auto *unseen = new Witness;
  hidden.add_child(unseen);
  Render_context still = Context();
  hidden.render(still);
  EXPECT_EQ(unseen->draws, 0);
}

namespace {

// Built from iterators, so zero bytes inside the mesh are kept and do not end the string.
std::string Text(const model_fixtures::Bytes &bytes) { return std::string(bytes.data.begin(), bytes.data.end()); }

// The golden mesh hung on a carrier whose point has the tag given.
class Attachment_model_folder : public testing::Test {
 protected:
  void Write_Carrier(const std::string &tag) {
    std::string carrier = Text(model_fixtures::Golden_Mesh(nullptr, "Units\\Golden.Mesh3"));
    // Overwrites as many characters as the tag has, so the file keeps its length and what follows
    // stays in place. If the mesh did not contain "AT_Hand", find would give npos and replace
    // would throw.
    carrier.replace(carrier.find("AT_Hand"), tag.size(), tag);
    root.Write("data.pmp/Units/Golden.Mesh3", Text(model_fixtures::Golden_Mesh()));
    root.Write("data.pmp/Units/Carrier.Mesh3", carrier);
    Game_file_manager::Start(root.Wide());
  }
  // Runs also when an ASSERT leaves the test early. The body comes before the members are
  // destroyed, so the manager is gone before root is.
  ~Attachment_model_folder() override { Delete_Game_File_Manager(); }

  Temp_Directory root;
};

}  // namespace

TEST_F(Attachment_model_folder, Generic_Points_Load_Their_Model_Without_The_Texture_Folder) {
  struct Case {
    const char *tag;
    bool keepsFolder;
  } cases[] = {{"FT_Hand", true}, {"YL_Hand", true}, {"ft_Hand", false}, {"AT_Hand", false}};
  for (const Case &c : cases) {
    Write_Carrier(c.tag);
    // Each case rewrites the same two paths, so it starts with empty caches and cannot be handed
    // the previous case's carrier.
    Mesh_cache meshes;
    Animation_cache cache{meshes, true};
    Animation_resource *carrier = cache.Load("Units\\Carrier.Mesh3", "Skins", 1);
    ASSERT_NE(carrier, nullptr) << c.tag;
    const Attachment_point_factory::Manufacturer &point = *carrier->bundle->mesh->mesh->attachmentPoints[0];
    ASSERT_NE(point.model, nullptr) << c.tag;
    const std::string &baseName = point.model->bundle->mesh->mesh->materials.at(0).baseName;
    // rfind from position 0 can match nowhere but at the start, so this asks whether the name
    // begins with the folder passed to Load.
    EXPECT_EQ(baseName.rfind("Skins", 0) == 0, c.keepsFolder) << c.tag << ": " << baseName;
    std::string upper = c.tag;
    // Just the two letters of the kind are raised: "ft_Hand" is looked up as "FT_Hand", with the
    // rest of the tag as written.
    upper[0] = static_cast<char>(std::toupper(upper[0]));
    upper[1] = static_cast<char>(std::toupper(upper[1]));
    EXPECT_EQ(point.tagId, cache.Tag_Id(upper)) << "lower-case kinds share the upper-case tag id";
    // Comes after the last use of point and baseName, which refer to data reached through the
    // carrier.
    cache.Release(carrier);
    Delete_Game_File_Manager();
  }
}

}  // namespace attachment_point_test
