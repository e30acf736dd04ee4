/*
 * Finds a path by linear search over normalised forms; the first spelling is kept, and indices
 * stay valid because entries are only appended.
 */
#include "terrain/Texture_File_List.h"

#include "terrain/Map_Path.h"

int32_t Texture_File_List::Add(const std::string &fullPath) {
  const std::string key = Map_Path::Normalise(fullPath);
  for (size_t i = 0; i < paths.size(); i++) {
    if (Map_Path::Normalise(paths[i]) == key) {
      return static_cast<int32_t>(i);
    }
  }
  paths.push_back(fullPath);
  return static_cast<int32_t>(paths.size() - 1);
}
