#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The music tracks a game may ask for by index. Its size is the range of a
// track index on the wire.
class Music_Track_Table {
 public:
  static int32_t Count() { return static_cast<int32_t>(tracks.size()); }
  static void Add_Track(const std::string &fileName) { tracks.push_back(fileName); }
  static void Clear() { tracks.clear(); }

 private:
  static inline std::vector<std::string> tracks;
};
