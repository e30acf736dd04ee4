#pragma once

#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Node_position_tracker.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Particle_system {

// A fading ribbon of lines behind a moving attachment point: each time the
// point is drawn the newest corner follows it, a tenth of a second after the
// last fixed corner a new one is fixed, and corners fade out over about a
// second. Drawn by the particle pass of the scene it was drawn in.
class Particle_trail : public Node_position_tracker {
 public:
  static constexpr size_t RING_SIZE = 12;
  // A corner is fixed once the newest is this many milliseconds old.
  static constexpr uint32_t CORNER_INTERVAL_MS = 100;
  // Corners this old or older are dropped; younger ones fade to alpha 0 at
  // one millisecond less.
  static constexpr uint32_t CORNER_LIFE_MS = 1025;

  struct Corner {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Of the context's clock when the corner became the newest.
    uint32_t time = 0;
    // 0..255.
    uint32_t alpha = 0;
  };

  Particle_trail();

  // The world segments between consecutive corners, newest first, each far
  // end in the trail's colour at that corner's alpha.
  void Draw(Render_context &context) const;

  // Corners alive, the newest first.
  size_t Live_Count() const;
  const Corner &Live(size_t index) const;
  Colour Trail_Colour() const { return colour; }

 protected:
  void position_changed(const Vec3<float> &world, Render_context &context) override;

 private:
  // Toward the older corners, wrapping from the first entry to the last.
  static size_t Back(size_t entry) { return entry == 0 ? RING_SIZE - 1 : entry - 1; }
  static size_t Forward(size_t entry) { return entry + 1 == RING_SIZE ? 0 : entry + 1; }
  // Fades the live corners and drops the ones too old; answers how many
  // are left.
  uint32_t Age_Corners(uint32_t now);
  void Take_Tint(Colour tint);

  Colour colour;
  std::array<Corner, RING_SIZE> ring{};
  // The newest corner, and one past the oldest going forward; equal when
  // the ring is empty.
  size_t head = 0;
  size_t tail = 0;
};

}  // namespace Particle_system
