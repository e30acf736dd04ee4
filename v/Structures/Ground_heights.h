#pragma once

// What a model standing on the ground needs of the landscape: whether a
// place lies on it and the height of the ground there.
class Ground_heights {
 public:
  virtual ~Ground_heights() = default;
  // From the lower bounds inclusive to the upper bounds exclusive.
  virtual bool Contains(float x, float z) const = 0;
  virtual float Height_At(float x, float z) const = 0;
};
