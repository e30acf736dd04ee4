#pragma once

// The ground of the current map as the network layer counts positions on
// it: a position inside the play area goes on the wire as two 16-bit
// fractions of its size, any other as two floats. Maps are made above this
// layer; the current landscape installs itself here as it becomes current
// and is taken off as it goes, so none is installed while no map is loaded.
class Map_Play_Area {
 public:
  // An axis-aligned area in world x and z; minimum inclusive, maximum exclusive.
  struct Box {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
  };

  virtual ~Map_Play_Area() = default;

  virtual const Box &Play_Area() const = 0;

  // Null while no map is current.
  static const Map_Play_Area *Current();
  static void Install(const Map_Play_Area *area);
};
