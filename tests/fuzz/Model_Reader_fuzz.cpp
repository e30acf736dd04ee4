// Feeds arbitrary bytes to the mesh and animation readers: the first two
// bytes give the length of the mesh file, the rest after it is an animation
// of that mesh. An accepted mesh is written back and must read back to the
// same bytes; an accepted animation is decoded at a few times.
//   mkdir -p /tmp/model-corpus
//   build-fuzz/tests/fuzz/fuzz_model_reader -max_total_time=60 /tmp/model-corpus
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Mesh_file_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void Check(const bool condition) {
  if (!condition) {
    std::abort();
  }
}

void Play(const Animation &animation, const Mesh &mesh) {
  std::vector<Vec3<float>> points(mesh.points.size());
  std::vector<Vec3<float>> normals(mesh.normalCodes.size());
  for (const uint32_t time : {0u, 1u, 499u, animation.length, animation.length + 7}) {
    for (const bool loop : {false, true}) {
      animation.points.Decode(points.data(), static_cast<uint32_t>(points.size()), time, loop);
      animation.normals.Decode(normals.data(), static_cast<uint32_t>(normals.size()), time, loop, true);
      Vec3<float> corner;
      Vec3<float> size;
      animation.points.Bounds_At(corner, size, time, loop);
      for (uint32_t point = 0; point < animation.attachments.tracks.size(); ++point) {
        animation.attachments.Key_At(point, time, loop);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) {
    return 0;
  }
  const size_t meshSize = std::min<size_t>(size - 2, data[0] | data[1] << 8);
  const std::span<const uint8_t> meshBytes(data + 2, meshSize);
  const std::span<const uint8_t> animationBytes(data + 2 + meshSize, size - 2 - meshSize);
  Mesh_cache meshes;
  Animation_cache cache(meshes, (data[0] & 1) != 0);
  Mesh mesh;
  if (!mesh.Read(meshBytes, cache, "Folder", 1)) {
    return 0;
  }
  const std::vector<uint8_t> written = Mesh_file_writer::Write(mesh);
  Mesh again;
  Check(again.Read(written, cache, "Folder", 1));
  Check(Mesh_file_writer::Write(again) == written);
  Animation animation;
  if (animation.Read(animationBytes, "fuzz.Anim3", mesh, (data[1] & 1) != 0)) {
    Play(animation, mesh);
  }
  return 0;
}
