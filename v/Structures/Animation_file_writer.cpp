/*
 * Turns an animation back into file bytes in one pass: header, mesh name, length and sphere, then
 * the point, attachment and normal tracks in that order.
 */
#include "v/Structures/Animation_file_writer.h"

#include "v/Structures/Animation.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Model_file_writer.h"

std::vector<uint8_t> Animation_file_writer::Write(const Animation &animation, const Mesh &mesh) {
  std::vector<uint8_t> bytes;
  Model_file_writer writer(bytes);
  writer.U32(Animation::MAGIC);
  writer.U32(Animation::VERSION);
  writer.String(animation.meshName);
  writer.U32(animation.length);
  const Sphere &sphere = animation.points.sphere;
  writer.F32(sphere.centre.x);
  writer.F32(sphere.centre.y);
  writer.F32(sphere.centre.z);
  writer.F32(sphere.radius);
  // Taken from the same remap that orders the axes written next, so count and data agree.
  writer.U32(static_cast<uint32_t>(mesh.pointRemap.size()));
  animation.points.Write_Axes(writer, mesh.pointRemap);
  animation.attachments.Write(writer);
  animation.normals.Write(writer, mesh.normalRemap);
  return bytes;
}
