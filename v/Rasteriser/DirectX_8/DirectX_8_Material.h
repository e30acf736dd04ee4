#pragma once

#include "v/Rasteriser/DirectX_8/Rasteriser_material.h"
#include "v/Rasteriser/DirectX_8/Render_state_block.h"

#include <cstdint>
#include <optional>

namespace DirectX_8 {

class Driver;

// The base of the eight renderers: the states of its first pass (and of a
// second pass for the two-pass renderers), compared by block, and the
// indexed draw of a batch.
class Material : public Rasteriser_material {
 public:
  explicit Material(const Render_state_block &first) : block(first) {}
  Material(const Render_state_block &first, const Render_state_block &second) : block(first), second(second) {}

  bool Same_State(const Rasteriser_material &other) const override;
  void Release_Textures(Texture_cache &cache) override;
  // Draws vertexCount vertices and triangleCount triangles from the bound
  // buffers as one indexed triangle list; a two-pass renderer then applies
  // its second block and draws them again, which leaves the driver without
  // a current material so that the next material set is applied in full.
  void Draw_Batch(Driver &driver, uint32_t vertexCount, uint32_t triangleCount);

  const Render_state_block &Block() const { return block; }
  // None for one-pass renderers.
  const Render_state_block *Second_Block() const { return second ? &*second : nullptr; }

 protected:
  // Same_State for the renderers that must also be of the other's class and,
  // with two passes, have an equal second block.
  bool Same_Class_And_State(const Rasteriser_material &other) const;

  Render_state_block block;
  std::optional<Render_state_block> second;
};

}  // namespace DirectX_8
