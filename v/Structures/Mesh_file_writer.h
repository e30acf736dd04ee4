#pragma once

#include <cstdint>
#include <vector>

class Mesh;

// Writes a mesh as a ".Mesh3" file that Mesh::Read reads back field for
// field. No smoothing data is written.
class Mesh_file_writer {
 public:
  static std::vector<uint8_t> Write(const Mesh &mesh);
};
