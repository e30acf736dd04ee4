#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every texture file a texture database names, once each. The order is the
// order of the landscape's terrain materials: a tile's material is the index
// of its texture's file here.
class Texture_File_List {
 public:
  // The index of the entry with this path, compared without letter case; a
  // new path is appended.
  int32_t Add(const std::string &fullPath);
  const std::vector<std::string> &Paths() const { return paths; }
  size_t Size() const { return paths.size(); }

 private:
  std::vector<std::string> paths;
};
