#pragma once

#include <cstdint>
#include <vector>

class Animation;
class Mesh;

// Writes an animation as an ".Anim3" file against its reference mesh, whose
// remaps put the values back in the file's order.
class Animation_file_writer {
 public:
  static std::vector<uint8_t> Write(const Animation &animation, const Mesh &mesh);
};
