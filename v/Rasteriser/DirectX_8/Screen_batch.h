#pragma once

#include "platform/Render_Types.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class Render_Device;
}

namespace DirectX_8 {

// The screen-space primitives of 2D drawing (text, sprites, lines, filled
// shapes), gathered while the device's states stay as they are and sent as
// one draw. The interface draws thousands of them a frame, a few at a time,
// and on a software device every draw costs far more than its vertices.
// Primitives keep the order they came in, so whatever overlaps is drawn as
// it would have been one by one.
class Screen_batch {
 public:
  // Bounds the copy held back; a longer run is sent in several draws.
  static constexpr uint32_t MAX_VERTICES = 16384;

  // True when the primitives can join what the batch holds: the same list
  // type and vertex format, and room for the vertices.
  bool Accepts(platform::Primitive_Type type, uint32_t fvf, uint32_t vertexCount) const;
  // The vertices (stride bytes apart, in the format) of count primitives of
  // a list type; the caller made sure the batch accepts them.
  void Append(platform::Primitive_Type type, uint32_t fvf, uint32_t stride, std::span<const uint8_t> vertices,
              uint32_t count);
  bool Empty() const { return primitives == 0; }
  // Sends what is held as one draw in the device's current states, then
  // holds nothing; false when the device refused it.
  bool Draw(platform::Render_Device &device);
  // Forgets what is held without drawing it (a reset or a new scene).
  void Discard();

 private:
  platform::Primitive_Type type = platform::Primitive_Type::Triangle_List;
  uint32_t fvf = 0;
  uint32_t stride = 0;
  uint32_t vertexCount = 0;
  uint32_t primitives = 0;
  std::vector<uint8_t> bytes;
};

}  // namespace DirectX_8
