#pragma once

class Server_Landscape;

// What the path finder asks of the ground under the server's tiles: the
// terrain height at a point and the playable box. A landscape whose tiles
// were laid without a map is flat at height 0 and plays over all its tiles.
class Path_Ground {
 public:
  static float Height_At(const Server_Landscape &landscape, float x, float z);
  // Minimum included, maximum excluded on both axes; false for points that
  // are not numbers.
  static bool In_Playable_Box(const Server_Landscape &landscape, float x, float z);
};
