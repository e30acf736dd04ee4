#pragma once

class Animation_resource;

// The greatest x and z of an animation's bounding box. The animation cache
// belongs to the engine, built on this library, so the engine installs the
// reader when it starts; until then no extents are known.
class Animation_Extents {
 public:
  using Reader = bool (*)(const Animation_resource *animation, float &greatestX, float &greatestZ);

  static inline Reader Read = nullptr;

  // False, leaving the outputs alone, when no reader is installed or it
  // cannot tell.
  static bool Get(const Animation_resource *animation, float &greatestX, float &greatestZ) {
    return Read != nullptr && animation != nullptr && Read(animation, greatestX, greatestZ);
  }
};
