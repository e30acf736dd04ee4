/*
 * Serialises a mesh into one byte vector in a fixed order, from the header through attachment
 * points, geometry and materials to the levels and normal data. Arrays are generally preceded by
 * their count, so the order and width of each write are part of the format and must change
 * together with the reader.
 */
#include "v/Structures/Mesh_file_writer.h"

#include "v/Structures/Mesh.h"
#include "v/Structures/Model_file_writer.h"

namespace {

// The count and the entries are narrowed to 16 bits, so both must stay below 65536.
void Write_Remap(Model_file_writer &writer, const std::vector<uint32_t> &remap) {
  writer.U16(static_cast<uint16_t>(remap.size()));
  for (const uint32_t entry : remap) {
    writer.U16(static_cast<uint16_t>(entry));
  }
}

// No group count is written, so a reader must already know it; the vertex lists, which drawing
// pairs with groups by index, come earlier in the file.
void Write_Level(Model_file_writer &writer, const Mesh_level &level) {
  writer.U16(level.pointCount);
  writer.U16(level.normalCount);
  writer.U16(level.reserved);
  writer.F32(level.threshold);
  for (const Mesh_face_group &group : level.groups) {
    writer.U16(static_cast<uint16_t>(group.faces.size()));
    writer.U16(group.vertexCount);
    writer.U16(group.material);
    for (const std::array<uint16_t, 3> &face : group.faces) {
      for (const uint16_t corner : face) {
        writer.U16(corner);
      }
    }
  }
}

}  // namespace

std::vector<uint8_t> Mesh_file_writer::Write(const Mesh &mesh) {
  std::vector<uint8_t> bytes;
  Model_file_writer writer(bytes);
  writer.U32(Mesh::MAGIC);
  writer.U32(Mesh::VERSION);
  writer.U32(mesh.reserved);
  writer.U16(static_cast<uint16_t>(mesh.attachmentPoints.size()));
  for (const auto &manufacturer : mesh.attachmentPoints) {
    Attachment_point_factory::Write_Record(*manufacturer, writer);
  }
  writer.U16(static_cast<uint16_t>(mesh.points.size()));
  for (const Vec3<float> &point : mesh.points) {
    writer.F32(point.x);
    writer.F32(point.y);
    writer.F32(point.z);
  }
  writer.F32(mesh.sphere.centre.x);
  writer.F32(mesh.sphere.centre.y);
  writer.F32(mesh.sphere.centre.z);
  writer.F32(mesh.sphere.radius);
  Write_Remap(writer, mesh.pointRemap);
  // Only the count goes here; the codes themselves follow the levels.
  writer.U16(static_cast<uint16_t>(mesh.normalCodes.size()));
  writer.U32(0);
  writer.U16(static_cast<uint16_t>(mesh.materials.size()));
  for (const Mesh_material &material : mesh.materials) {
    writer.U8(material.kind);
    writer.String(material.name);
  }
  writer.U32(static_cast<uint32_t>(mesh.textureCoordinateSets.size()));
  for (const std::vector<Vec2<float>> &set : mesh.textureCoordinateSets) {
    writer.U16(static_cast<uint16_t>(set.size()));
    for (const Vec2<float> &pair : set) {
      writer.F32(pair.x);
      writer.F32(pair.y);
    }
  }
  writer.U32(static_cast<uint32_t>(mesh.vertexLists.size()));
  for (const Mesh_vertex_list &list : mesh.vertexLists) {
    writer.U16(static_cast<uint16_t>(list.points.size()));
    // The three index arrays run in parallel and the points' size governs, so the other two must
    // be at least as long.
    for (size_t i = 0; i < list.points.size(); ++i) {
      writer.U16(list.points[i]);
      writer.U16(list.normals[i]);
      writer.U16(list.textureCoordinates[i]);
    }
  }
  writer.U32(static_cast<uint32_t>(mesh.levels.size()));
  for (const Mesh_level &level : mesh.levels) {
    Write_Level(writer, level);
  }
  // The writer appends to this same vector, so the raw codes land after the levels and before the
  // normal remap.
  bytes.insert(bytes.end(), mesh.normalCodes.begin(), mesh.normalCodes.end());
  Write_Remap(writer, mesh.normalRemap);
  return bytes;
}
