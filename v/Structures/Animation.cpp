/*
 * Loads an animation and checks it against the mesh it was made for. Load_File reads the header to
 * learn the mesh's name, loads that mesh, then lets Read go through the same bytes from the start.
 * Failures with a reason pass through Fail, which keeps and logs the text. Collect_Switches later
 * searches the loaded attachment tracks for changes of their active flag.
 */
#include "v/Structures/Animation.h"

#include "core/Random_access_file.h"
#include "core/Text_Encoding.h"
#include "v/Rasteriser/DirectX_8/V_Logging.h"
#include "v/Structures/Cache_name.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Model_file_reader.h"

namespace {

// Must lie within FIRST_CHANNEL .. LAST_CHANNEL, because Fail dereferences the channel without a
// null test.
constexpr int32_t ANIMATION_LOG_CHANNEL = 13;

}  // namespace

// An empty message clears the error and logs nothing. The result is always false, so callers can
// return it directly.
bool Animation::Fail(const std::string &message) {
  error = message;
  if (!error.empty()) {
    Engine_Log_Printf(*V_Logging::Channel(ANIMATION_LOG_CHANNEL), "%s", error.c_str());
  }
  return false;
}

bool Animation::Read_Header(const std::span<const uint8_t> bytes, const std::string &path, std::string &name,
                            std::string &error) {
  Model_file_reader reader(bytes);
  // A wrong magic or data that ends early fails with error left as it was; only a different
  // version sets a text.
  if (reader.U32() != MAGIC || reader.Failed()) {
    return false;
  }
  const uint32_t version = reader.U32();
  if (reader.Failed()) {
    return false;
  }
  if (version != VERSION) {
    error = "Legacy animation '" + path + "' version " + std::to_string(version) + " rejected.\n";
    return false;
  }
  name = reader.String();
  return !reader.Failed();
}

bool Animation::Read(const std::span<const uint8_t> bytes, const std::string &path, const Mesh &mesh,
                     const bool thin) {
  // Clears the previous animation first, so a failed read can't leave old tracks among new ones.
  Destroy();
  std::string headerError;
  if (!Read_Header(bytes, path, meshName, headerError)) {
    return Fail(headerError);
  }
  Model_file_reader reader(bytes);
  // Steps over what Read_Header has checked: 8 bytes of magic and version, the name and its
  // terminator. The name "walk" makes 8 + 4 + 1 = 13 bytes.
  reader.Skip(1, 8 + meshName.size() + 1);
  length = reader.U32();
  // Braces evaluate from left to right, so the three reads follow file order.
  points.sphere.centre = {reader.F32(), reader.F32(), reader.F32()};
  points.sphere.radius = reader.F32();
  points.valueCount = reader.U32();
  if (reader.Failed()) {
    return Fail("");
  }
  // Checked before Read_Axes, which is given the mesh's remap table for these values.
  if (points.valueCount != mesh.pointRemap.size()) {
    return Fail("Animation '" + path + "' is incompatible with its reference mesh\n");
  }
  // One reader walks through the file, so axes, attachments and normals must be read in this
  // order.
  if (!points.Read_Axes(reader, thin, mesh.pointRemap, static_cast<uint32_t>(mesh.points.size())) ||
      !attachments.Read(reader)) {
    return Fail("");
  }
  if (attachments.tracks.size() != mesh.attachmentPoints.size()) {
    return Fail("Failed to load '" + path + "' because it has a different number of attachment points than its base mesh '" +
                meshName + "'\n");
  }
  if (!normals.Read(reader, thin, mesh.normalRemap, static_cast<uint32_t>(mesh.normalCodes.size()))) {
    return Fail("");
  }
  return true;
}

bool Animation::Load_File(const std::string &path, Mesh_cache &meshes, Animation_bundle &bundle,
                          const std::string &folder, const std::string &textureFolder,
                          const uint32_t textureSizeClass, const bool thin) {
  error.clear();
  // The bundle's earlier mesh is given up before the file is opened, so a failed load does not
  // keep it.
  meshes.Release(bundle.mesh);
  Random_access_file file;
  if (!file.Open(Ansi_To_Wide(path), false)) {
    return Fail("Failed to open file '" + path + "'\n");
  }
  std::string name;
  std::string headerError;
  if (!Read_Header(file.Get_Data(), path, name, headerError)) {
    return Fail(headerError);
  }
  bundle.mesh = meshes.Load(Join_Game_Path(folder, name), textureFolder, textureSizeClass);
  if (bundle.mesh == nullptr) {
    return Fail("Failed to load '" + path + "' because it points to the mesh file '" + name +
                "' that failed to load\n");
  }
  // The mesh must be loaded by now, since Read compares its counts and uses its remap tables.
  if (!Read(file.Get_Data(), path, *bundle.mesh->mesh, thin)) {
    meshes.Release(bundle.mesh);
    // Destroy leaves error alone, so the reason set by Read is still there for the caller.
    Destroy();
    return false;
  }
  return true;
}

void Animation::Destroy() {
  meshName.clear();
  length = 0;
  points = {};
  normals = {};
  attachments = {};
}

// Appends to both lists without clearing them; the result counts just the switches found by this
// call.
uint32_t Animation::Collect_Switches(const Mesh &mesh, const uint32_t tagId,
                                     std::vector<Animation_switch> &switchedOn,
                                     std::vector<Animation_switch> &switchedOff) const {
  const std::vector<uint32_t> indices = mesh.Attachment_Points_With_Tag(tagId);
  uint32_t count = 0;
  // Walks the tagged points backwards, so the last one's switches come first in the lists, each
  // track's own in key order.
  for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
    // The mesh given may have more attachment points than this animation has tracks.
    if (*index >= attachments.tracks.size()) {
      continue;
    }
    const Attachment_track &track = attachments.tracks[*index];
    // Starts at 1 because a switch needs a value before it, so the first state is not reported.
    // Active flags 0, 1, 1, 0 give one switch on at times[1] and one off at times[3].
    for (uint32_t k = 1; k < track.values.size(); ++k) {
      const bool was = track.values[k - 1].active != 0;
      if ((track.values[k].active != 0) == was) {
        continue;
      }
      ++count;
      (was ? switchedOff : switchedOn).push_back({*index, track.keys.times[k]});
    }
  }
  return count;
}
