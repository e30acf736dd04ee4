/*
 * Tests the readers and writers of the mesh and animation formats on small golden files built in
 * memory. A golden file is read, checked field by field and written back byte for byte; the other
 * tests change or cut single places and expect a refusal. Offsets come from the marks that the
 * mesh builder fills in, or are added up from field sizes, so a change of layout in the fixtures
 * moves them. An animation is read against a mesh that must have been read first, as its counts
 * and remaps come from there.
 */
#include "tests/v/Model_Fixtures.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Animation_file_writer.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Mesh_file_writer.h"

#include <gtest/gtest.h>

namespace model_file_test {

using namespace model_fixtures;

namespace {

class Model_File : public testing::Test {
 protected:
  // The folder given here is put in front of the texture names, so Skin.tga comes back as
  // Units\Peasant\Skin.tga.
  bool Read(Mesh &mesh, const Bytes &bytes) { return mesh.Read(bytes.data, cache, "Units\\Peasant", 1); }

  Mesh_cache meshes;
  Animation_cache cache{meshes, true};
};

TEST_F(Model_File, A_Golden_Mesh_Reads_Field_By_Field_And_Writes_Back_Equal) {
  Mesh mesh;
  const Bytes golden = Golden_Mesh();
  ASSERT_TRUE(Read(mesh, golden)) << mesh.Get_Error();
  EXPECT_EQ(mesh.reserved, 77u);
  ASSERT_EQ(mesh.attachmentPoints.size(), 1u);
  const Attachment_point_factory::Manufacturer &hand = *mesh.attachmentPoints[0];
  EXPECT_EQ(hand.name, "Hand");
  // Tag ids depend on the two-letter prefix, so any other name starting with at_ gives the id to
  // compare with.
  EXPECT_EQ(hand.tagId, cache.Tag_Id("at_Other"));
  EXPECT_EQ(hand.restKey.position, (Vec3<float>{1, 2, 3}));
  EXPECT_EQ(hand.model, nullptr);
  EXPECT_EQ(mesh.points.size(), 3u);
  EXPECT_EQ(mesh.sphere.radius, 2.0f);
  EXPECT_EQ(mesh.pointRemap, (std::vector<uint32_t>{0, 2, 1}));
  EXPECT_EQ(mesh.box.size, (Vec3<float>{1, 2, 0}));
  ASSERT_EQ(mesh.materials.size(), 2u);
  EXPECT_EQ(mesh.materials[0].baseName, "Units\\Peasant\\Skin.tga");
  EXPECT_EQ(mesh.materials[1].kind, 3);
  EXPECT_EQ(mesh.materials[1].baseName, "");
  EXPECT_EQ(mesh.textureSizeClass, 1u);
  ASSERT_EQ(mesh.levels.size(), 2u);
  EXPECT_EQ(mesh.levels[1].threshold, 50.0f);
  EXPECT_TRUE(mesh.levels[1].groups[0].faces.empty());
  EXPECT_EQ(mesh.normalCodes, (std::vector<uint8_t>{5, 9}));
  EXPECT_EQ(mesh.normalRemap, (std::vector<uint32_t>{1, 0}));
  // Comparing the bytes also covers fields not checked above, since a value lost in reading would
  // be missing from the output.
  EXPECT_EQ(Mesh_file_writer::Write(mesh), golden.data);
}

// Cuts the file inside each block and expects the message of that block. Failures in the header
// and in the normals at the end leave the message empty.
TEST_F(Model_File, Truncation_In_Every_Block_Is_Refused_With_Its_Message) {
  Mesh_marks marks;
  const Bytes golden = Golden_Mesh(&marks);
  struct Case {
    size_t cut;
    const char *message;
  };
  // Each mark is the start of a block, so smoothing - 1 cuts off the last byte of the points
  // block, while smoothing + 3 cuts within the next one.
  const Case cases[] = {
      {6, ""},
      {marks.attachments + 5, "Failed during load of attachment point block\n"},
      {marks.points + 10, "Failed during load of the points block\n"},
      {marks.smoothing - 1, "Failed during load of the points block\n"},
      {marks.smoothing + 3, "Failed during load of the smoothing groups\n"},
      {marks.materials + 6, "Failed during load of the materials\n"},
      {marks.coordinates + 9, "Failed during load of the texturue coordinates\n"},
      {marks.vertexLists + 7, "Failed during load of the vertex list(s)\n"},
      {marks.levels + 13, "Failed during load of the polygon list(s)\n"},
      {marks.normals + 1, ""},
      {golden.Size() - 1, ""},
  };
  for (const Case &c : cases) {
    Bytes cut = golden;
    cut.data.resize(c.cut);
    Mesh mesh;
    EXPECT_FALSE(Read(mesh, cut)) << c.cut;
    EXPECT_EQ(mesh.Get_Error(), c.message) << c.cut;
  }
}

TEST_F(Model_File, Other_Magic_Case_Version_2_And_Material_Kind_5_Are_Refused) {
  Bytes lower = Golden_Mesh();
  lower.data[0] = 'm';
  Bytes version2 = Golden_Mesh();
  version2.data[4] = 2;
  Mesh_marks marks;
  Bytes kind5 = Golden_Mesh(&marks);
  // Skips the 2-byte count and the ten bytes of the first record to reach the kind of the second.
  // Kind 4 is the highest that reads, 5 the first refused.
  kind5.data[marks.materials + 2 + 1 + 9] = 5;
  Bytes kind4 = kind5;
  kind4.data[marks.materials + 2 + 1 + 9] = 4;
  // Each file is read into a fresh mesh, so no error text or data is left over from the one
  // before.
  Mesh mesh;
  EXPECT_FALSE(Read(mesh, lower));
  EXPECT_EQ(mesh.Get_Error(), "");
  Mesh other;
  EXPECT_FALSE(Read(other, version2));
  EXPECT_EQ(other.Get_Error(), "");
  Mesh refused;
  EXPECT_FALSE(Read(refused, kind5));
  EXPECT_EQ(refused.Get_Error(), "Failed during load of the materials\n");
  Mesh untextured;
  EXPECT_TRUE(Read(untextured, kind4));
}

// Each index of the file is checked against what it indexes: the last valid
// value reads, one more is refused with the block's message.
TEST_F(Model_File, Indices_Are_Checked_Against_What_They_Index) {
  Mesh_marks marks;
  const Bytes golden = Golden_Mesh(&marks);
  struct Case {
    size_t at;
    uint8_t valid;
    const char *message;
  };
  // Skips the four bytes before the first list and its 2-byte count. A vertex is three 2-byte
  // indices, for point, normal and coordinate, so the fields lie 0, 2 and 4 bytes in.
  const size_t firstVertex = marks.vertexLists + 4 + 2;
  // The first level's own ten header bytes come before its first group.
  const size_t firstGroup = marks.levels + 4 + 10;
  // An index may reach one less than the number of items and a count may reach the number itself.
  // With three points, a point index goes up to 2 but the level's point count up to 3.
  const Case cases[] = {
      {marks.points + 2 + 36 + 16 + 2, 2, "Failed during load of the points block\n"},     // point remap
      {firstVertex, 2, "Failed during load of the vertex list(s)\n"},                     // point
      {firstVertex + 2, 1, "Failed during load of the vertex list(s)\n"},                 // normal
      {firstVertex + 4, 2, "Failed during load of the vertex list(s)\n"},                 // coordinate
      {firstGroup + 2, 3, "Failed during load of the polygon list(s)\n"},                 // vertex count
      {firstGroup + 4, 1, "Failed during load of the polygon list(s)\n"},                 // material
      {firstGroup + 6, 2, "Failed during load of the polygon list(s)\n"},                 // face corner
      {marks.levels + 4, 3, "Failed during load of the polygon list(s)\n"},               // level points
      {marks.levels + 6, 2, "Failed during load of the polygon list(s)\n"},               // level normals
      {golden.Size() - 4, 1, ""},                                                         // normal remap
  };
  for (const Case &c : cases) {
    Bytes bytes = golden;
    bytes.data[c.at] = c.valid;
    Mesh valid;
    EXPECT_TRUE(Read(valid, bytes)) << c.at << valid.Get_Error();
    // The same byte raised by one must fail, so each case tests both sides of its bound.
    bytes.data[c.at] = static_cast<uint8_t>(c.valid + 1);
    Mesh refused;
    EXPECT_FALSE(Read(refused, bytes)) << c.at;
    EXPECT_EQ(refused.Get_Error(), c.message) << c.at;
  }
}

// The mesh's points grow together with the level's count, so the count never exceeds the points
// present and only the limit itself tells 7000 from 7001.
TEST_F(Model_File, A_Level_Of_More_Than_7000_Points_Is_Refused) {
  for (const uint32_t count : {7000u, 7001u}) {
    Mesh mesh;
    ASSERT_TRUE(Read(mesh, Golden_Mesh()));
    mesh.points.resize(count);
    mesh.levels[0].pointCount = static_cast<uint16_t>(count);
    Mesh copy;
    EXPECT_EQ(Read(copy, Bytes{Mesh_file_writer::Write(mesh)}), count == 7000) << count;
  }
}

TEST_F(Model_File, A_Golden_Animation_Places_Values_Through_The_Remaps_And_Writes_Back_Equal) {
  Mesh mesh;
  ASSERT_TRUE(Read(mesh, Golden_Mesh()));
  Animation animation;
  const Bytes golden = Golden_Animation();
  // The mesh supplies the point and normal remaps, so it has to be read before the animation.
  ASSERT_TRUE(animation.Read(golden.data, "Golden.Anim3", mesh, true)) << animation.Get_Error();
  EXPECT_EQ(animation.length, 1000u);
  EXPECT_EQ(animation.meshName, "Golden.Mesh3");
  Vec3<float> points[3];
  animation.points.Decode(points, 3, 0, false);
  // File values 10, 20 and 30 go to points 0, 2 and 1.
  EXPECT_FLOAT_EQ(points[0].x, 10.0f);
  EXPECT_FLOAT_EQ(points[2].x, 20.0f * 1023.0f / 2047.0f);
  EXPECT_FLOAT_EQ(points[1].x, 30.0f * 1023.0f / 2047.0f);
  EXPECT_FLOAT_EQ(points[1].z, 2.0f + 1023.0f * 2047.0f / 2047.0f);
  animation.points.Decode(points, 3, 250, false);
  // The mean of the first key's 10 and the second key's 4 + 2047 / 1023, about 8.0005.
  EXPECT_FLOAT_EQ(points[0].x, (10.0f + 4.0f + 2047.0f / 1023.0f) / 2) << "halfway to the second x key";
  EXPECT_FLOAT_EQ(points[0].y, -1.0f) << "a track of one key holds it";
  // The normal remap {1, 0} swaps the two entries, so the file's 7 and 8 end up as 8, 7.
  EXPECT_EQ(animation.normals.codes[0], (std::vector<uint8_t>{8, 7}));
  // The writer needs the mesh as well, to put the values back into file order.
  EXPECT_EQ(Animation_file_writer::Write(animation, mesh), golden.data);
}

TEST_F(Model_File, Animation_Counts_Are_Checked_Against_The_Mesh) {
  Mesh mesh;
  ASSERT_TRUE(Read(mesh, Golden_Mesh()));
  const Bytes golden = Golden_Animation();
  // The 13 is the mesh name Golden.Mesh3 with its terminator, so this offset holds only for a name
  // of that length.
  const size_t valueCount = 8 + 13 + 4 + 16;
  struct Case {
    size_t at;
    uint8_t value;
    std::string message;
  };
  // Counted back from the end of the file, so it shifts if one of the blocks behind it changes
  // size.
  const size_t attachments = golden.Size() - 2 - 4 - 4 - 4 - 2 * 29 - 3 * 4 - 4;
  // One byte is replaced per case. The mesh has three points, one attachment point and two
  // normals, so counts of 4, 0 and 3 contradict it.
  const Case cases[] = {
      {4, 2, "Legacy animation 'G.Anim3' version 2 rejected.\n"},
      {valueCount, 4, "Animation 'G.Anim3' is incompatible with its reference mesh\n"},
      {attachments, 0,
       "Failed to load 'G.Anim3' because it has a different number of attachment points than its base mesh "
       "'Golden.Mesh3'\n"},
      {golden.Size() - 6, 3, ""},  // bytes per key against the normal remap
      {valueCount + 4, 0, ""},     // a key count of 0
  };
  for (const Case &c : cases) {
    Bytes bytes = golden;
    bytes.data[c.at] = c.value;
    Animation animation;
    EXPECT_FALSE(animation.Read(bytes.data, "G.Anim3", mesh, true)) << c.at;
    EXPECT_EQ(animation.Get_Error(), c.message);
  }
  // Tries each shorter length from no bytes at all to one byte short. Only the refusal is checked
  // here, not the message.
  for (size_t cut = 0; cut < golden.Size(); ++cut) {
    Animation animation;
    EXPECT_FALSE(animation.Read(std::span(golden.data).first(cut), "G.Anim3", mesh, true)) << cut;
  }
}

}  // namespace

}  // namespace model_file_test
