#pragma once

// The height of the ground at a world position, as the client's scene or the
// server's landscape knows it.
class Ground_Height_Query {
 public:
  virtual ~Ground_Height_Query() = default;
  virtual float Height_At(float x, float z) const = 0;
};
