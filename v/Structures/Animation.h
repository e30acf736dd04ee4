#pragma once

#include "v/Structures/Attachment_tracks.h"
#include "v/Structures/Normal_track.h"
#include "v/Structures/Point_tracks.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Mesh;
class Mesh_cache;
struct Animation_bundle;

// A point switching on or off: the attachment point's index and the key time.
struct Animation_switch {
  uint32_t point = 0;
  uint32_t time = 0;
};

// One ".Anim3" file: key frames of a reference mesh's points, normal codes
// and attachment points, shared by reference count between the bundles that
// list it.
class Animation {
 public:
  static constexpr uint32_t MAGIC = 0x6D696E41;  // "Anim"
  static constexpr uint32_t VERSION = 3;

  // The reference mesh named in the header, as stored; false, with error set
  // when there is something to say, for a wrong magic or version.
  static bool Read_Header(std::span<const uint8_t> bytes, const std::string &path, std::string &meshName,
                          std::string &error);
  // Reads the whole file against its reference mesh; path is for messages.
  // Thinning drops about half the keys of the point and normal tracks.
  bool Read(std::span<const uint8_t> bytes, const std::string &path, const Mesh &mesh, bool thin);
  // Opens the path, loads the reference mesh (relative to folder) through
  // the cache into the bundle and reads the tracks. A failure leaves the
  // animation empty and the bundle without a mesh.
  bool Load_File(const std::string &path, Mesh_cache &meshes, Animation_bundle &bundle, const std::string &folder,
                 const std::string &textureFolder, uint32_t textureSizeClass, bool thin);
  void Destroy();

  // The points of the mesh with that tag id whose active flag changes at a
  // key, as (point, time of the key) on the list of their new state; the
  // number found. Points are taken from the last to the first.
  uint32_t Collect_Switches(const Mesh &mesh, uint32_t tagId, std::vector<Animation_switch> &switchedOn,
                            std::vector<Animation_switch> &switchedOff) const;

  const std::string &Get_Error() const { return error; }

  uint32_t referenceCount = 1;
  std::string meshName;
  uint32_t length = 0;
  Point_tracks points;
  Normal_track normals;
  Attachment_tracks attachments;

 private:
  bool Fail(const std::string &message);

  std::string error;
};
